#pragma once
#include <string>

class CQuorvelDoc;

// The doubles of a world that are not finite (NaN or an infinity), by kind.
// A file may bring them and the world runs on with them as it must, but they
// spread: the user is told how many there are.
struct NonFiniteCount {
    int settings = 0;    // the animat settings and the physics
    int positions = 0;   // each member's x and y
    int velocities = 0;  // each member's vx and vy
    int headings = 0;
    int energies = 0;
    int generations = 0;

    int Total() const { return settings + positions + velocities + headings + energies + generations; }
};

NonFiniteCount CountNonFinite(const CQuorvelDoc& doc);

// The kinds that have any, with their counts, in English:
// "1 setting, 2 positions, 1 energy". Empty when there are none.
std::string DescribeNonFinite(const NonFiniteCount& count);
