#include "view/family_tree_layout.h"

#include <algorithm>
#include <unordered_map>

namespace {

// The individuals shown: all, or one and its ancestors along both parents.
std::vector<Phylogeny::Individual> Shown(const std::vector<Phylogeny::Individual>& all, std::int64_t onlyOf)
{
    if (onlyOf == 0) {
        return all;
    }
    std::unordered_map<std::int64_t, const Phylogeny::Individual*> byId;
    for (const Phylogeny::Individual& i : all) {
        byId.emplace(i.id, &i);
    }
    std::vector<Phylogeny::Individual> shown;
    std::unordered_map<std::int64_t, bool> seen;
    std::vector<std::int64_t> todo{onlyOf};
    while (!todo.empty()) {
        const std::int64_t id = todo.back();
        todo.pop_back();
        auto it = byId.find(id);
        if (id == 0 || seen[id] || it == byId.end()) {
            continue;
        }
        seen[id] = true;
        shown.push_back(*it->second);
        todo.push_back(it->second->parent1);
        todo.push_back(it->second->parent2);
    }
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    return shown;
}

} // namespace

FamilyTreeLayout LayOutFamilyTree(const std::vector<Phylogeny::Individual>& individuals, std::int64_t now,
                                  std::int64_t onlyOf)
{
    FamilyTreeLayout layout;
    layout.now = now;
    std::vector<Phylogeny::Individual> shown = Shown(individuals, onlyOf);
    std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    std::unordered_map<std::int64_t, int> index;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        FamilyTreeNode node;
        node.individual = shown[i];
        node.member = shown[i].destruction < 0;
        layout.nodes.push_back(node);
        index.emplace(shown[i].id, static_cast<int>(i));
    }
    // Children along first parents, in order of number; the roots are those
    // whose first parent is not shown (the founders, mostly).
    std::vector<std::vector<int>> children(layout.nodes.size());
    std::vector<int> roots;
    for (std::size_t i = 0; i < layout.nodes.size(); ++i) {
        FamilyTreeNode& node = layout.nodes[i];
        auto first = index.find(node.individual.parent1);
        auto second = index.find(node.individual.parent2);
        node.firstParent = node.individual.parent1 != 0 && first != index.end() ? first->second : -1;
        node.secondParent = node.individual.parent2 != 0 && second != index.end() ? second->second : -1;
        if (node.firstParent >= 0) {
            children[static_cast<std::size_t>(node.firstParent)].push_back(static_cast<int>(i));
        } else {
            roots.push_back(static_cast<int>(i));
        }
    }
    // Places across, depth first without recursion (a line of descent may be
    // thousands of lives long): a leaf takes the next place, a parent that
    // is no member the middle of its children's.
    int next = 0;
    struct Visit {
        int node;
        std::size_t child;
    };
    std::vector<Visit> stack;
    for (int root : roots) {
        stack.push_back({root, 0});
        while (!stack.empty()) {
            Visit& top = stack.back();
            const auto& kids = children[static_cast<std::size_t>(top.node)];
            if (top.child < kids.size()) {
                const int kid = kids[top.child++];
                stack.push_back({kid, 0});
                continue;
            }
            FamilyTreeNode& node = layout.nodes[static_cast<std::size_t>(top.node)];
            // A member has a place of its own beside its children's, so that
            // every member's line can be told apart and clicked.
            if (kids.empty() || node.member) {
                node.x = next++;
            } else {
                node.x = (layout.nodes[static_cast<std::size_t>(kids.front())].x
                          + layout.nodes[static_cast<std::size_t>(kids.back())].x) / 2.0;
            }
            stack.pop_back();
        }
    }
    layout.leaves = next;
    layout.earliest = now;
    for (const FamilyTreeNode& node : layout.nodes) {
        layout.earliest = std::min(layout.earliest, node.individual.origin);
    }
    return layout;
}
