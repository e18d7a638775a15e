#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "cli/manifest.h"

// Running one row of a manifest into its own folder, DIR/<run_id>/:
//   stats.csv    the figures every `every` cycles, as the single-world --csv
//   world.sim    the world after the last cycle
//   summary.csv  one row: the parameters, the final figures, the cycles, the
//                wall time, the program's version, the host and the Slurm ids
//   phylogeny.csv  with the phylogeny switch: the run's phylogeny table
// Every file appears whole, through a temporary name, and summary.csv last:
// a folder with a summary holds a finished run.
//
// With a checkpoint interval the world is also saved every N cycles, with
// the generator's state and the length of the CSV so far; a run that finds a
// checkpoint made for the same row carries on from it and ends with the same
// bytes as a run that was never stopped.

//
// One process writes a run at a time: it holds the lock of the run's folder
// (an flock on the lock file there, removed when the run ends) for as long
// as it works in it. Another process that finds the folder locked leaves it
// alone. A stop signal (see stop_signals.h) ends the run at the end of the
// current cycle, with a checkpoint there when checkpoints are on.

// Called after every cycle with the number of cycles run; lets a test stop a
// run where it wants by throwing.
using CycleHook = std::function<void(std::int64_t cycles)>;

struct RowRunSettings {
    std::string outDir;
    std::int64_t checkpointEvery = 0; // 0: no checkpoints
    int cycleThreads = 0;             // threads of the cycle; 0: all cores
    bool skipDone = false;            // leave a finished run as it is
    // Kept in the summary: the command that ran the row, and the digest of
    // the manifest it was read from.
    std::string commandLine;
    std::string manifestDigest;
};

enum class RowOutcome {
    kFinished, // the run ran to its end
    kDone,     // with skipDone: it had finished before
    kBusy,     // another process holds the run's folder; nothing touched
    kStopped,  // a stop signal ended it (its checkpoint kept, if any)
    kFailed,   // a file could not be read or written; the message says which
};

// Runs the row; the message tells what went wrong, or why it was left.
RowOutcome RunRow(const ManifestRow& row, const RowRunSettings& settings, std::string& message,
                  const CycleHook& afterCycle = nullptr);

// Runs the row; true when it ran to its end. False with a message (naming
// the file) when a file cannot be read or written, or it was left.
bool RunManifestRow(const ManifestRow& row, const RowRunSettings& settings, std::string& error,
                    const CycleHook& afterCycle = nullptr);

// The folder of a row's run, and whether that run has finished: its summary
// is there and was written for the row's cells as they are now.
std::string RunFolder(const std::string& outDir, const ManifestRow& row);
bool RunIsDone(const std::string& outDir, const ManifestRow& row);
// The same, telling apart a run finished for the row's cells on a world
// file that has since been replaced (a run's identity is its row and the
// digest of the file it loads).
enum class RunState { kNotDone, kDone, kLoadChanged };
RunState StateOfRun(const std::string& outDir, const ManifestRow& row);

// The header line of every summary.csv.
std::string SummaryHeader();

// The names of the files in a run's folder.
extern const char* const kWorldFile;
extern const char* const kStatsFile;
extern const char* const kSummaryFile;
extern const char* const kCheckpointFile;
extern const char* const kPhylogenyFile; // with the row's phylogeny switch
extern const char* const kLockFile;
