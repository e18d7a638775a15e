#pragma once

// quorvel-sim run --manifest FILE --out DIR [--row I [--rows K]] [--jobs N]
//                 [--skip-done] [--checkpoint-every N]
// quorvel-sim run --manifest FILE --count-rows
// argv[0] is "run".
int RunCommand(int argc, char** argv);

extern const char* const kRunUsage;
