#pragma once
#include <cstdint>

// A world's random generator: linear congruential on 32 bits,
// state <- state * 214013 + 2531011, each draw giving bits 16..30 of the new
// state (0..32767). A new generator's state is 1. Every random choice of a
// world comes from its own generator, in a fixed order, so the same state and
// the same inputs always give the same world, whatever other worlds do.
struct RandomGenerator {
    std::uint32_t state = 1;

    int Draw()
    {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7fffu);
    }

    // A uniform fraction in [0, 1) with 30 random bits from two draws, the
    // first giving the high bits.
    double Fraction()
    {
        const int r1 = Draw();
        const int r2 = Draw();
        return static_cast<double>(r1 * 32768 + r2) * (1.0 / 1073741824.0);
    }
};
