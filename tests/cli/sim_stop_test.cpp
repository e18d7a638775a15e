// Stop conditions of the runner: --until-extinct and --stop-below end a run
// early, on the very cycle the world first meets them, with the same world as
// a run of exactly that many cycles, and the summary says why it ended.
#include <string>

#include <gtest/gtest.h>

#include "sim_process.h"

namespace {

class SimStopTest : public SimProcessTest {};

// The figure after "name=" in a --stats line.
std::string Figure(const std::string& line, const std::string& name)
{
    const std::size_t at = line.find(" " + name + "=");
    if (at == std::string::npos) {
        return line.rfind(name + "=", 0) == 0 ? line.substr(name.size() + 1, line.find(' ') - name.size() - 1)
                                              : std::string();
    }
    const std::size_t from = at + name.size() + 2;
    return line.substr(from, line.find_first_of(" \n", from) - from);
}

struct StopCase {
    std::vector<std::string> stop; // the condition's options
    const char* ended;
    const char* told;   // what standard error says
};

class SimStopConditionTest : public SimStopTest, public ::testing::WithParamInterface<StopCase> {};

} // namespace

TEST_P(SimStopConditionTest, EndsOnTheFirstCycleThatMeetsIt)
{
    const StopCase& c = GetParam();
    const std::string early = dir + "/early.sim";
    std::vector<std::string> args = {"--seed", "3", "--population", "20", "--intercourse", "--cycles", "100000",
                                     "--stats", "--save", early};
    args.insert(args.end(), c.stop.begin(), c.stop.end());
    const SimResult run = RunSimProcess(args, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Figure(run.out, "ended"), c.ended) << run.out;
    EXPECT_NE(run.err.find(c.told), std::string::npos) << run.err;
    const std::string cycle = Figure(run.out, "cycle");
    ASSERT_FALSE(cycle.empty());
    const long cycles = std::stol(cycle);
    ASSERT_GT(cycles, 0);
    ASSERT_LT(cycles, 100000);

    // A run of exactly that many cycles gives the same world, and one cycle
    // fewer does not yet meet the condition.
    const std::string exact = dir + "/exact.sim";
    const SimResult same = RunSimProcess({"--seed", "3", "--population", "20", "--intercourse", "--cycles", cycle,
                                          "--stats", "--save", exact},
                                         dir);
    ASSERT_EQ(same.status, 0) << same.err;
    EXPECT_EQ(ReadText(exact), ReadText(early));
    EXPECT_EQ(Figure(same.out, "ended"), "") << "no condition, no new figure: " << same.out;
    EXPECT_EQ(run.out.substr(0, run.out.find(" ended=")) + "\n", same.out);
    const SimResult before = RunSimProcess(
        {"--seed", "3", "--population", "20", "--intercourse", "--cycles", std::to_string(cycles - 1), "--stats"}, dir);
    ASSERT_EQ(before.status, 0) << before.err;
    const int living = std::stoi(Figure(before.out, "living"));
    if (std::string(c.ended) == "extinct") {
        EXPECT_GT(living, 0) << before.out;
    } else {
        EXPECT_GE(living, 10) << before.out;
    }
}

INSTANTIATE_TEST_SUITE_P(Conditions, SimStopConditionTest,
                         ::testing::Values(StopCase{{"--until-extinct"}, "extinct", "no member is alive"},
                                           StopCase{{"--stop-below", "10"}, "below", "fewer than 10 members"},
                                           StopCase{{"--stop-below", "10", "--until-extinct"}, "below",
                                                    "fewer than 10 members"}));

TEST_F(SimStopTest, ARunThatMeetsNoConditionEndsWithItsCycles)
{
    const SimResult run = RunSimProcess({"--cycles", "50", "--stats", "--until-extinct"}, dir);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Figure(run.out, "cycle"), "50");
    EXPECT_EQ(Figure(run.out, "ended"), "cycles");
    EXPECT_EQ(run.err, "");
}

TEST_F(SimStopTest, ABadThresholdIsRefused)
{
    for (const char* value : {"0", "-3", "abc", "40000"}) {
        const SimResult run = RunSimProcess({"--stop-below", value}, dir);
        EXPECT_EQ(run.status, 2) << value;
        EXPECT_NE(run.err.find("--stop-below"), std::string::npos) << run.err;
    }
}
