// The headless runner: a new or loaded world advanced through the same step
// as the desktop program, without drawing, then saved and reported.
#include "cli/sim_runner.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cli/line_file.h"
#include "cli/genomes_report.h"
#include "cli/lineage_report.h"
#include "cli/output_check.h"
#include "cli/phylogeny_report.h"
#include "cli/sim_options.h"
#include "cli/sim_world.h"
#include "cli/stop_signals.h"
#include "base/build_info.h"
#include "io/archive_error.h"
#include "io/safe_save.h"
#include "io/world_bytes.h"
#include "world/non_finite.h"
#include "world/stop_condition.h"
#include "world/worker_pool.h"
#include "world/world_stats.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"

namespace {

constexpr int kExitBadArguments = 2;
constexpr int kExitFileError = 3;

void Complain(const std::string& message)
{
    std::fprintf(stderr, "quorvel-sim: %s\n", message.c_str());
}

void ComplainAboutFile(const std::string& path, const std::string& message)
{
    Complain(path + ": " + message);
}

// The CSV report, written while the world runs.
class CsvReport {
public:
    bool Open(const std::string& path, std::string& error)
    {
        if (!m_file.Open(path, error)) {
            return false;
        }
        m_file.Line(kCsvHeader);
        return true;
    }

    bool IsOpen() const { return m_file.IsOpen(); }

    void Row(const CQuorvelDoc& doc) { m_file.Line(CsvRow(ComputeStats(doc)).c_str()); }

    // Closes the file; the first write error met, if any.
    bool Close(std::string& error) { return m_file.Close(error); }

private:
    LineFile m_file;
};

// Why a run ended: its cycles done, a stop condition met, or a signal.
enum class RunEnd { kCycles, kExtinct, kBelow, kSignal };

const char* EndWord(RunEnd end)
{
    switch (end) {
    case RunEnd::kCycles:
        return "cycles";
    case RunEnd::kExtinct:
        return "extinct";
    case RunEnd::kBelow:
        return "below";
    case RunEnd::kSignal:
        return "signal";
    }
    return "cycles";
}

// The stop condition the options ask for, if any, met by the world now.
bool ConditionMet(const CQuorvelDoc& doc, const SimOptions& options, RunEnd& end)
{
    if (options.untilExtinct && StopCondition{StopCondition::Kind::kExtinct}.Met(doc)) {
        end = RunEnd::kExtinct;
        return true;
    }
    if (options.stopBelow > 0 && StopCondition{StopCondition::Kind::kBelow, options.stopBelow}.Met(doc)) {
        end = RunEnd::kBelow;
        return true;
    }
    return false;
}

// Runs the cycles; a stop signal ends the run at the end of the cycle under
// way, a stop condition before the next cycle once the world meets it.
RunEnd Run(CQuorvelDoc& doc, const SimOptions& options, CsvReport& csv, GenomesReport& genomes)
{
    SettingsSchedule schedule = options.schedule;
    StartWorld(doc);
    RunEnd end = RunEnd::kCycles;
    bool stopped = false;
    for (std::int64_t t = 1; t <= options.cycles; t++) {
        if (StopSignal() != 0 || ConditionMet(doc, options, end)) {
            stopped = true;
            break;
        }
        schedule.MakeDueChanges(doc);
        AdvanceWorld(doc);
        if (t % options.every == 0) {
            if (csv.IsOpen()) {
                csv.Row(doc);
            }
            if (genomes.IsOpen()) {
                genomes.Sample();
            }
        }
    }
    // A change due after the last cycle is made too: the world is saved
    // and summed up as a run stopped there and changed would leave it.
    schedule.MakeDueChanges(doc);
    if (StopSignal() != 0) {
        return RunEnd::kSignal;
    }
    if (!stopped) {
        ConditionMet(doc, options, end);
    }
    return end;
}

// --save -: the world's bytes on standard output.
bool SaveToStandardOutput(CQuorvelDoc& doc, std::string& error)
{
    std::vector<unsigned char> bytes;
    int failure = WorldToBytes(doc, bytes);
    if (failure == 0) {
        std::fflush(stdout);
        SafeFile out;
        out.OpenStandardOutput();
        out.Write(bytes.data(), bytes.size());
        failure = out.Commit();
    }
    if (failure != 0) {
        error = SystemMessage(failure);
        return false;
    }
    return true;
}

bool SaveWorldTo(CQuorvelDoc& doc, const std::string& path, std::string& error)
{
    return path == "-" ? SaveToStandardOutput(doc, error) : OnSaveDocument(doc, path, error);
}

// Standard output is written and flushed; false with a complaint when not.
bool FlushOutput()
{
    errno = 0;
    if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
        Complain(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
        return false;
    }
    return true;
}

// The outputs the options ask for, to be checked before the world is built.
std::vector<NamedFile> Outputs(const SimOptions& options)
{
    std::vector<NamedFile> files;
    if (options.save) {
        files.push_back({"--save", options.savePath});
    }
    if (options.csv) {
        files.push_back({"--csv", options.csvPath});
    }
    if (options.lineage) {
        files.push_back({"--lineage", options.lineagePath});
    }
    if (options.phylogeny) {
        files.push_back({"--phylogeny", options.phylogenyPath});
    }
    if (options.phylogenyLiving) {
        files.push_back({"--phylogeny-living", options.phylogenyLivingPath});
    }
    if (options.genomes) {
        files.push_back({"--genomes", options.genomesPath});
    }
    return files;
}

std::vector<std::string> PathsOf(const std::vector<NamedFile>& files)
{
    std::vector<std::string> paths;
    for (const NamedFile& file : files) {
        paths.push_back(file.path);
    }
    return paths;
}

// A loaded world that holds NaNs or infinities runs on with them; the user
// is told how many there are and where.
void WarnAboutNonFinite(const CQuorvelDoc& doc, const std::string& path)
{
    const NonFiniteCount count = CountNonFinite(doc);
    if (count.Total() == 0) {
        return;
    }
    Complain("warning: " + path + ": " + std::to_string(count.Total()) +
             (count.Total() == 1 ? " value is" : " values are") + " not finite (" + DescribeNonFinite(count) +
             ")");
}

} // namespace

int RunSim(int argc, char** argv)
{
    SimOptions options;
    std::string error;
    if (!ParseSimOptions(argc, argv, options, error)) {
        Complain(error);
        std::fprintf(stderr, "%s\n", kSimUsage);
        return kExitBadArguments;
    }
    if (options.help) {
        std::printf("%s\n\n%s\n\nAll cores here: %d threads.\n", kSimUsage, kSimHelp, WorkerPool::AllCores());
        return FlushOutput() ? 0 : kExitFileError;
    }
    if (options.version) {
        std::printf("quorvel-sim %s\n", BuildDescription().c_str());
        return FlushOutput() ? 0 : kExitFileError;
    }
    const std::vector<NamedFile> outputs = Outputs(options);
    std::vector<NamedFile> written = outputs;
    if (options.stats) {
        written.push_back({"--stats", "-"});
    }
    std::vector<NamedFile> read;
    if (options.load) {
        read.push_back({"--load", options.loadPath});
    }
    if (!CheckOutputsApart(written, read, error)) {
        Complain(error);
        std::fprintf(stderr, "%s\n", kSimUsage);
        return kExitBadArguments;
    }
    if (!CheckOutputsCanBeCreated(PathsOf(outputs), error)) {
        Complain(error);
        return kExitFileError;
    }
    // From here on an interrupted run still finishes its files.
    CatchStopSignals();
    CQuorvelDoc doc;
    doc.SetReferenceCycle(options.reference);
    doc.SetCycleThreads(options.threads);
    doc.AllowLargeWorlds(options.large);
    if (!PrepareWorld(doc, options, WorldSettings{}, error)) {
        ComplainAboutFile(options.loadPath, error);
        return kExitFileError;
    }
    if (options.load) {
        WarnAboutNonFinite(doc, options.loadPath);
    }

    CsvReport csv;
    if (options.csv && !csv.Open(options.csvPath, error)) {
        ComplainAboutFile(options.csvPath, error);
        return kExitFileError;
    }
    LineageReport lineage;
    if (options.lineage && !lineage.Open(options.lineagePath, doc, error)) {
        ComplainAboutFile(options.lineagePath, error);
        return kExitFileError;
    }
    PhylogenyReport phylogeny(doc, Phylogeny::Form::kWhole);
    if (options.phylogeny && !phylogeny.Open(options.phylogenyPath, error)) {
        ComplainAboutFile(options.phylogenyPath, error);
        return kExitFileError;
    }
    PhylogenyReport living(doc, Phylogeny::Form::kLiving);
    if (options.phylogenyLiving && !living.Open(options.phylogenyLivingPath, error)) {
        ComplainAboutFile(options.phylogenyLivingPath, error);
        return kExitFileError;
    }
    GenomesReport genomes;
    if (options.genomes && !genomes.Open(options.genomesPath, doc, error)) {
        ComplainAboutFile(options.genomesPath, error);
        return kExitFileError;
    }
    const RunEnd end = Run(doc, options, csv, genomes);
    const bool conditions = options.untilExtinct || options.stopBelow > 0;
    if (end == RunEnd::kExtinct || end == RunEnd::kBelow) {
        std::fprintf(stderr, "quorvel-sim: the run ended at cycle %ld: %s\n", static_cast<long>(doc.m_cycle),
                     end == RunEnd::kExtinct
                         ? "no member is alive"
                         : ("fewer than " + std::to_string(options.stopBelow) + " members are alive").c_str());
    }
    // A report that failed does not throw the run away: the world is still
    // saved and summed up, and the exit status tells of the failure.
    bool failed = false;
    for (const auto& [report, path] : {std::pair{&phylogeny, options.phylogenyPath},
                                       std::pair{&living, options.phylogenyLivingPath}}) {
        if (report->IsOpen() && !report->Close(error)) {
            ComplainAboutFile(path, error);
            failed = true;
        }
    }
    if (genomes.IsOpen() && !genomes.Close(error)) {
        ComplainAboutFile(options.genomesPath, error);
        failed = true;
    }
    if (lineage.IsOpen() && !lineage.Close(error)) {
        ComplainAboutFile(options.lineagePath, error);
        failed = true;
    }
    if (csv.IsOpen() && !csv.Close(error)) {
        ComplainAboutFile(options.csvPath, error);
        failed = true;
    }
    if (options.save && !SaveWorldTo(doc, options.savePath, error)) {
        ComplainAboutFile(options.savePath, error);
        failed = true;
    }
    if (options.stats) {
        // The line stays as it always was unless a stop condition was asked
        // for; then it says why the run ended, after every other figure.
        std::printf("%s%s%s\n", StatsLine(ComputeStats(doc)).c_str(), conditions ? " ended=" : "",
                    conditions ? EndWord(end) : "");
    }
    if (!FlushOutput()) {
        failed = true;
    }
    if (failed) {
        return kExitFileError;
    }
    return StopSignal() != 0 ? StoppedStatus(StopSignal()) : 0;
}
