#pragma once
#include <cstdint>
#include <cstring>

// The 64 bits of a double, for comparing values bit for bit (a NaN equals
// itself, 0.0 and -0.0 differ). Written with memcpy rather than std::bit_cast
// so that every standard library we build with has it.
inline std::uint64_t DoubleBits(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}
