#include "cli/run_row.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <unistd.h>

#include "cli/atomic_file.h"
#include "cli/csv_table.h"
#include "cli/sim_world.h"
#include "world/world_stats.h"
#include "glidon/random.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

const char* const kWorldFile = "world.sim";
const char* const kStatsFile = "stats.csv";
const char* const kSummaryFile = "summary.csv";
const char* const kCheckpointFile = "checkpoint.txt";

namespace {

namespace fs = std::filesystem;

const char* const kStatsPartial = "stats.csv.partial";

// The shortest text that reads back as the same double.
std::string ShortestDouble(double value)
{
    char text[64];
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string HostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return "";
    }
    return name;
}

// The row's parameters as the world holds them once it is built.
std::vector<std::string> Parameters(const ManifestRow& row, const CQuorvelDoc& doc)
{
    const GlidonParams& g = doc.m_glidonParams;
    const AnimatParams& a = doc.m_animatParams;
    return {
        row.runId,
        std::to_string(row.options.seed),
        std::to_string(doc.m_count),
        std::to_string(doc.m_intercourse != 0 ? 1 : 0),
        std::to_string(a.nodeCount),
        std::to_string(row.options.initialMutation),
        std::to_string(row.options.cycles),
        std::to_string(row.options.every),
        row.loadAsGiven,
        ShortestDouble(g.radius),
        ShortestDouble(g.impact),
        ShortestDouble(g.drag),
        ShortestDouble(g.batteryDrain),
        ShortestDouble(g.gravity),
        ShortestDouble(g.thrustDrain),
        ShortestDouble(g.thrust),
        ShortestDouble(g.turnDrain),
        ShortestDouble(g.turn),
        ShortestDouble(a.visualRange),
        std::to_string(a.breedingAge),
        ShortestDouble(a.brainDrain),
    };
}

// A digest of the row's cells (FNV-1a, 64 bits), kept in its summary so that
// a summary left by another version of the row does not count as its run.
std::string RowDigest(const ManifestRow& row)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : row.fingerprint) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ULL;
    }
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

const char* const kDigestColumn = "row_digest";

std::string SummaryText(const ManifestRow& row, const CQuorvelDoc& doc, double wallSeconds)
{
    std::string header = CsvLine(ManifestColumns()) + "," + kCsvHeader + "," + kDigestColumn +
                         ",wall_seconds,version,host,slurm_job_id,slurm_array_job_id,slurm_array_task_id";
    char wall[64];
    std::snprintf(wall, sizeof wall, "%.3f", wallSeconds);
    std::string line = CsvLine(Parameters(row, doc)) + "," + CsvRow(ComputeStats(doc)) + "," +
                       CsvLine({RowDigest(row), wall, QUORVEL_VERSION, HostName(), Environment("SLURM_JOB_ID"),
                                Environment("SLURM_ARRAY_JOB_ID"), Environment("SLURM_ARRAY_TASK_ID")});
    return header + "\n" + line + "\n";
}

// What a checkpoint holds beside the saved world.
struct Checkpoint {
    std::string fingerprint;
    std::int64_t cycles = 0;
    std::uint32_t randomState = 0;
    std::uint64_t statsBytes = 0;
    double wallSeconds = 0.0;
    std::string world;
};

std::string CheckpointText(const Checkpoint& c)
{
    std::ostringstream out;
    out << "cycles=" << c.cycles << "\n"
        << "random_state=" << c.randomState << "\n"
        << "stats_bytes=" << c.statsBytes << "\n"
        << "wall_seconds=" << ShortestDouble(c.wallSeconds) << "\n"
        << "world=" << c.world << "\n";
    std::istringstream cells(c.fingerprint);
    for (std::string cell; std::getline(cells, cell);) {
        out << "row." << cell << "\n";
    }
    return out.str();
}

template <typename T> bool ParseNumberText(const std::string& text, T& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

bool ReadCheckpoint(const fs::path& path, Checkpoint& c)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::map<std::string, std::string> values;
    for (std::string line; std::getline(in, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) {
            return false;
        }
        const std::string key = line.substr(0, eq);
        if (key.starts_with("row.")) {
            c.fingerprint += line.substr(4) + "\n";
        } else {
            values[key] = line.substr(eq + 1);
        }
    }
    c.world = values["world"];
    return ParseNumberText(values["cycles"], c.cycles) && ParseNumberText(values["random_state"], c.randomState) &&
           ParseNumberText(values["stats_bytes"], c.statsBytes) &&
           ParseNumberText(values["wall_seconds"], c.wallSeconds) && !c.world.empty() &&
           c.world.find('/') == std::string::npos;
}

std::string SystemError(const fs::path& path, int code)
{
    return path.string() + ": " + std::strerror(code);
}

// The CSV of a run, written under a temporary name while the run goes on.
class StatsWriter {
public:
    ~StatsWriter()
    {
        if (m_file != nullptr) {
            std::fclose(m_file);
        }
    }

    // A new file with the header.
    bool Create(const fs::path& path, std::string& error)
    {
        m_path = path;
        m_file = std::fopen(path.c_str(), "wb");
        if (m_file == nullptr) {
            error = SystemError(path, errno);
            return false;
        }
        Line(kCsvHeader);
        return true;
    }

    // The file of a stopped run, cut back to its length at the checkpoint.
    bool Reopen(const fs::path& path, std::uint64_t bytes, std::string& error)
    {
        m_path = path;
        std::error_code ec;
        const std::uintmax_t size = fs::file_size(path, ec);
        if (ec || size < bytes || truncate(path.c_str(), static_cast<off_t>(bytes)) != 0) {
            return false;
        }
        m_file = std::fopen(path.c_str(), "ab");
        if (m_file == nullptr) {
            error = SystemError(path, errno);
            return false;
        }
        return true;
    }

    void Row(const CQuorvelDoc& doc) { Line(CsvRow(ComputeStats(doc)).c_str()); }

    // Everything so far on the disk; the file's length then.
    bool Flush(std::uint64_t& bytes, std::string& error)
    {
        if (m_failure == 0 && std::fflush(m_file) != 0) {
            m_failure = errno;
        }
        if (m_failure == 0 && fsync(fileno(m_file)) != 0 && errno != EINVAL) {
            m_failure = errno;
        }
        if (m_failure != 0) {
            error = SystemError(m_path, m_failure);
            return false;
        }
        const long at = std::ftell(m_file);
        if (at < 0) {
            error = SystemError(m_path, errno);
            return false;
        }
        bytes = static_cast<std::uint64_t>(at);
        return true;
    }

    bool Close(std::string& error)
    {
        std::uint64_t bytes = 0;
        const bool flushed = Flush(bytes, error);
        const int closed = std::fclose(m_file);
        m_file = nullptr;
        if (flushed && closed != 0) {
            error = SystemError(m_path, errno);
            return false;
        }
        return flushed;
    }

private:
    void Line(const char* text)
    {
        if (m_failure == 0 && (std::fputs(text, m_file) < 0 || std::fputc('\n', m_file) == EOF)) {
            m_failure = errno != 0 ? errno : EIO;
        }
    }

    fs::path m_path;
    std::FILE* m_file = nullptr;
    int m_failure = 0;
};

void RemoveCheckpoints(const fs::path& folder)
{
    std::error_code ec;
    fs::remove(folder / kCheckpointFile, ec);
    std::vector<fs::path> worlds;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        // The checkpoint worlds, and the hidden temporaries of their saves.
        if (name.starts_with("checkpoint-") || name.starts_with(".checkpoint-")) {
            worlds.push_back(entry.path());
        }
    }
    for (const fs::path& path : worlds) {
        fs::remove(path, ec);
    }
}

// Carries on from the row's checkpoint when there is a sound one; false
// (and nothing changed) when the run must start from the beginning.
bool Resume(const ManifestRow& row, const fs::path& folder, CQuorvelDoc& doc, StatsWriter& stats,
            Checkpoint& checkpoint, std::string& error)
{
    if (!ReadCheckpoint(folder / kCheckpointFile, checkpoint) || checkpoint.fingerprint != row.fingerprint ||
        checkpoint.cycles < 0 || checkpoint.cycles > row.options.cycles) {
        return false;
    }
    std::string ignored;
    if (!OnOpenDocument(doc, (folder / checkpoint.world).string(), ignored)) {
        return false;
    }
    if (!stats.Reopen(folder / kStatsPartial, checkpoint.statsBytes, error)) {
        doc.DeleteContents();
        return false;
    }
    // The load drew numbers of its own; the run goes on from the state the
    // generator had when the checkpoint was made.
    SetRandomState(checkpoint.randomState);
    return true;
}

bool SaveCheckpoint(const ManifestRow& row, const fs::path& folder, CQuorvelDoc& doc, StatsWriter& stats,
                    std::int64_t cycles, double wallSeconds, std::string& error)
{
    Checkpoint c;
    c.fingerprint = row.fingerprint;
    c.cycles = cycles;
    c.randomState = RandomState();
    c.wallSeconds = wallSeconds;
    c.world = "checkpoint-" + std::to_string(cycles) + ".sim";
    if (!stats.Flush(c.statsBytes, error)) {
        return false;
    }
    const fs::path world = folder / c.world;
    std::string message;
    if (!OnSaveDocument(doc, world.string(), message)) {
        error = world.string() + ": " + message;
        return false;
    }
    Checkpoint previous;
    const bool hadPrevious = ReadCheckpoint(folder / kCheckpointFile, previous);
    if (!WriteFileAtomically((folder / kCheckpointFile).string(), CheckpointText(c), message)) {
        error = (folder / kCheckpointFile).string() + ": " + message;
        return false;
    }
    if (hadPrevious && previous.world != c.world) {
        std::error_code ec;
        fs::remove(folder / previous.world, ec);
    }
    return true;
}

} // namespace

std::string RunFolder(const std::string& outDir, const ManifestRow& row)
{
    return (fs::path(outDir) / row.runId).string();
}

bool RunIsDone(const std::string& outDir, const ManifestRow& row)
{
    std::ifstream in(fs::path(RunFolder(outDir, row)) / kSummaryFile, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<CsvRecord> records;
    std::string error;
    if (!ParseCsv(text.str(), records, error) || records.size() != 2 ||
        records[0].fields.size() != records[1].fields.size()) {
        return false;
    }
    const std::vector<std::string>& names = records[0].fields;
    const auto at = std::find(names.begin(), names.end(), kDigestColumn);
    return at != names.end() && records[1].fields[static_cast<std::size_t>(at - names.begin())] == RowDigest(row);
}

bool RunManifestRow(const ManifestRow& row, const RowRunSettings& settings, std::string& error,
                    const CycleHook& afterCycle)
{
    const auto started = std::chrono::steady_clock::now();
    const fs::path folder = RunFolder(settings.outDir, row);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return false;
    }
    // A summary beside files about to be replaced would call them finished.
    fs::remove(folder / kSummaryFile, ec);
    if (ec) {
        error = (folder / kSummaryFile).string() + ": " + ec.message();
        return false;
    }

    CQuorvelDoc doc;
    doc.SetCycleThreads(settings.cycleThreads);
    StatsWriter stats;
    Checkpoint resumed;
    std::int64_t done = 0;
    double wallBefore = 0.0;
    if (Resume(row, folder, doc, stats, resumed, error)) {
        done = resumed.cycles;
        wallBefore = resumed.wallSeconds;
    } else {
        if (!error.empty()) {
            return false;
        }
        RemoveCheckpoints(folder);
        if (!PrepareWorld(doc, row.options, row.settings, error)) {
            error = row.options.loadPath + ": " + error;
            return false;
        }
        if (!stats.Create(folder / kStatsPartial, error)) {
            return false;
        }
    }
    const auto seconds = [&] {
        return wallBefore + std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    StartWorld(doc);
    for (std::int64_t t = done + 1; t <= row.options.cycles; t++) {
        AdvanceWorld(doc);
        if (t % row.options.every == 0) {
            stats.Row(doc);
        }
        if (settings.checkpointEvery > 0 && t % settings.checkpointEvery == 0 && t < row.options.cycles &&
            !SaveCheckpoint(row, folder, doc, stats, t, seconds(), error)) {
            return false;
        }
        if (afterCycle) {
            afterCycle(t);
        }
    }

    std::string message;
    if (!stats.Close(error) ||
        !RenameDurably((folder / kStatsPartial).string(), (folder / kStatsFile).string(), message)) {
        if (error.empty()) {
            error = (folder / kStatsFile).string() + ": " + message;
        }
        return false;
    }
    if (!OnSaveDocument(doc, (folder / kWorldFile).string(), message)) {
        error = (folder / kWorldFile).string() + ": " + message;
        return false;
    }
    if (!WriteFileAtomically((folder / kSummaryFile).string(), SummaryText(row, doc, seconds()), message)) {
        error = (folder / kSummaryFile).string() + ": " + message;
        return false;
    }
    RemoveCheckpoints(folder);
    return true;
}
