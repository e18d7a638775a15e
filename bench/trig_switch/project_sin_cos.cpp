// The project's sine and cosine once more, under the names trig_switch.cpp
// calls (bench_cycle_trig only).
#define CorrectSin ProjectSin
#define CorrectCos ProjectCos
#define CorrectSinCos ProjectSinCos
#include "base/correct_sin_cos.cpp"
