#pragma once
#include <QString>

// quorvel --record DIR --every K --cycles N [FILE]: runs a new world (or the
// file) for N cycles in a main window on the offscreen platform, drawn as on
// the screen, and writes every Kth drawn cycle to DIR as a numbered PNG
// frame. The cycle runs on the given number of threads (0: all cores).
// Returns the exit status: 0 when every frame was written, 2 for bad
// arguments, 3 when the file or a frame failed.
int RunRecordMode(const QString& folder, int every, long long cycles, const QString& file, int threads);
