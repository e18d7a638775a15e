#pragma once

// Which sine, cosine and arc tangent the core's calls reach in
// bench_cycle_trig: the project's correctly rounded ones or the C library's.
enum class TrigSource { kProject, kLibrary };

// Set between cycles only, from the thread that runs them.
void UseTrig(TrigSource source);
