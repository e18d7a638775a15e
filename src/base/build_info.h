#pragma once
#include <string>

// What a program was built from and how, for --version and for the records
// an experiment keeps beside its results.

// The program's version, as the project names it ("1.0").
const char* ProgramVersion();
// The commit of the sources, ending in "-dirty" when they had changes, or
// "unknown" for sources outside a git checkout.
const char* SourceCommit();
// The CMake build type (Release, RelWithDebInfo, Debug, ...).
const char* BuildType();
// The compiler and its version.
std::string CompilerName();
// All of it on one line: "1.0 (commit 0123456789ab, RelWithDebInfo, GCC 14.2.0)".
std::string BuildDescription();
