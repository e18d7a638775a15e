#pragma once

// The processors this process may run on: those of its affinity mask where
// the system keeps one (so `taskset` or a batch system's allocation is
// respected), else all the machine's. At least 1. Asks the system each time.
int UsableCores();
