#pragma once
#include <cstdint>
#include <string>
#include <vector>

// quorvel-sim sweep [--replicates N] [--seed S] [--prefix P] [--output FILE]
//                   NAME=V1,V2,... NAME=FROM:TO:STEP ...
// argv[0] is "sweep".
int SweepCommand(int argc, char** argv);

extern const char* const kSweepUsage;

// The seed of replicate k (0, 1, ...) of a sweep with the base seed: a
// SplitMix64 hash of the two, so that neighbouring replicates do not start
// from neighbouring generator states (whose first draws nearly agree).
std::uint32_t ReplicateSeed(std::uint32_t base, std::uint32_t replicate);

// The values of one axis written NAME=V1,V2,... or NAME=FROM:TO:STEP; false
// with a message when it is neither.
bool ExpandAxis(const std::string& axis, std::string& name, std::vector<std::string>& values, std::string& error);
