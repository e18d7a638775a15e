#pragma once

// quorvel-sim gather DIR [--manifest FILE]: every finished run's summary in
// one table on standard output. argv[0] is "gather".
int GatherCommand(int argc, char** argv);

extern const char* const kGatherUsage;
