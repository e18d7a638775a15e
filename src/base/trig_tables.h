/*
 * Declares the constants that the sine, cosine and arc tangent code shares, as doubles, pairs of
 * doubles and arrays of 32-bit words.
 */
#pragma once
#include <cstdint>

// Constants of the correctly rounded sine, cosine and arc tangent, written
// by scripts/gen-trig-tables.py from mpmath.
namespace trig_tables {

struct DoubleDouble {
    double hi;
    double lo;
};

inline constexpr int kTwoOverPiWords = 80;
inline constexpr int kFixedFractionLimbs = 48;
inline constexpr int kFixedLimbs = kFixedFractionLimbs + 1;

// Most significant word first: the reduction walks it backwards to build little-endian limbs.
extern const std::uint32_t kTwoOverPi[kTwoOverPiWords];
extern const std::uint32_t kHalfPiFixed[kFixedLimbs];
extern const std::uint32_t kPiFixed[kFixedLimbs];
// Row k is atan(k/64). k is rounded from 64 times a ratio of at most 1, so it runs from 0 to 64.
extern const std::uint32_t kAtanFixed[65][kFixedLimbs];

extern const DoubleDouble kSinCircle[512];
extern const DoubleDouble kAtanTable[65];

extern const double kStepC1;
extern const double kStepR1h;
extern const double kStepR1l;
extern const double kStepR2;
extern const double kNarrowC1;
extern const double kNarrowC2;
extern const double kNarrowC3;
extern const double kStepsPerRadian;
extern const DoubleDouble kHalfPi;
extern const DoubleDouble kPi;

} // namespace trig_tables
