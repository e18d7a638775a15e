#pragma once
#include <cstdint>
#include <vector>

#include "world/phylogeny.h"

// The family tree drawn from a phylogeny, with time running down: every
// individual is a line from its birth down to its end (to now for the
// members), joined to its first parent's line at its birth; lines stand side
// by side, each family's together, the members at the leaves in the order of
// their descent. Second parents are told by a second, lighter join.
struct FamilyTreeNode {
    Phylogeny::Individual individual;
    double x = 0.0;        // the line's place across, in leaf widths from 0
    int firstParent = -1;  // index of the first parent's node, -1 for none shown
    int secondParent = -1;
    bool member = false;   // still a member: its line runs down to now
};

struct FamilyTreeLayout {
    std::vector<FamilyTreeNode> nodes;
    int leaves = 0;             // places across (the leaves and the members): the width of the tree
    std::int64_t earliest = 0;  // the first birth shown
    std::int64_t now = 0;       // the bottom of the tree
};

// Lays out the individuals (members and their ancestors) at cycle now. With
// onlyOf set (an individual's number), only that individual and its
// ancestors along both parents are shown.
FamilyTreeLayout LayOutFamilyTree(const std::vector<Phylogeny::Individual>& individuals, std::int64_t now,
                                  std::int64_t onlyOf = 0);
