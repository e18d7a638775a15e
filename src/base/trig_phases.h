#pragma once

// The first two phases of CorrectSin and CorrectCos on their own, so that
// the checks can hold each against the reference on every argument, not
// only on the few that reach it. Each returns true and the correctly rounded
// value in `out` when the phase can decide it, false when it leaves the
// argument to the next phase (or when |x| lies outside [2^-26, 2^19), which
// neither phase handles).
namespace trig_phases {

enum class Phase { kFast, kAccurate };

bool Sin(Phase phase, double x, double& out);
bool Cos(Phase phase, double x, double& out);

} // namespace trig_phases
