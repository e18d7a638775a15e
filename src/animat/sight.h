#pragma once
#include <cstdint>

// The sight test of an animat: with these senses it sees something at this
// bearing (from its heading, clockwise) and distance, and sets the flags
// ([0] left, [1] centre, [2] right) it earns. Flags only go from 0 to 1.
inline void SeeAt(std::int16_t flags[4], double centreWidth, double peripheralWidth, double peripheralOffset,
                  double centreRange, double peripheralRange, double bearing, double distance)
{
    if (flags[1] == 0 && distance < centreRange && bearing < centreWidth * 0.5 && bearing > centreWidth * -0.5) {
        flags[1] = 1;
    }
    if (distance < peripheralRange) {
        if (flags[2] == 0 && peripheralOffset < bearing && bearing < peripheralWidth + peripheralOffset) {
            flags[2] = 1;
        }
        if (flags[0] == 0 && bearing + peripheralOffset < 0 && bearing + peripheralWidth + peripheralOffset > 0) {
            flags[0] = 1;
        }
    }
}
