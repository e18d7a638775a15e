#pragma once
#include <cstdint>
#include <memory>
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
    // The digest of the load file (see CheckLoadFiles), empty until known.
    std::string loadDigest;
};

struct Manifest {
    std::string path;
    std::vector<ManifestRow> rows;
    std::string digest; // of the whole file, when read from one
};

// The columns a manifest may hold, the first releases' first, in the order
// a summary lists them (the later ones at the summary's end).
const std::vector<std::string>& ManifestColumns();

enum class ManifestStatus { Good, Refused, Unreadable };

// Reads the whole manifest and checks every row: Refused with one message
// per fault, each naming the row and the column; Unreadable with the
// system's message when the file cannot be read.
ManifestStatus ReadManifest(const std::string& path, Manifest& manifest, std::vector<std::string>& errors);

// Goes through a manifest's rows one at a time, checking each as
// ReadManifest does, and holds nothing but the run ids seen (to refuse a
// second row with the same one): how a run of every row, --count-rows and
// gather read a manifest of millions of rows.
class ManifestReader {
public:
    ManifestReader();
    ~ManifestReader();
    ManifestReader(const ManifestReader&) = delete;
    ManifestReader& operator=(const ManifestReader&) = delete;

    // Opens the file and checks its header.
    ManifestStatus Open(const std::string& path, std::vector<std::string>& errors);
    // The next row, checked, its faults added to errors. False at the end,
    // or when the file cannot be read on: then the messages of the rows
    // read so far give way to that one fault.
    bool Next(ManifestRow& row, std::vector<std::string>& errors);
    // Good while no fault has been seen.
    ManifestStatus Status() const;
    std::int64_t Rows() const;
    // Of the whole file, once Next has given false.
    std::string Digest() const;
    const std::string& Path() const;

private:
    ManifestStatus Fault(int errorNumber, const std::string& error, std::vector<std::string>& errors);

    struct State;
    std::unique_ptr<State> m_state;
};
// The header and rows first to first+count-1 alone, the rest of the file only
// scanned for where its records begin (and not checked): what a task of a
// large sweep reads. totalRows is the manifest's number of rows when the
// scan reached its end, else -1.
ManifestStatus ReadManifestRows(const std::string& path, std::int64_t first, std::int64_t count, Manifest& manifest,
                                std::vector<std::string>& errors, std::int64_t& totalRows);
// Whether every load file of the rows can be opened and holds a world long
// enough for its members (the rows' loadDigest set): false with a message
// per row that names the row and the file's fault.
bool CheckLoadFiles(std::vector<ManifestRow*> rows, std::vector<std::string>& errors);
// The same for a manifest's text; folder is where relative load paths start.
bool ParseManifest(std::string_view text, const std::string& name, const std::string& folder,
                   Manifest& manifest, std::vector<std::string>& errors);

// Whether a run id may name a run's folder: letters, digits, '.', '_' and
// '-', not starting with '.' or '-', at most 100 characters, and none of the
// names the sweep tools give their own files beside the runs (whatever the
// letter case: some disks do not tell cases apart).
bool IsValidRunId(std::string_view id);
extern const char* const kReservedRunIds[3];
bool IsReservedRunId(std::string_view id);
// The run id in lower case: two ids that differ only in case name one folder
// on disks that do not tell cases apart, and are refused as the same.
std::string FoldedRunId(std::string_view id);
