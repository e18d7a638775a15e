/*
 * Reports the version, commit, build type and compiler as text; a version or build type that the
 * build does not define reads "unknown".
 */
#include "base/build_info.h"

#include "quorvel_source_commit.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif
#ifndef QUORVEL_BUILD_TYPE
#define QUORVEL_BUILD_TYPE "unknown"
#endif

const char* ProgramVersion()
{
    return QUORVEL_VERSION;
}

const char* SourceCommit()
{
    return QUORVEL_SOURCE_COMMIT;
}

const char* BuildType()
{
    return QUORVEL_BUILD_TYPE;
}

// Clang defines __GNUC__ too, so it must be tested first or it would be reported as GCC.
std::string CompilerName()
{
#if defined(__clang__)
    return std::string("Clang ") + __clang_version__;
#elif defined(__GNUC__)
    return std::string("GCC ") + __VERSION__;
#elif defined(_MSC_VER)
    return "MSVC " + std::to_string(_MSC_FULL_VER);
#else
    return "unknown";
#endif
}

std::string BuildDescription()
{
    return std::string(ProgramVersion()) + " (commit " + SourceCommit() + ", " + BuildType() + ", " + CompilerName() +
           ")";
}
