#pragma once

// The first two phases of CorrectSin, CorrectCos and CorrectAtan2 on their
// own, so that the checks can hold each against the reference on every
// argument, not only on the few that reach it. Each returns true and the
// correctly rounded value in `out` when the phase can decide it, false when
// it leaves the argument to the next phase, or when neither phase handles
// it: sin and cos outside 2^-26 <= |x| < 2^19; atan2 of special values
// (zeros, infinities, NaNs) and of ratios below 2^-62, decided directly.
namespace trig_phases {

enum class Phase { kFast, kAccurate };

bool Sin(Phase phase, double x, double& out);
bool Cos(Phase phase, double x, double& out);
bool Atan2(Phase phase, double y, double x, double& out);

} // namespace trig_phases
