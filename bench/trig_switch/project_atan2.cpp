// The project's arc tangent once more, under the name trig_switch.cpp calls
// (bench_cycle_trig only).
#define CorrectAtan2 ProjectAtan2
#include "base/correct_atan2.cpp"
