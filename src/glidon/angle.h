#pragma once

// The simulation's own half and full turn, exactly these 12-digit decimals.
inline constexpr double kHalfTurn = 3.14159265359;
inline constexpr double kFullTurn = 6.28318530718;
inline constexpr double kQuarterTurn = 1.570796326795;

// Brings an angle into (-kHalfTurn, kHalfTurn] by whole steps of kFullTurn.
// Arguments beyond 1e4 in size are first reduced with a remainder, so huge
// values end quickly; NaN passes through.
double NormalizeAngle(double a);
