#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "cli/sim_options.h"
#include "cli/sim_world.h"

// A manifest: a table with one row per run of an experiment. Its columns are
// run_id, the single-world options by their names (seed, population,
// intercourse, nodes, initial_mutation, cycles, every, load) and the settings
// that the Glidon and Animat Properties dialogs edit, by their record field
// names (radius, impact, drag, batteryDrain, gravity, thrustDrain, thrust,
// turnDrain, turn, visualRange, breedingAge, brainDrain), then the later
// columns: schedule (the changes of settings during the run,
// CYCLE:NAME=VALUE;..., as --at makes them) and phylogeny (1 writes the
// run's phylogeny.csv, living its pruned form, 0 none). A missing column or
// an empty cell takes the single-world default.

// One run of the manifest.
struct ManifestRow {
    int row = 0;   // 1 for the first row after the header
    int line = 0;  // where it starts in the file
    std::string runId;
    SimOptions options;      // loadPath resolved against the manifest's folder
    std::string loadAsGiven; // the load cell as written
    WorldSettings settings;
    // The row's own cells, column=value joined by newlines: what a
    // checkpoint of this run must have been made for.
    std::string fingerprint;
};

struct Manifest {
    std::string path;
    std::vector<ManifestRow> rows;
};

// The columns a manifest may hold, the first releases' first, in the order
// a summary lists them (the later ones at the summary's end).
const std::vector<std::string>& ManifestColumns();

enum class ManifestStatus { Good, Refused, Unreadable };

// Reads the whole manifest and checks every row: Refused with one message
// per fault, each naming the row and the column; Unreadable with the
// system's message when the file cannot be read.
ManifestStatus ReadManifest(const std::string& path, Manifest& manifest, std::vector<std::string>& errors);
// The same for a manifest's text; folder is where relative load paths start.
bool ParseManifest(std::string_view text, const std::string& name, const std::string& folder,
                   Manifest& manifest, std::vector<std::string>& errors);

// Whether a run id may name a run's folder: letters, digits, '.', '_' and
// '-', not starting with '.', at most 100 characters.
bool IsValidRunId(std::string_view id);
