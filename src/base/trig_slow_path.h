#pragma once

// The exact slow path of the correctly rounded sine, cosine and arc tangent,
// in fixed-point arithmetic of hundreds of bits. Called for the rare
// arguments whose fast result lies too near a rounding boundary to decide,
// and for huge arguments.
namespace trig_slow_path {

// sin and cos of a finite x with |x| >= 2^-27, correctly rounded.
double Sin(double x);
double Cos(double x);
void SinCos(double x, double& s, double& c);

// The correctly rounded angle of the point (ax, ay) in the first octant,
// moved to its place: with 1 <= ax < 2 and 2^-63 <= ay <= ax, phi =
// atan(ay / ax); the angle is pi/2 - phi when `swapped`, then pi minus that
// when `xNegative`, then negated when `yNegative`.
double Atan2Octant(double ay, double ax, bool swapped, bool xNegative, bool yNegative);

} // namespace trig_slow_path
