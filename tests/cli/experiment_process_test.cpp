// Sweeps run as programs: one row per call, all rows on several cores, a
// sweep killed mid-way and picked up again, and the gathered table.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "cli/csv_table.h"
#include "sim_process.h"

namespace {

namespace fs = std::filesystem;

class ExperimentTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("QUORVEL_SIM"), nullptr) << "QUORVEL_SIM names the runner to test";
        std::string pattern = (fs::temp_directory_path() / "quorvel-exp-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    SimResult Sim(const std::vector<std::string>& args) { return RunSimProcess(args, dir); }
    std::string Path(const std::string& name) const { return dir + "/" + name; }

    void Write(const std::string& name, const std::string& text)
    {
        std::ofstream(Path(name), std::ios::binary) << text;
    }

    std::string dir;
};

std::vector<std::string> RunsIn(const std::string& out)
{
    std::vector<std::string> runs;
    for (const auto& entry : fs::directory_iterator(out)) {
        runs.push_back(entry.path().filename().string());
    }
    std::sort(runs.begin(), runs.end());
    return runs;
}

// The summary with the columns that differ from one execution to the next
// (wall time, host, Slurm ids) left out.
std::map<std::string, std::string> StableSummary(const std::string& path)
{
    std::vector<CsvRecord> records;
    std::string error;
    EXPECT_TRUE(ParseCsv(ReadText(path), records, error)) << path << ": " << error;
    std::map<std::string, std::string> values;
    if (records.size() != 2) {
        ADD_FAILURE() << path << " has " << records.size() << " records";
        return values;
    }
    for (std::size_t i = 0; i < records[0].fields.size(); ++i) {
        const std::string& name = records[0].fields[i];
        if (name != "wall_seconds" && name != "host" && name != "command_line" && !name.starts_with("slurm_")) {
            values[name] = records[1].fields[i];
        }
    }
    return values;
}

// Two output folders hold the same runs with the same worlds and series.
void ExpectSameRuns(const std::string& a, const std::string& b, std::size_t runs)
{
    const std::vector<std::string> names = RunsIn(a);
    ASSERT_EQ(names.size(), runs);
    ASSERT_EQ(RunsIn(b), names);
    for (const std::string& run : names) {
        for (const char* file : {"world.sim", "stats.csv"}) {
            EXPECT_EQ(ReadText(a + "/" + run + "/" + file), ReadText(b + "/" + run + "/" + file)) << run << file;
        }
        EXPECT_EQ(StableSummary(a + "/" + run + "/summary.csv"), StableSummary(b + "/" + run + "/summary.csv"))
            << run;
        EXPECT_EQ(RunsIn(a + "/" + run), (std::vector<std::string>{"stats.csv", "summary.csv", "world.sim"}));
    }
}

} // namespace

TEST_F(ExperimentTest, OneJobAllCoresAndOneRowPerCallGiveTheSameFiles)
{
    ASSERT_EQ(Sim({"sweep", "--output", Path("runs.csv"), "--replicates", "3", "population=8,20", "intercourse=0,1",
                   "cycles=300", "every=20"})
                  .status,
              0);
    SimResult r = Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("one"), "--jobs", "1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "") << "no progress line when standard error is not a terminal";
    r = Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("all")});
    ASSERT_EQ(r.status, 0) << r.err;
    ExpectSameRuns(Path("one"), Path("all"), 12);
    // As GNU parallel or a Slurm array calls it: one row, or a block of rows,
    // per call.
    for (int row = 1; row <= 12; row += 5) {
        r = Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("calls"), "--row", std::to_string(row),
                 "--rows", "5", "--threads", std::to_string(row % 3 + 1)});
        ASSERT_EQ(r.status, 0) << r.err;
    }
    ExpectSameRuns(Path("one"), Path("calls"), 12);
}

TEST_F(ExperimentTest, ARefusedManifestWritesNothing)
{
    Write("runs.csv", "run_id,drag,population\na,0.1,25\nb,1.5,25\nc,0.1,2\na,0.2,25\n");
    const SimResult r = Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("out")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("row 2 (line 3), column drag: Please enter a number between 0 and 1."), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("row 3 (line 4), column population: must be between 3 and 1000"), std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("row 4 (line 5), column run_id: 'a' is the run id of row 1 too"), std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(Path("out")));
    EXPECT_EQ(Sim({"run", "--manifest", Path("missing.csv"), "--out", Path("out")}).status, 3);
    EXPECT_FALSE(fs::exists(Path("out")));
}

TEST_F(ExperimentTest, RowSelectionAndItsErrors)
{
    Write("runs.csv", "run_id,cycles\na,5\nb,5\nc,5\n");
    SimResult r = Sim({"run", "--manifest", Path("runs.csv"), "--count-rows"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "3\n");
    // The last block of an array may reach past the end.
    r = Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("out"), "--row", "2", "--rows", "5"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RunsIn(Path("out")), (std::vector<std::string>{"b", "c"}));
    // However far past it: the count of rows does not overflow.
    r = Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("far"), "--row", "2", "--rows",
             "9223372036854775807"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(RunsIn(Path("far")), (std::vector<std::string>{"b", "c"}));
    // A folder is not a manifest, and says so as any unreadable file does.
    r = Sim({"run", "--manifest", dir, "--count-rows"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(dir + ": Is a directory"), std::string::npos) << r.err;
    struct {
        std::vector<std::string> args;
        const char* mentions;
    } bad[] = {
        {{"--row", "4"}, "beyond the manifest's 3 rows"},
        {{"--row", "0"}, "--row needs a whole number of 1 or more"},
        {{"--rows", "2"}, "--rows needs --row"},
        {{"--jobs", "x"}, "--jobs needs a whole number"},
        {{"--checkpoint-every", "-3"}, "--checkpoint-every needs a whole number"},
        {{"--threads", "0"}, "--threads needs a whole number"},
        {{"--threads", "1025"}, "--threads must be between 1 and 1024"},
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--row", "1", "--row", "2"}, "--row is given twice"},
        {{"--out", Path("bad")}, "--out is given twice"},
    };
    for (const auto& c : bad) {
        std::vector<std::string> args = {"run", "--manifest", Path("runs.csv"), "--out", Path("bad")};
        args.insert(args.end(), c.args.begin(), c.args.end());
        r = Sim(args);
        EXPECT_EQ(r.status, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        EXPECT_FALSE(fs::exists(Path("bad"))) << c.mentions;
    }
    r = Sim({"run", "--manifest", Path("runs.csv")});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--out is needed"), std::string::npos) << r.err;
}

namespace {

struct Started {
    pid_t pid = -1;
};

// Starts the runner in a process group of its own, so that the whole sweep,
// workers included, can be killed at once.
Started StartSweep(const std::vector<std::string>& args, const std::string& folder)
{
    const char* program = std::getenv("QUORVEL_SIM");
    std::vector<char*> argv = {const_cast<char*>(program)};
    for (const std::string& a : args) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const std::string log = folder + "/killed-stderr.txt";
    Started s;
    s.pid = fork();
    if (s.pid == 0) {
        setpgid(0, 0);
        const int err = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        execv(program, argv.data());
        _exit(127);
    }
    setpgid(s.pid, s.pid);
    return s;
}

std::size_t Summaries(const std::string& out)
{
    std::size_t n = 0;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(out, ec)) {
        n += fs::exists(entry.path() / "summary.csv") ? 1 : 0;
    }
    return n;
}

} // namespace

// A sweep killed mid-way (workers and all) picks up with --skip-done: the
// finished runs are left as they are, the others are run, and the folder
// ends as an uninterrupted sweep leaves it.
TEST_F(ExperimentTest, AKilledSweepPicksUpWithSkipDone)
{
    // The runs must last long enough to be caught half-way; on a machine too
    // fast for that they are made longer.
    for (int cycles = 1500; cycles <= 96000; cycles *= 4) {
        const std::string out = Path("killed-" + std::to_string(cycles));
        const std::string whole = Path("whole-" + std::to_string(cycles));
        const std::string manifest = Path("runs-" + std::to_string(cycles) + ".csv");
        ASSERT_EQ(Sim({"sweep", "--output", manifest, "--replicates", "8", "population=60",
                       "cycles=" + std::to_string(cycles), "every=50"})
                      .status,
                  0);
        const Started sweep = StartSweep({"run", "--manifest", manifest, "--out", out, "--jobs", "2",
                                          "--checkpoint-every", "300"},
                                         dir);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (Summaries(out) < 2 && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        kill(-sweep.pid, SIGKILL);
        int status = 0;
        waitpid(sweep.pid, &status, 0);
        // The workers die with the group; wait until none writes any more.
        while (kill(-sweep.pid, 0) == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        const std::size_t finished = Summaries(out);
        if (finished == 8) {
            continue; // it ended before it could be killed
        }
        ASSERT_GE(finished, 2u);
        std::map<std::string, ino_t> before;
        for (const std::string& run : RunsIn(out)) {
            struct stat info {};
            if (stat((out + "/" + run + "/summary.csv").c_str(), &info) == 0) {
                before[run] = info.st_ino;
            }
        }
        const SimResult r = Sim({"run", "--manifest", manifest, "--out", out, "--jobs", "3", "--skip-done",
                                 "--checkpoint-every", "300"});
        ASSERT_EQ(r.status, 0) << r.err;
        for (const auto& [run, inode] : before) {
            struct stat info {};
            ASSERT_EQ(stat((out + "/" + run + "/summary.csv").c_str(), &info), 0);
            EXPECT_EQ(info.st_ino, inode) << run << " was run again";
        }
        ASSERT_EQ(Sim({"run", "--manifest", manifest, "--out", whole, "--jobs", "3"}).status, 0);
        ExpectSameRuns(whole, out, 8);
        return;
    }
    FAIL() << "every sweep ended before it could be killed";
}

TEST_F(ExperimentTest, GatherJoinsTheSummariesInOneTable)
{
    ASSERT_EQ(Sim({"sweep", "--output", Path("runs.csv"), "drag=0.1,0.2,0.3", "cycles=40"}).status, 0);
    ASSERT_EQ(Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("out"), "--row", "1", "--rows", "2"}).status,
              0);
    fs::create_directories(Path("out/unfinished"));
    SimResult r = Sim({"gather", Path("out")});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCsv(r.out, records, error)) << error;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].fields[0], "run_id");
    EXPECT_EQ(records[1].fields[0], "r0001");
    EXPECT_EQ(records[2].fields[0], "r0002");
    // Header and rows are the summaries' own lines.
    const std::string summary = ReadText(Path("out/r0002/summary.csv"));
    EXPECT_EQ(r.out.substr(0, summary.find('\n') + 1), summary.substr(0, summary.find('\n') + 1));
    EXPECT_NE(r.out.find(summary.substr(summary.find('\n') + 1)), std::string::npos);

    // Against the manifest: the unfinished run is named and the status says so.
    r = Sim({"gather", Path("out"), "--manifest", Path("runs.csv")});
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.err.find("1 of 3 runs have not finished: r0003"), std::string::npos) << r.err;
    ASSERT_TRUE(ParseCsv(r.out, records, error));
    EXPECT_EQ(records.size(), 3u);

    EXPECT_EQ(Sim({"gather", Path("nowhere")}).status, 3);
    EXPECT_EQ(Sim({"gather"}).status, 2);
}

// One long run killed mid-way, after a checkpoint and between two, carries
// on from its checkpoint and ends with the bytes of a run never stopped.
TEST_F(ExperimentTest, ARunKilledMidWayCarriesOnFromItsCheckpoint)
{
    for (int cycles = 6000; cycles <= 384000; cycles *= 4) {
        const std::string manifest = Path("long-" + std::to_string(cycles) + ".csv");
        Write(manifest.substr(dir.size() + 1),
              "run_id,seed,population,cycles,every\nlong,5,60," + std::to_string(cycles) + ",10\n");
        const std::string out = Path("killed-" + std::to_string(cycles));
        const Started run = StartSweep({"run", "--manifest", manifest, "--out", out, "--checkpoint-every", "200"}, dir);
        const std::string checkpoint = out + "/long/checkpoint.txt";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!fs::exists(checkpoint) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // Some cycles past the checkpoint, so that the series has rows the
        // checkpoint does not count.
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        kill(-run.pid, SIGKILL);
        int status = 0;
        waitpid(run.pid, &status, 0);
        if (fs::exists(out + "/long/summary.csv")) {
            continue; // it ended before it could be killed
        }
        ASSERT_TRUE(fs::exists(checkpoint));
        const SimResult r = Sim({"run", "--manifest", manifest, "--out", out, "--checkpoint-every", "200"});
        ASSERT_EQ(r.status, 0) << r.err;
        ASSERT_EQ(Sim({"run", "--manifest", manifest, "--out", Path("whole")}).status, 0);
        ExpectSameRuns(Path("whole"), out, 1);
        return;
    }
    FAIL() << "every run ended before it could be killed";
}

// Two sweeps started together on one folder, as when a job array is sent
// again while its first tasks still run: each run is written by one of them,
// ends as a run made alone, and both say they succeeded.
TEST_F(ExperimentTest, TwoSweepsOnOneFolderAtOnceWriteEachRunOnce)
{
    ASSERT_EQ(Sim({"sweep", "--output", Path("runs.csv"), "--replicates", "6", "population=30", "cycles=3000",
                   "every=50"})
                  .status,
              0);
    ASSERT_EQ(Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("alone"), "--jobs", "3"}).status, 0);
    for (int round = 0; round < 6; round++) {
        const std::string out = Path("two-" + std::to_string(round));
        const std::vector<std::string> args = {"run", "--manifest", Path("runs.csv"), "--out", out, "--jobs", "3",
                                               "--threads", "1", "--skip-done", "--checkpoint-every", "700"};
        const pid_t a = StartSimProcess(args, dir, "a");
        const pid_t b = StartSimProcess(args, dir, "b");
        const SimResult ra = WaitSimProcess(a, dir, "a");
        const SimResult rb = WaitSimProcess(b, dir, "b");
        EXPECT_EQ(ra.status, 0) << ra.err;
        EXPECT_EQ(rb.status, 0) << rb.err;
        ExpectSameRuns(Path("alone"), out, 6);
    }
}

// Without --skip-done a run another process is writing is refused, and its
// files are left to the process that writes them.
TEST_F(ExperimentTest, ARunBeingWrittenIsLeftAlone)
{
    Write("long.csv", "run_id,seed,population,cycles,every\nlong,5,60,20000,10\n");
    const std::vector<std::string> args = {"run", "--manifest", Path("long.csv"), "--out", Path("out"),
                                           "--checkpoint-every", "500"};
    const pid_t first = StartSimProcess(args, dir, "first");
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!fs::exists(Path("out/long/checkpoint.txt")) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const SimResult second = Sim(args);
    const bool stillRunning = !fs::exists(Path("out/long/summary.csv"));
    const SimResult r = WaitSimProcess(first, dir, "first");
    ASSERT_EQ(r.status, 0) << r.err;
    if (stillRunning) {
        EXPECT_EQ(second.status, 3);
        EXPECT_NE(second.err.find("row 1 (run long): another process is writing it"), std::string::npos)
            << second.err;
    }
    ASSERT_EQ(Sim({"run", "--manifest", Path("long.csv"), "--out", Path("alone")}).status, 0);
    ExpectSameRuns(Path("alone"), Path("out"), 1);
}

// SIGTERM (a batch system's time limit) or SIGINT during a row writes a
// checkpoint at the end of the cycle under way; the same command then
// carries on from it and ends with the bytes of a run never stopped. A
// signal sent to the sweep alone reaches the rows its children run.
TEST_F(ExperimentTest, AStopSignalLeavesACheckpointToCarryOnFrom)
{
    Write("long.csv",
          "run_id,seed,population,cycles,every\nfirst,5,60,16000,10\nsecond,6,60,16000,10\n");
    ASSERT_EQ(Sim({"run", "--manifest", Path("long.csv"), "--out", Path("whole"), "--jobs", "2"}).status, 0);
    const struct {
        int signal;
        std::vector<std::string> extra;
    } cases[] = {{SIGTERM, {"--jobs", "2"}}, {SIGINT, {"--jobs", "1"}}, {SIGTERM, {"--row", "2"}}};
    int round = 0;
    for (const auto& c : cases) {
        const std::string out = Path("stopped-" + std::to_string(round++));
        std::vector<std::string> args = {"run", "--manifest", Path("long.csv"), "--out", out, "--skip-done",
                                         "--checkpoint-every", "3000"};
        args.insert(args.end(), c.extra.begin(), c.extra.end());
        const pid_t pid = StartSimProcess(args, dir, "stopped");
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!fs::exists(out + "/second/stats.csv.partial") && !fs::exists(out + "/first/stats.csv.partial") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        kill(pid, c.signal);
        const SimResult r = WaitSimProcess(pid, dir, "stopped");
        if (Summaries(out) == (c.extra[0] == "--row" ? 1u : 2u)) {
            continue; // it ended before the signal came
        }
        EXPECT_EQ(r.status, 128 + c.signal) << r.err;
        EXPECT_NE(r.err.find("checkpoint kept"), std::string::npos) << r.err;
        args.erase(args.begin() + 8, args.end());
        const SimResult resumed = Sim(args);
        ASSERT_EQ(resumed.status, 0) << resumed.err;
        ExpectSameRuns(Path("whole"), out, 2);
    }
}

// A folder without a finished run gathers to the header alone, and the exit
// status and a line say that nothing has finished.
TEST_F(ExperimentTest, GatherOfNoFinishedRunWritesTheHeaderAndSaysSo)
{
    ASSERT_EQ(Sim({"sweep", "--output", Path("runs.csv"), "drag=0.1,0.2", "cycles=40"}).status, 0);
    ASSERT_EQ(Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("done"), "--row", "1"}).status, 0);
    const std::string header = ReadText(Path("done/r0001/summary.csv")).substr(0, ReadText(Path("done/r0001/summary.csv")).find('\n') + 1);
    fs::create_directories(Path("empty/r0001"));
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"gather", Path("empty")}, {"gather", Path("empty"), "--manifest", Path("runs.csv")}}) {
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 4) << args.size();
        EXPECT_EQ(r.out, header);
        EXPECT_NE(r.err.find("no finished runs in " + Path("empty")), std::string::npos) << r.err;
    }
}

// What can be known before the first row runs is checked then: every world
// a row loads (by --count-rows too, which sweep-slurm.sh runs before it
// submits) and whether --out takes new folders.
TEST_F(ExperimentTest, LoadFilesAreCheckedBeforeAnyRowRuns)
{
    ASSERT_EQ(Sim({"--cycles", "20", "--save", Path("w.sim")}).status, 0);
    std::ofstream(Path("short.sim"), std::ios::binary) << ReadText(Path("w.sim")).substr(0, 2000);
    Write("runs.csv", "run_id,load,cycles\nfine,w.sim,5\ngone,missing.sim,5\ncut,short.sim,5\n");
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--count-rows"}, {"--out", Path("out")}, {"--out", Path("out"), "--jobs", "2"}}) {
        std::vector<std::string> args = {"run", "--manifest", Path("runs.csv")};
        args.insert(args.end(), extra.begin(), extra.end());
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 3) << extra[0];
        EXPECT_NE(r.err.find("row 2 (run gone), column load: " + Path("missing.sim") + ": No such file or directory"),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("row 3 (run cut), column load: " + Path("short.sim") + ": Unexpected file format."),
                  std::string::npos)
            << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_FALSE(fs::exists(Path("out")));
    }
}

// A run's identity is its row and the world it loads: a finished run whose
// load file has since been replaced is named and run again, and gather
// against the manifest does not count it.
TEST_F(ExperimentTest, AReplacedLoadFileMakesTheRunAnew)
{
    ASSERT_EQ(Sim({"--seed", "3", "--cycles", "20", "--save", Path("w.sim")}).status, 0);
    Write("runs.csv", "run_id,load,cycles\nfrom-file,w.sim,30\n");
    const std::vector<std::string> run = {"run", "--manifest", Path("runs.csv"), "--out", Path("out"), "--skip-done"};
    ASSERT_EQ(Sim(run).status, 0);
    const std::string before = ReadText(Path("out/from-file/world.sim"));
    ASSERT_EQ(Sim({"--seed", "4", "--cycles", "20", "--save", Path("w.sim")}).status, 0);
    SimResult r = Sim({"gather", Path("out"), "--manifest", Path("runs.csv")});
    EXPECT_EQ(r.status, 4) << r.err;
    r = Sim(run);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("row 1 (run from-file): finished on another version of " + Path("w.sim")),
              std::string::npos)
        << r.err;
    EXPECT_NE(ReadText(Path("out/from-file/world.sim")), before);
    ASSERT_EQ(Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("alone")}).status, 0);
    ExpectSameRuns(Path("alone"), Path("out"), 1);
    // Unchanged, it is done.
    r = Sim(run);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, "");
}

// Every summary says what made it: the program's version and commit, how it
// was built, the command and the manifest.
TEST_F(ExperimentTest, SummariesKeepTheirProvenance)
{
    Write("runs.csv", "run_id,cycles\na,5\nb,5\n");
    ASSERT_EQ(Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("out"), "--jobs", "2"}).status, 0);
    const SimResult version = Sim({"--version"});
    ASSERT_EQ(version.status, 0);
    std::map<std::string, std::string> summaries[2];
    int k = 0;
    for (const char* run : {"a", "b"}) {
        std::vector<CsvRecord> records;
        std::string error;
        ASSERT_TRUE(ParseCsv(ReadText(Path(std::string("out/") + run + "/summary.csv")), records, error));
        for (std::size_t i = 0; i < records[0].fields.size(); ++i) {
            summaries[k][records[0].fields[i]] = records[1].fields[i];
        }
        ++k;
    }
    for (const auto& s : summaries) {
        EXPECT_EQ(version.out, "quorvel-sim " + s.at("version") + " (commit " + s.at("source_commit") + ", " +
                                   s.at("build_type") + ", " + s.at("compiler") + ")\n");
        EXPECT_FALSE(s.at("source_commit").empty());
        EXPECT_EQ(s.at("manifest_digest").size(), 16u);
        EXPECT_EQ(s.at("load_digest"), "");
        EXPECT_NE(s.at("command_line").find("quorvel-sim run --manifest " + Path("runs.csv") + " --out " + Path("out")),
                  std::string::npos)
            << s.at("command_line");
    }
    EXPECT_EQ(summaries[0].at("manifest_digest"), summaries[1].at("manifest_digest"));
    Write("runs.csv", "run_id,cycles\na,5\nb,5\nc,5\n");
    ASSERT_EQ(Sim({"run", "--manifest", Path("runs.csv"), "--out", Path("other"), "--row", "1"}).status, 0);
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCsv(ReadText(Path("other/a/summary.csv")), records, error));
    const auto at = std::find(records[0].fields.begin(), records[0].fields.end(), "manifest_digest");
    EXPECT_NE(records[1].fields[static_cast<std::size_t>(at - records[0].fields.begin())],
              summaries[0].at("manifest_digest"));
}
