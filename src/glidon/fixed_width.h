#pragma once
#include <cmath>
#include <cstdint>
#include <limits>

// Integer helpers for the declared widths: counters wrap as two's complement,
// and conversions from double are defined for every input.

inline std::int32_t WrapAdd32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int16_t WrapAdd16(std::int16_t a, std::int16_t b)
{
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(a + b));
}

// Truncation toward zero, saturated to the 32-bit range; NaN gives 0.
inline std::int32_t TruncToInt32(double v)
{
    if (!(v == v)) {
        return 0;
    }
    if (v >= 2147483647.0) {
        return std::numeric_limits<std::int32_t>::max();
    }
    if (v <= -2147483648.0) {
        return std::numeric_limits<std::int32_t>::min();
    }
    return static_cast<std::int32_t>(v);
}

inline std::int16_t SaturateToInt16(std::int32_t v)
{
    if (v > 32767) {
        return 32767;
    }
    if (v < -32768) {
        return -32768;
    }
    return static_cast<std::int16_t>(v);
}
