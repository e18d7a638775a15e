#pragma once
#include <cstdint>

// The program's one random generator: linear congruential on 32 bits,
// state <- state * 214013 + 2531011, each draw giving bits 16..30 of the new
// state (0..32767). The state is 1 when the program starts. Every random
// choice of the simulation comes from here, in a fixed order, so the same
// state and the same inputs always give the same world.
namespace random_detail {
inline std::uint32_t g_state = 1;
}

inline std::uint32_t RandomState() { return random_detail::g_state; }
inline void SetRandomState(std::uint32_t state) { random_detail::g_state = state; }

inline int RandomDraw()
{
    random_detail::g_state = random_detail::g_state * 214013u + 2531011u;
    return static_cast<int>((random_detail::g_state >> 16) & 0x7fffu);
}

// A uniform fraction in [0, 1) with 30 random bits from two draws, the first
// giving the high bits.
inline double RandomFraction()
{
    const int r1 = RandomDraw();
    const int r2 = RandomDraw();
    return static_cast<double>(r1 * 32768 + r2) * (1.0 / 1073741824.0);
}
