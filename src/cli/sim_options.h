#pragma once
#include <cstdint>
#include <string>

#include "base/world_limits.h"
#include "cli/settings_schedule.h"

// What the headless runner was asked to do.
struct SimOptions {
    bool help = false;
    bool version = false;
    std::uint32_t seed = 1;
    std::int16_t population = kDefaultMembers;
    bool intercourse = false;
    std::int16_t nodes = kLeastNodes;
    std::int32_t initialMutation = kRandomMutation;
    bool load = false;
    std::string loadPath;
    std::int64_t cycles = 0;
    bool save = false;
    std::string savePath;
    bool stats = false;
    bool csv = false;
    std::string csvPath;
    std::int64_t every = 100;
    bool lineage = false;
    std::string lineagePath;
    bool phylogeny = false;        // --phylogeny FILE: the whole phylogeny
    std::string phylogenyPath;
    bool phylogenyLiving = false;  // --phylogeny-living FILE: the pruned form
    std::string phylogenyLivingPath;
    bool genomes = false;          // --genomes FILE: the genomes every K cycles
    std::string genomesPath;
    SettingsSchedule schedule;     // --at CYCLE NAME=VALUE, in order of cycle
    // Stop conditions: the run ends before --cycles once no member is alive,
    // or once fewer than stopBelow are (0: no such condition).
    bool untilExtinct = false;
    std::int64_t stopBelow = 0;
    bool reference = false;
    bool large = false; // worlds of more than 1000 members may be made and opened
    int threads = 0; // 0: all cores
};

// The one-line summary of the options, for messages.
extern const char* const kSimUsage;
// What each option does, for --help.
extern const char* const kSimHelp;

// Reads the command line; false with a message for the user when an argument
// is not understood or a value is out of range.
bool ParseSimOptions(int argc, char** argv, SimOptions& options, std::string& error);
