/*
 * Folds an angle into one turn by stepping whole turns, at most about 1592 of them because larger
 * inputs take fmod first.
 */
#include "glidon/angle.h"

#include <cmath>

double NormalizeAngle(double a)
{
    if (std::fabs(a) > 1.0e4) {
        a = std::fmod(a, kFullTurn); // infinities become NaN here and pass through
    }
    if (a > kHalfTurn) {
        do {
            a -= kFullTurn;
        } while (a > kHalfTurn);
    } else if (a <= -kHalfTurn) {
        do {
            a += kFullTurn;
        } while (a <= -kHalfTurn);
    }
    return a;
}
