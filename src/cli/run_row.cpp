#include "cli/run_row.h"

#include <algorithm>
#include <array>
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
#include <type_traits>
#include <vector>

#include "animat/animat.h"
#include "base/build_info.h"
#include "base/content_digest.h"
#include "base/number_text.h"
#include "cli/atomic_file.h"
#include "cli/csv_table.h"
#include "cli/phylogeny_report.h"
#include "cli/platform.h"
#include "cli/report_file.h"
#include "cli/sim_world.h"
#include "cli/stop_signals.h"
#include "io/safe_save.h"
#include "world/world_stats.h"
#include "glidon/random.h"
#include "world/quorvel_doc.h"
#include "world/settings_table.h"
#include "io/document_files.h"

#ifndef QUORVEL_VERSION
#define QUORVEL_VERSION "unknown"
#endif

const char* const kWorldFile = "world.sim";
const char* const kStatsFile = "stats.csv";
const char* const kSummaryFile = "summary.csv";
const char* const kCheckpointFile = "checkpoint.txt";
const char* const kPhylogenyFile = "phylogeny.csv";
const char* const kLockFile = ".quorvel-run.lock";

namespace {

namespace fs = std::filesystem;

const char* const kStatsPartial = "stats.csv.partial";
const char* const kPhylogenyPartial = "phylogeny.csv.partial";

// The shortest text that reads back as the same double.
std::string ShortestDouble(double value)
{
    char text[64];
    const auto result = DoubleToChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

std::string HostName()
{
    return MachineName();
}

// The row's parameters as the world holds them once it is built.
std::vector<std::string> Parameters(const ManifestRow& row, const CQuorvelDoc& doc)
{
    const AnimatParams& a = doc.m_animatParams;
    std::vector<std::string> parameters = {
        row.runId,
        std::to_string(row.options.seed),
        std::to_string(doc.m_count),
        std::to_string(doc.m_intercourse != 0 ? 1 : 0),
        std::to_string(a.nodeCount),
        std::to_string(row.options.initialMutation),
        std::to_string(row.options.cycles),
        std::to_string(row.options.every),
        row.loadAsGiven,
    };
    // The settings' columns, as ManifestColumns lists them.
    for (const Setting& s : Settings()) {
        if (s.runnerColumn) {
            const double value = s.Get(doc);
            parameters.push_back(s.IsNumber() ? ShortestDouble(value)
                                              : std::to_string(static_cast<std::int32_t>(value)));
        }
    }
    parameters.push_back(row.options.schedule.Text());
    parameters.push_back(row.options.phylogenyLiving ? "living" : (row.options.phylogeny ? "1" : "0"));
    return parameters;
}

// The manifest's columns and the figures of the first releases come first
// in a summary, as they always have; the later ones go at its end.
constexpr std::size_t kFirstManifestColumns = 21;
constexpr std::size_t kFirstFigures = 8;

// The text before the n-th comma and the text after it (empty when there
// are no more fields).
std::pair<std::string, std::string> SplitFields(const std::string& text, std::size_t n)
{
    std::size_t at = 0;
    for (std::size_t i = 0; i < n; ++i) {
        at = text.find(',', at);
        if (at == std::string::npos) {
            return {text, ""};
        }
        at++;
    }
    return {text.substr(0, at - 1), text.substr(at)};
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
const char* const kLoadDigestColumn = "load_digest";

} // namespace

std::string SummaryHeader()
{
    const std::vector<std::string>& columns = ManifestColumns();
    const auto firstColumns = std::vector<std::string>(columns.begin(), columns.begin() + kFirstManifestColumns);
    const auto laterColumns = std::vector<std::string>(columns.begin() + kFirstManifestColumns, columns.end());
    const auto [figureNames, laterFigureNames] = SplitFields(kCsvHeader, kFirstFigures);
    return CsvLine(firstColumns) + "," + figureNames + "," + kDigestColumn +
           ",wall_seconds,version,host,slurm_job_id,slurm_array_job_id,slurm_array_task_id," +
           CsvLine(laterColumns) + "," + laterFigureNames + "," + kLoadDigestColumn +
           ",source_commit,build_type,compiler,command_line,manifest_digest";
}

namespace {

std::string SummaryText(const ManifestRow& row, const RowRunSettings& settings, const CQuorvelDoc& doc,
                        double wallSeconds)
{
    const std::vector<std::string> parameters = Parameters(row, doc);
    const auto firstValues = std::vector<std::string>(parameters.begin(), parameters.begin() + kFirstManifestColumns);
    const auto laterValues = std::vector<std::string>(parameters.begin() + kFirstManifestColumns, parameters.end());
    const auto [figures, laterFigures] = SplitFields(CsvRow(ComputeStats(doc)), kFirstFigures);

    std::string header = SummaryHeader();
    char wall[64];
    std::snprintf(wall, sizeof wall, "%.3f", wallSeconds);
    std::string line = CsvLine(firstValues) + "," + figures + "," +
                       CsvLine({RowDigest(row), wall, QUORVEL_VERSION, HostName(), Environment("SLURM_JOB_ID"),
                                Environment("SLURM_ARRAY_JOB_ID"), Environment("SLURM_ARRAY_TASK_ID")}) +
                       "," + CsvLine(laterValues) + "," + laterFigures + "," +
                       CsvLine({row.loadDigest, SourceCommit(), BuildType(), CompilerName(), settings.commandLine,
                                settings.manifestDigest});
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
    // With a phylogeny: the length of its table so far and the file that
    // holds its state.
    std::uint64_t phylogenyBytes = 0;
    std::string phylogenyState;
    // The members' senses as the run has them (see SensesText).
    std::string senses;
};

// A world file does not keep its members' senses: loading works them out
// from the genomes with the visual range the file holds. A run whose visual
// range changed on schedule has members whose senses were worked out with
// the range of their birth, so a checkpoint keeps the senses themselves,
// exactly, one line of seven per member.
std::string SensesText(const CQuorvelDoc& doc)
{
    std::string text;
    char value[40];
    for (int i = 0; i < doc.m_count; ++i) {
        const CAnimat& a = *doc.m_animats[static_cast<std::size_t>(i)];
        for (const double v : {a.m_centreWidth, a.m_peripheralWidth, a.m_centreRange, a.m_peripheralRange,
                               a.m_peripheralOffset, a.m_rearHalfAngle, a.m_energyThreshold}) {
            std::snprintf(value, sizeof value, "%a ", v);
            text += value;
        }
        text.back() = '\n';
    }
    return text;
}

bool RestoreSenses(const std::string& text, CQuorvelDoc& doc)
{
    std::istringstream in(text);
    std::vector<std::array<double, 7>> senses;
    for (std::string line; std::getline(in, line);) {
        std::array<double, 7> values{};
        const char* at = line.c_str();
        for (double& v : values) {
            char* end = nullptr;
            v = std::strtod(at, &end);
            if (end == at) {
                return false;
            }
            at = end;
        }
        senses.push_back(values);
    }
    if (senses.size() != static_cast<std::size_t>(doc.m_count)) {
        return false;
    }
    for (int i = 0; i < doc.m_count; ++i) {
        CAnimat& a = *doc.m_animats[static_cast<std::size_t>(i)];
        const std::array<double, 7>& v = senses[static_cast<std::size_t>(i)];
        a.m_centreWidth = v[0];
        a.m_peripheralWidth = v[1];
        a.m_centreRange = v[2];
        a.m_peripheralRange = v[3];
        a.m_peripheralOffset = v[4];
        a.m_rearHalfAngle = v[5];
        a.m_energyThreshold = v[6];
    }
    return true;
}

// What a checkpoint must have been made for: the row's cells and, for a row
// that loads a world, the digest of that file.
std::string Identity(const ManifestRow& row)
{
    return row.fingerprint + (row.loadDigest.empty() ? "" : "load_digest=" + row.loadDigest + "\n");
}

std::string CheckpointText(const Checkpoint& c)
{
    std::ostringstream out;
    out << "cycles=" << c.cycles << "\n"
        << "random_state=" << c.randomState << "\n"
        << "stats_bytes=" << c.statsBytes << "\n"
        << "wall_seconds=" << ShortestDouble(c.wallSeconds) << "\n"
        << "world=" << c.world << "\n";
    if (!c.senses.empty()) {
        out << "senses=" << c.senses << "\n";
    }
    if (!c.phylogenyState.empty()) {
        out << "phylogeny_bytes=" << c.phylogenyBytes << "\n"
            << "phylogeny_state=" << c.phylogenyState << "\n";
    }
    std::istringstream cells(c.fingerprint);
    for (std::string cell; std::getline(cells, cell);) {
        out << "row." << cell << "\n";
    }
    return out.str();
}

template <typename T> bool ParseNumberText(const std::string& text, T& value)
{
    std::from_chars_result result;
    if constexpr (std::is_floating_point_v<T>) {
        result = DoubleFromChars(text.data(), text.data() + text.size(), value);
    } else {
        result = std::from_chars(text.data(), text.data() + text.size(), value);
    }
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
    c.phylogenyState = values["phylogeny_state"];
    c.senses = values["senses"];
    if (c.senses.find('/') != std::string::npos) {
        return false;
    }
    if (!c.phylogenyState.empty() && (!ParseNumberText(values["phylogeny_bytes"], c.phylogenyBytes) ||
                                      c.phylogenyState.find('/') != std::string::npos)) {
        return false;
    }
    return ParseNumberText(values["cycles"], c.cycles) && ParseNumberText(values["random_state"], c.randomState) &&
           ParseNumberText(values["stats_bytes"], c.statsBytes) &&
           ParseNumberText(values["wall_seconds"], c.wallSeconds) && !c.world.empty() &&
           c.world.find('/') == std::string::npos;
}

// The CSV of a run, written under a temporary name while the run goes on.
class StatsWriter {
public:
    // A new file with the header.
    bool Create(const fs::path& path, std::string& error)
    {
        if (!m_file.Create(path.string(), error)) {
            return false;
        }
        m_file.Line(kCsvHeader);
        return true;
    }

    // The file of a stopped run, cut back to its length at the checkpoint.
    bool Reopen(const fs::path& path, std::uint64_t bytes, std::string& error)
    {
        return m_file.Reopen(path.string(), bytes, error);
    }

    void Row(const CQuorvelDoc& doc) { m_file.Line(CsvRow(ComputeStats(doc))); }

    // Everything so far on the disk; the file's length then.
    bool Flush(std::uint64_t& bytes, std::string& error) { return m_file.Flush(bytes, error); }

    // Everything on the disk, and the file closed; the first error is told.
    bool Close(std::string& error)
    {
        std::uint64_t bytes = 0;
        std::string later;
        const bool flushed = m_file.Flush(bytes, error);
        const bool closed = m_file.Close(flushed ? error : later);
        return flushed && closed;
    }

private:
    ReportFile m_file;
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

// The row's phylogeny report, when the row asks for one.
bool WantsPhylogeny(const ManifestRow& row) { return row.options.phylogeny || row.options.phylogenyLiving; }

std::string ReadWhole(const fs::path& path, bool& good)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    good = static_cast<bool>(in) || in.eof();
    return text.str();
}

// Carries on from the row's checkpoint when there is a sound one; false
// (and nothing changed) when the run must start from the beginning.
bool Resume(const ManifestRow& row, const fs::path& folder, CQuorvelDoc& doc, StatsWriter& stats,
            PhylogenyReport& phylogeny, Checkpoint& checkpoint, std::string& error)
{
    if (!ReadCheckpoint(folder / kCheckpointFile, checkpoint) || checkpoint.fingerprint != Identity(row) ||
        checkpoint.cycles < 0 || checkpoint.cycles > row.options.cycles ||
        checkpoint.phylogenyState.empty() == WantsPhylogeny(row)) {
        return false;
    }
    std::string ignored;
    if (!OnOpenDocument(doc, (folder / checkpoint.world).string(), ignored)) {
        return false;
    }
    if (!checkpoint.senses.empty()) {
        bool read = false;
        const std::string senses = ReadWhole(folder / checkpoint.senses, read);
        if (!read || !RestoreSenses(senses, doc)) {
            doc.DeleteContents();
            return false;
        }
    }
    if (WantsPhylogeny(row)) {
        bool read = false;
        const std::string state = ReadWhole(folder / checkpoint.phylogenyState, read);
        if (!read ||
            !phylogeny.Resume((folder / kPhylogenyPartial).string(), checkpoint.phylogenyBytes, state, error) ||
            phylogeny.GetPhylogeny().Count() != doc.m_count) {
            doc.DeleteContents();
            return false;
        }
    }
    if (!stats.Reopen(folder / kStatsPartial, checkpoint.statsBytes, error)) {
        doc.DeleteContents();
        return false;
    }
    // The load drew numbers of its own; the run goes on from the state the
    // generator had when the checkpoint was made.
    doc.m_random.state = checkpoint.randomState;
    return true;
}

bool SaveCheckpoint(const ManifestRow& row, const fs::path& folder, CQuorvelDoc& doc, StatsWriter& stats,
                    PhylogenyReport& phylogeny, std::int64_t cycles, double wallSeconds, std::string& error)
{
    Checkpoint c;
    c.fingerprint = Identity(row);
    c.cycles = cycles;
    c.randomState = doc.m_random.state;
    c.wallSeconds = wallSeconds;
    c.world = "checkpoint-" + std::to_string(cycles) + ".sim";
    if (!stats.Flush(c.statsBytes, error)) {
        return false;
    }
    std::string message;
    c.senses = "checkpoint-" + std::to_string(cycles) + ".senses";
    if (!WriteFileAtomically((folder / c.senses).string(), SensesText(doc), message)) {
        error = (folder / c.senses).string() + ": " + message;
        return false;
    }
    if (phylogeny.IsOpen()) {
        c.phylogenyState = "checkpoint-" + std::to_string(cycles) + ".phylogeny";
        std::string state;
        if (!phylogeny.Checkpoint(c.phylogenyBytes, state, error)) {
            return false;
        }
        if (!WriteFileAtomically((folder / c.phylogenyState).string(), state, message)) {
            error = (folder / c.phylogenyState).string() + ": " + message;
            return false;
        }
    }
    const fs::path world = folder / c.world;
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
        for (const std::string& name : {previous.phylogenyState, previous.senses}) {
            if (!name.empty()) {
                fs::remove(folder / name, ec);
            }
        }
    }
    return true;
}

} // namespace

std::string RunFolder(const std::string& outDir, const ManifestRow& row)
{
    return (fs::path(outDir) / row.runId).string();
}

RunState StateOfRun(const std::string& outDir, const ManifestRow& row)
{
    std::ifstream in(fs::path(RunFolder(outDir, row)) / kSummaryFile, std::ios::binary);
    if (!in) {
        return RunState::kNotDone;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<CsvRecord> records;
    std::string error;
    if (!ParseCsv(text.str(), records, error) || records.size() != 2 ||
        records[0].fields.size() != records[1].fields.size()) {
        return RunState::kNotDone;
    }
    const std::vector<std::string>& names = records[0].fields;
    const auto value = [&](const char* column) -> const std::string* {
        const auto at = std::find(names.begin(), names.end(), column);
        return at == names.end() ? nullptr : &records[1].fields[static_cast<std::size_t>(at - names.begin())];
    };
    const std::string* digest = value(kDigestColumn);
    if (digest == nullptr || *digest != RowDigest(row)) {
        return RunState::kNotDone;
    }
    // The same row on another world: the file it loads was replaced. (A
    // summary from before the column was kept cannot tell.)
    const std::string* loaded = value(kLoadDigestColumn);
    if (row.options.load && loaded != nullptr) {
        const std::string now = row.loadDigest.empty() ? FileDigest(row.options.loadPath) : row.loadDigest;
        if (*loaded != now) {
            return RunState::kLoadChanged;
        }
    }
    return RunState::kDone;
}

bool RunIsDone(const std::string& outDir, const ManifestRow& row)
{
    return StateOfRun(outDir, row) == RunState::kDone;
}

namespace {

// The lock of a run's folder, held while this process works in it.
class FolderLock {
public:
    ~FolderLock() { RemoveLockFile(m_fd, m_path); }

    // 0, or the error; EWOULDBLOCK when another process holds it.
    int Take(const fs::path& folder)
    {
        m_path = (folder / kLockFile).string();
        const int fd = LockFileExclusively(m_path);
        if (fd < 0) {
            return -fd;
        }
        m_fd = fd;
        return 0;
    }

private:
    std::string m_path;
    int m_fd = -1;
};

// The run itself, in a folder this process holds.
RowOutcome RunInFolder(const ManifestRow& row, const RowRunSettings& settings, const fs::path& folder,
                       std::string& error, const CycleHook& afterCycle)
{
    const auto started = std::chrono::steady_clock::now();
    std::error_code ec;
    // A summary beside files about to be replaced would call them finished.
    fs::remove(folder / kSummaryFile, ec);
    if (ec) {
        error = (folder / kSummaryFile).string() + ": " + ec.message();
        return RowOutcome::kFailed;
    }

    CQuorvelDoc doc;
    doc.SetCycleThreads(settings.cycleThreads);
    StatsWriter stats;
    PhylogenyReport phylogeny(doc, row.options.phylogenyLiving ? Phylogeny::Form::kLiving : Phylogeny::Form::kWhole);
    Checkpoint resumed;
    std::int64_t done = 0;
    double wallBefore = 0.0;
    if (Resume(row, folder, doc, stats, phylogeny, resumed, error)) {
        done = resumed.cycles;
        wallBefore = resumed.wallSeconds;
    } else {
        if (!error.empty()) {
            return RowOutcome::kFailed;
        }
        RemoveCheckpoints(folder);
        if (!PrepareWorld(doc, row.options, row.settings, error)) {
            error = row.options.loadPath + ": " + error;
            return RowOutcome::kFailed;
        }
        if (!stats.Create(folder / kStatsPartial, error)) {
            return RowOutcome::kFailed;
        }
        if (WantsPhylogeny(row) && !phylogeny.Create((folder / kPhylogenyPartial).string(), error)) {
            return RowOutcome::kFailed;
        }
    }
    const auto seconds = [&] {
        return wallBefore + std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    };

    // The changes already made stand in the checkpoint's world; making them
    // again sets the same values.
    SettingsSchedule schedule = row.options.schedule;
    StartWorld(doc);
    for (std::int64_t t = done + 1; t <= row.options.cycles; t++) {
        schedule.MakeDueChanges(doc);
        AdvanceWorld(doc);
        if (t % row.options.every == 0) {
            stats.Row(doc);
        }
        const bool checkpointDue = settings.checkpointEvery > 0 && t % settings.checkpointEvery == 0;
        if (checkpointDue && t < row.options.cycles &&
            !SaveCheckpoint(row, folder, doc, stats, phylogeny, t, seconds(), error)) {
            return RowOutcome::kFailed;
        }
        if (afterCycle) {
            afterCycle(t);
        }
        if (StopSignal() != 0 && t < row.options.cycles) {
            // Stopped between two cycles: the work so far is kept for the
            // next run of the row, which carries on from here.
            if (settings.checkpointEvery > 0 && !checkpointDue &&
                !SaveCheckpoint(row, folder, doc, stats, phylogeny, t, seconds(), error)) {
                return RowOutcome::kFailed;
            }
            error = settings.checkpointEvery > 0 ? "stopped at cycle " + std::to_string(t) + ", checkpoint kept"
                                                 : "stopped at cycle " + std::to_string(t) +
                                                       " (no checkpoint: --checkpoint-every is not given)";
            return RowOutcome::kStopped;
        }
    }

    schedule.MakeDueChanges(doc);

    std::string message;
    if (phylogeny.IsOpen() &&
        (!phylogeny.Close(error) ||
         !RenameDurably((folder / kPhylogenyPartial).string(), (folder / kPhylogenyFile).string(), message))) {
        if (error.empty()) {
            error = (folder / kPhylogenyFile).string() + ": " + message;
        }
        return RowOutcome::kFailed;
    }
    if (!stats.Close(error) ||
        !RenameDurably((folder / kStatsPartial).string(), (folder / kStatsFile).string(), message)) {
        if (error.empty()) {
            error = (folder / kStatsFile).string() + ": " + message;
        }
        return RowOutcome::kFailed;
    }
    if (!OnSaveDocument(doc, (folder / kWorldFile).string(), message)) {
        error = (folder / kWorldFile).string() + ": " + message;
        return RowOutcome::kFailed;
    }
    if (!WriteFileAtomically((folder / kSummaryFile).string(), SummaryText(row, settings, doc, seconds()), message)) {
        error = (folder / kSummaryFile).string() + ": " + message;
        return RowOutcome::kFailed;
    }
    RemoveCheckpoints(folder);
    return RowOutcome::kFinished;
}

} // namespace

RowOutcome RunRow(const ManifestRow& given, const RowRunSettings& settings, std::string& error,
                  const CycleHook& afterCycle)
{
    error.clear();
    ManifestRow row = given;
    if (row.options.load && row.loadDigest.empty()) {
        row.loadDigest = FileDigest(row.options.loadPath);
    }
    const fs::path folder = RunFolder(settings.outDir, row);
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) {
        error = folder.string() + ": " + ec.message();
        return RowOutcome::kFailed;
    }
    FolderLock lock;
    const int locked = lock.Take(folder);
    if (locked == EWOULDBLOCK) {
        error = "another process is writing it (" + (folder / kLockFile).string() + " is locked)";
        return RowOutcome::kBusy;
    }
    if (locked != 0) {
        error = (folder / kLockFile).string() + ": " + std::strerror(locked);
        return RowOutcome::kFailed;
    }
    // Decided only now, under the lock: another process may have finished
    // the run since this one looked.
    if (settings.skipDone && RunIsDone(settings.outDir, row)) {
        return RowOutcome::kDone;
    }
    return RunInFolder(row, settings, folder, error, afterCycle);
}

bool RunManifestRow(const ManifestRow& row, const RowRunSettings& settings, std::string& error,
                    const CycleHook& afterCycle)
{
    return RunRow(row, settings, error, afterCycle) == RowOutcome::kFinished;
}
