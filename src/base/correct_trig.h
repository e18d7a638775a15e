#pragma once

// Correctly rounded sine, cosine and arc tangent of doubles: each returns
// the double nearest to the exact value (rounding to nearest), so every
// machine and every build gives the same bits, whatever its C library.
// The world's motion, impacts and senses use these instead of std::sin,
// std::cos and std::atan2. Special values follow the C library's rules
// (NaN in, NaN out; sin and cos of an infinity are NaN; signed zeros and
// infinities in atan2 as in C).
double CorrectSin(double x);
double CorrectCos(double x);
// Both at once, sharing the argument reduction; the same bits as the two.
void CorrectSinCos(double x, double& s, double& c);
double CorrectAtan2(double y, double x);
