#pragma once

// Ctrl-C, a hang-up and a polite kill (SIGINT, SIGHUP, SIGTERM: what a
// terminal, a closed session and a batch system's time limit send) ask a run
// to stop at the end of the current cycle, so that it can finish its files
// instead of losing them. A run checks StopSignal after every cycle.

// From now on the three signals are caught (repeats too) rather than ending
// the process.
void CatchStopSignals();
// The signal that asked the run to stop, or 0.
int StopSignal();
// The exit status of a program ended by the signal: 128 plus its number.
int StoppedStatus(int signal);
