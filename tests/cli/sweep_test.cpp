// The sweep generator: axes expand as written, replicates get their seeds
// from the base seed, and what it writes is a manifest that run accepts.
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/manifest.h"
#include "cli/sweep_command.h"
#include "sim_process.h"

namespace {

// One axis argument with the name and values ExpandAxis must make of it. Values are compared as
// text, so a case also pins how a number is written: 1e-5 must come out as 1e-05.
struct AxisCase {
    std::string axis;
    std::string name;
    std::vector<std::string> values;
};

class AxisTest : public ::testing::TestWithParam<AxisCase> {};

} // namespace

TEST_P(AxisTest, ExpandsAsWritten)
{
    const AxisCase& c = GetParam();
    std::string name;
    std::vector<std::string> values;
    std::string error;
    ASSERT_TRUE(ExpandAxis(c.axis, name, values, error)) << error;
    EXPECT_EQ(name, c.name);
    EXPECT_EQ(values, c.values);
}

// A range is start:stop:step and includes the stop when a step lands on it: 20:100:20 ends at 100,
// but 20:90:20 ends at 80 because 100 is past 90. The range 0.1:0.3:0.1 must still reach 0.3,
// although 0.1 + 2 * 0.1 in doubles is slightly above 0.3. A negative step counts down.
INSTANTIATE_TEST_SUITE_P(
    Table, AxisTest,
    ::testing::Values(AxisCase{"drag=0.1,0.2,0.5", "drag", {"0.1", "0.2", "0.5"}},
                      AxisCase{"population=10", "population", {"10"}},
                      AxisCase{"drag=0.1:0.3:0.1", "drag", {"0.1", "0.2", "0.3"}},
                      AxisCase{"turn=0.1:0.7:0.3", "turn", {"0.1", "0.4", "0.7"}},
                      AxisCase{"drag=0:1:0.25", "drag", {"0", "0.25", "0.5", "0.75", "1"}},
                      AxisCase{"population=20:100:20", "population", {"20", "40", "60", "80", "100"}},
                      AxisCase{"population=20:90:20", "population", {"20", "40", "60", "80"}},
                      AxisCase{"nodes=12:8:-2", "nodes", {"12", "10", "8"}},
                      AxisCase{"brainDrain=1e-5:3e-5:1e-5", "brainDrain", {"1e-05", "2e-05", "3e-05"}}));

TEST(SweepAxisTest, MalformedAxesAreRefused)
{
    // In order: no equals sign, no name, an empty list item, a range without a step, a step of
    // zero, a step leading away from the stop, parts that are not numbers, and a fourth part.
    for (const std::string axis : {"drag", "=1,2", "drag=1,,2", "drag=0:1", "drag=0:1:0", "drag=1:0:0.5",
                                   "drag=a:b:c", "drag=0:1:2:3"}) {
        std::string name;
        std::vector<std::string> values;
        std::string error;
        EXPECT_FALSE(ExpandAxis(axis, name, values, error)) << axis;
        EXPECT_FALSE(error.empty()) << axis;
    }
}

TEST(SweepSeedTest, ReplicateSeedsAreFixedAndFarApart)
{
    // Fixed values: a manifest made today is made the same tomorrow.
    EXPECT_EQ(ReplicateSeed(1, 0), 2743206200u);
    EXPECT_EQ(ReplicateSeed(1, 1), 4250506607u);
    std::set<std::uint32_t> seen;
    // All 800 seeds go into one set, so a seed shared by two bases fails as well as one repeated
    // within a base. The neighbouring bases would catch a plain base + k, where base 0 with k 1
    // and base 1 with k 0 both give 1.
    for (std::uint32_t base : {0u, 1u, 2u, 4294967295u}) {
        for (std::uint32_t k = 0; k < 200; ++k) {
            EXPECT_TRUE(seen.insert(ReplicateSeed(base, k)).second) << base << " " << k;
        }
    }
}

namespace {

class SweepCommandTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("QUORVEL_SIM"), nullptr);
        // mkdtemp replaces the six X characters in the string it is given, so dir is taken from
        // pattern only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-sweep-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // With an error_code a failed removal is reported there instead of thrown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
};

} // namespace

TEST_F(SweepCommandTest, TheGridTimesTheReplicatesInOrder)
{
    const SimResult r = RunSimProcess(
        {"sweep", "--replicates", "2", "--seed", "7", "drag=0.1,0.2", "population=10:30:10", "cycles=50"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string a = std::to_string(ReplicateSeed(7, 0));
    const std::string b = std::to_string(ReplicateSeed(7, 1));
    // Two drags, three populations and one cycles value with two replicates make 2 * 3 * 1 * 2 =
    // 12 rows. Population changes faster than drag, and the replicates run inside each grid point.
    // The seed depends on the replicate alone, so a and b come back at every point.
    EXPECT_EQ(r.out, "run_id,seed,drag,population,cycles\n"
                     "r0001," + a + ",0.1,10,50\n"
                     "r0002," + b + ",0.1,10,50\n"
                     "r0003," + a + ",0.1,20,50\n"
                     "r0004," + b + ",0.1,20,50\n"
                     "r0005," + a + ",0.1,30,50\n"
                     "r0006," + b + ",0.1,30,50\n"
                     "r0007," + a + ",0.2,10,50\n"
                     "r0008," + b + ",0.2,10,50\n"
                     "r0009," + a + ",0.2,20,50\n"
                     "r0010," + b + ",0.2,20,50\n"
                     "r0011," + a + ",0.2,30,50\n"
                     "r0012," + b + ",0.2,30,50\n");
    // The same command gives the same manifest.
    EXPECT_EQ(RunSimProcess({"sweep", "--replicates", "2", "--seed", "7", "drag=0.1,0.2", "population=10:30:10",
                             "cycles=50"},
                            dir)
                  .out,
              r.out);
    Manifest manifest;
    std::vector<std::string> errors;
    EXPECT_TRUE(ParseManifest(r.out, "sweep", "", manifest, errors));
}

// --seed reads its value as the single-world --seed does, sign and all.
TEST_F(SweepCommandTest, TheBaseSeedIsReadAsTheSingleWorldSeed)
{
    const SimResult plus = RunSimProcess({"sweep", "--seed", "+5", "cycles=1"}, dir);
    ASSERT_EQ(plus.status, 0) << plus.err;
    EXPECT_EQ(plus.out, RunSimProcess({"sweep", "--seed", "5", "cycles=1"}, dir).out);
}

TEST_F(SweepCommandTest, ASeedAxisReplacesTheDerivedSeeds)
{
    const SimResult r = RunSimProcess({"sweep", "--prefix", "s", "seed=1:3:1"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    // Each row's seed is the axis value itself, not one from ReplicateSeed.
    EXPECT_EQ(r.out, "run_id,seed\ns0001,1\ns0002,2\ns0003,3\n");
}

TEST_F(SweepCommandTest, AnInvalidSweepWritesNothing)
{
    const std::string out = dir + "/runs.csv";
    struct {
        std::vector<std::string> args;
        const char* mentions;
    } cases[] = {
        {{"sweep", "--output", out, "drag=0.5:1.5:0.5"}, "column drag: Please enter a number between 0 and 1."},
        {{"sweep", "--output", out, "dragg=0.5"}, "'dragg' is not a setting a sweep can vary"},
        {{"sweep", "--output", out, "run_id=a,b"}, "'run_id' is not a setting"},
        {{"sweep", "--output", out, "drag=0.1", "drag=0.2"}, "drag is given twice"},
        {{"sweep", "--output", out, "--replicates", "3", "seed=1,2"}, "not both"},
        {{"sweep", "--output", out, "--replicates", "0"}, "--replicates needs a whole number"},
        {{"sweep", "--output", out, "--prefix", "../", "drag=0.1"}, "does not make valid run ids"},
        {{"sweep", "--output", out, "--seed", "1", "--seed", "2", "drag=0.1"}, "--seed is given twice"},
        {{"sweep", "--output", out, "--output", out, "drag=0.1"}, "--output is given twice"},
        {{"sweep", "--output", out, "--seed", "4294967296", "drag=0.1"}, "--seed must be between 0 and 4294967295"},
    };
    for (const auto& c : cases) {
        const SimResult r = RunSimProcess(c.args, dir);
        EXPECT_EQ(r.status, 2) << c.mentions;
        EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
        // The cases share one output path, so the file must still be absent after each of them.
        EXPECT_FALSE(std::filesystem::exists(out)) << c.mentions;
    }
    // A valid sweep to the same path does write the file, so the path was not what kept it from
    // appearing above. The row also shows the defaults: one replicate and a base seed of 1.
    const SimResult r = RunSimProcess({"sweep", "--output", out, "drag=0.5"}, dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(ReadText(out), "run_id,seed,drag\nr0001," + std::to_string(ReplicateSeed(1, 0)) + ",0.5\n");
}
