#pragma once
#include <cstdint>
#include <vector>

class CBrain;

// Where the nodes of a brain stand in a picture of it, and what it shows of
// every node and link. Coordinates run from 0 to 1 across and down: inputs in
// a column on the left, outputs on the right, hidden nodes between them.
struct BrainPicture {
    enum class Role { Input, Hidden, Output };
    struct Node {
        double x = 0.0;
        double y = 0.0;
        Role role = Role::Input;
        int indexInRole = 0; // 0 .. count of its role - 1
        bool lit = false;    // its output is not 0: it fired in the last cycle
        std::int16_t threshold = 0;
        bool operator==(const Node&) const = default;
    };
    struct Link {
        int source = 0;
        int target = 0;
        std::int16_t weight = 0;
        bool sourceLit = false; // the link carries a signal in the next cycle
        bool operator==(const Link&) const = default;
    };
    std::vector<Node> nodes;
    std::vector<Link> links;
    bool operator==(const BrainPicture&) const = default;
};

BrainPicture PictureOfBrain(const CBrain& brain);

// Line width in pixels for a link weight: 0.5 for the weakest, up to 4.5 for
// +-32768.
double LinkWidth(std::int16_t weight);
