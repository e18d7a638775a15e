// A single-world run stopped by a signal finishes its files at the cycle it
// stopped at, and one killed outright leaves the old files whole.
#include <csignal>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "sim_process.h"

namespace {

class SimInterruptTest : public SimProcessTest {
protected:
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);) {
            lines.push_back(line);
        }
        return lines;
    }

    std::vector<std::string> Files()
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            const std::string name = entry.path().filename().string();
            if (!name.starts_with("stdout") && !name.starts_with("stderr")) {
                names.push_back(name);
            }
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    // A run far too long to end by itself, with every report.
    std::vector<std::string> LongRun()
    {
        return {"--seed", "7", "--cycles", "100000000", "--csv", Path("a.csv"), "--every", "3", "--lineage",
                Path("l.csv"), "--save", Path("w.sim"), "--stats", "--threads", "2"};
    }
};

// The files of a run stopped by SIGINT, SIGTERM or SIGHUP are those of a run
// of as many cycles that was never stopped.
TEST_F(SimInterruptTest, AStopSignalEndsTheRunAtTheEndOfACycle)
{
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t pid = StartSimProcess(LongRun(), dir);
        ASSERT_GT(pid, 0);
        usleep(400000);
        kill(pid, signal);
        const SimResult r = WaitSimProcess(pid, dir);
        EXPECT_EQ(r.status, 128 + signal) << r.err;
        ASSERT_EQ(r.out.rfind("cycle=", 0), 0u) << signal << ": " << r.out;
        const std::string cycles = r.out.substr(6, r.out.find(' ') - 6);

        const SimResult whole = Sim({"--seed", "7", "--cycles", cycles, "--csv", Path("b.csv"), "--every", "3",
                                     "--lineage", Path("m.csv"), "--save", Path("v.sim"), "--stats"});
        ASSERT_EQ(whole.status, 0) << whole.err;
        EXPECT_EQ(r.out, whole.out) << signal;
        EXPECT_EQ(ReadText(Path("a.csv")), ReadText(Path("b.csv"))) << signal;
        EXPECT_EQ(ReadText(Path("l.csv")), ReadText(Path("m.csv"))) << signal;
        EXPECT_EQ(ReadText(Path("w.sim")), ReadText(Path("v.sim"))) << signal;
        EXPECT_EQ(Files(), (std::vector<std::string>{"a.csv", "b.csv", "l.csv", "m.csv", "v.sim", "w.sim"}));
    }
}

// Killed outright, a run leaves the reports of the run before it whole: the
// new ones replace them only once they are complete.
TEST_F(SimInterruptTest, AKilledRunLeavesTheOldReportsWhole)
{
    ASSERT_EQ(Sim({"--cycles", "500", "--csv", Path("a.csv"), "--every", "1", "--lineage", Path("l.csv"), "--save",
                   Path("w.sim")})
                  .status,
              0);
    const std::string csv = ReadText(Path("a.csv"));
    const std::string lineage = ReadText(Path("l.csv"));
    const std::string world = ReadText(Path("w.sim"));
    ASSERT_EQ(Lines(csv).size(), 501u);
    for (const int delay : {0, 2000, 50000, 300000}) {
        const pid_t pid = StartSimProcess(LongRun(), dir);
        ASSERT_GT(pid, 0);
        usleep(static_cast<useconds_t>(delay));
        kill(pid, SIGKILL);
        WaitSimProcess(pid, dir);
        EXPECT_EQ(ReadText(Path("a.csv")), csv) << delay;
        EXPECT_EQ(ReadText(Path("l.csv")), lineage) << delay;
        EXPECT_EQ(ReadText(Path("w.sim")), world) << delay;
        EXPECT_EQ(Files(), (std::vector<std::string>{"a.csv", "l.csv", "w.sim"})) << delay;
    }
}

// Reports go to standard output, pipes and devices as well as to files.
TEST_F(SimInterruptTest, ReportsReachStandardOutputPipesAndDevices)
{
    ASSERT_EQ(Sim({"--cycles", "20", "--csv", Path("a.csv"), "--every", "5", "--save", Path("w.sim")}).status, 0);
    const SimResult dash = Sim({"--cycles", "20", "--csv", "-", "--every", "5"});
    ASSERT_EQ(dash.status, 0) << dash.err;
    EXPECT_EQ(dash.out, ReadText(Path("a.csv")));
    EXPECT_FALSE(std::filesystem::exists(Path("-")));
    const SimResult device = Sim({"--cycles", "20", "--save", "/dev/stdout"});
    ASSERT_EQ(device.status, 0) << device.err;
    EXPECT_EQ(device.out, ReadText(Path("w.sim")));
    const SimResult world = Sim({"--cycles", "20", "--save", "-"});
    ASSERT_EQ(world.status, 0) << world.err;
    EXPECT_EQ(world.out, ReadText(Path("w.sim")));
    const std::string command = std::string("'") + std::getenv("QUORVEL_SIM") +
                                "' --cycles 20 --every 5 --csv >(cat > '" + Path("piped.csv") + "'); sleep 0.2";
    ASSERT_EQ(std::system(("bash -c \"" + command + "\"").c_str()), 0);
    EXPECT_EQ(ReadText(Path("piped.csv")), ReadText(Path("a.csv")));
}

// Outputs that would overwrite each other or the loaded world, and options
// given twice, are refused before anything is written.
TEST_F(SimInterruptTest, ClashingOptionsAreRefusedNamingBoth)
{
    ASSERT_EQ(Sim({"--save", Path("w.sim")}).status, 0);
    const std::string world = ReadText(Path("w.sim"));
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--load", Path("w.sim"), "--csv", Path("w.sim")}, "--csv " + Path("w.sim") + " names the file that --load reads"},
        {{"--load", Path("w.sim"), "--save", dir + "/./w.sim"}, "names the file that --load reads"},
        {{"--csv", Path("x"), "--lineage", Path("x")}, "--csv and --lineage name the same file"},
        {{"--save", Path("x"), "--csv", dir + "/../" + std::filesystem::path(dir).filename().string() + "/x"},
         "--save and --csv name the same file"},
        {{"--csv", "-", "--stats"}, "--csv and --stats both write to standard output"},
        {{"--csv", "-", "--lineage", "-"}, "--csv and --lineage both write to standard output"},
        {{"--cycles", "5", "--cycles", "6"}, "--cycles is given twice"},
        {{"--save", Path("a"), "--save", Path("b")}, "--save is given twice"},
        {{"--cycles", "99999999999999999999"}, "--cycles must be at most 9223372036854775807"},
    };
    for (const auto& c : cases) {
        const SimResult r = Sim(c.args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(Files(), std::vector<std::string>{"w.sim"}) << c.message;
        EXPECT_EQ(ReadText(Path("w.sim")), world);
    }
}

} // namespace
