// Scheduled changes of settings: quorvel-sim --at and the manifest's
// schedule cell. A run with a change is, byte for byte, the run stopped at
// that cycle, saved, opened again and continued with the setting changed.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/manifest.h"
#include "cli/run_row.h"
#include "cli/sweep_command.h"
#include "cli/sim_world.h"
#include "glidon/random.h"
#include "io/document_files.h"
#include "sim_process.h"
#include "world/quorvel_doc.h"
#include "world/world_stats.h"

namespace {

class ScheduleTest : public SimProcessTest {
protected:
    // The run done by hand: from the seed, cycles up to each stop, the world
    // saved and opened again as a fresh program opens it, the setting
    // changed as a loaded row's cell changes it, the generator put back, and
    // on. Returns the CSV the runner would write (every K cycles).
    struct Stop {
        std::int64_t cycle;
        std::function<void(WorldSettings&, CQuorvelDoc&)> change;
    };
    std::string StopChangeContinue(std::uint32_t seed, int population, bool intercourse, std::int64_t cycles,
                                   std::int64_t every, const std::vector<Stop>& stops, const std::string& saveAs)
    {
        SimOptions options;
        options.seed = seed;
        options.population = static_cast<std::int16_t>(population);
        options.intercourse = intercourse;
        auto doc = std::make_unique<CQuorvelDoc>();
        std::string error;
        EXPECT_TRUE(PrepareWorld(*doc, options, WorldSettings{}, error)) << error;
        std::string csv = std::string(kCsvHeader) + "\n";
        std::int64_t t = 0;
        const auto runTo = [&](std::int64_t end) {
            StartWorld(*doc);
            for (; t < end; ) {
                AdvanceWorld(*doc);
                ++t;
                if (t % every == 0) {
                    csv += CsvRow(ComputeStats(*doc)) + "\n";
                }
            }
        };
        for (const Stop& stop : stops) {
            runTo(stop.cycle);
            EXPECT_TRUE(OnSaveDocument(*doc, Path("stopped.sim"), error)) << error;
            const std::uint32_t state = doc->m_random.state;
            doc = std::make_unique<CQuorvelDoc>();
            SimOptions load;
            load.load = true;
            load.loadPath = Path("stopped.sim");
            WorldSettings settings;
            CQuorvelDoc unused;
            stop.change(settings, unused);
            EXPECT_TRUE(PrepareWorld(*doc, load, settings, error)) << error;
            stop.change(settings, *doc);
            doc->m_random.state = state;
        }
        runTo(cycles);
        EXPECT_TRUE(OnSaveDocument(*doc, saveAs, error)) << error;
        return csv;
    }
};

} // namespace

TEST_F(ScheduleTest, AChangeAtACycleIsTheRunStoppedChangedAndContinued)
{
    const auto cell = [](std::function<void(WorldSettings&)> set) {
        return [set](WorldSettings& s, CQuorvelDoc&) { set(s); };
    };
    const struct {
        std::vector<std::string> args; // beside --seed 5 --population 30 --cycles 900
        bool intercourse;
        std::vector<Stop> stops;
    } cases[] = {
        {{"--at", "300", "drag=0.2"}, false, {{300, cell([](WorldSettings& s) { s.Set("drag", 0.2); })}}},
        {{"--at", "450", "visualRange=2"}, false, {{450, cell([](WorldSettings& s) { s.Set("visualRange", 2.0); })}}},
        {{"--at", "200", "breedingAge=4"}, true, {{200, cell([](WorldSettings& s) { s.Set("breedingAge", 4); })}}},
        {{"--at", "1", "radius=0.05"}, false, {{1, cell([](WorldSettings& s) { s.Set("radius", 0.05); })}}},
        {{"--at", "400", "intercourse=1"}, false,
         {{400, [](WorldSettings&, CQuorvelDoc& d) { d.m_intercourse = 1; }}}},
        // Two changes, given out of order, each at its own stop.
        {{"--at", "600", "thrust=0.003", "--at", "250", "brainDrain=0.0002"}, false,
         {{250, cell([](WorldSettings& s) { s.Set("brainDrain", 0.0002); })},
          {600, cell([](WorldSettings& s) { s.Set("thrust", 0.003); })}}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--seed", "5", "--population", "30", "--cycles", "900", "--save",
                                         Path("at.sim"), "--csv", Path("at.csv"), "--every", "10"};
        if (c.intercourse) {
            args.push_back("--intercourse");
        }
        args.insert(args.end(), c.args.begin(), c.args.end());
        const SimResult r = Sim(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const std::string csv = StopChangeContinue(5, 30, c.intercourse, 900, 10, c.stops, Path("hand.sim"));
        EXPECT_TRUE(ReadText(Path("at.sim")) == ReadText(Path("hand.sim"))) << c.args[2];
        EXPECT_EQ(ReadText(Path("at.csv")), csv) << c.args[2];
        // And the change made a difference.
        ASSERT_EQ(Sim({"--seed", "5", "--population", "30", "--cycles", "900", "--save", Path("plain.sim"),
                       c.intercourse ? "--intercourse" : "--stats"})
                      .status,
                  0);
        EXPECT_FALSE(ReadText(Path("plain.sim")) == ReadText(Path("at.sim"))) << c.args[2];
    }
}

TEST_F(ScheduleTest, WhenAChangeIsMade)
{
    const auto dragAfter = [&](std::vector<std::string> args) {
        args.push_back("--save");
        args.push_back(Path("w.sim"));
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 0) << r.err;
        CQuorvelDoc doc;
        std::string error;
        EXPECT_TRUE(OnOpenDocument(doc, Path("w.sim"), error)) << error;
        return doc.m_glidonParams.drag;
    };
    // Changes at one cycle are made in the order given.
    EXPECT_EQ(dragAfter({"--cycles", "20", "--at", "10", "drag=0.3", "--at", "10", "drag=0.2"}), 0.2);
    // One due after the last cycle is made before the world is saved; one
    // later than that is not made.
    EXPECT_EQ(dragAfter({"--cycles", "20", "--at", "20", "drag=0.3"}), 0.3);
    EXPECT_EQ(dragAfter({"--cycles", "20", "--at", "21", "drag=0.3"}), 0.1);
    // A loaded world counts on from its own cycle: a change it has passed is
    // made before its first cycle.
    ASSERT_EQ(Sim({"--cycles", "150", "--save", Path("start.sim")}).status, 0);
    EXPECT_EQ(dragAfter({"--load", Path("start.sim"), "--cycles", "10", "--at", "50", "drag=0.3"}), 0.3);
    EXPECT_EQ(dragAfter({"--load", Path("start.sim"), "--cycles", "10", "--at", "165", "drag=0.3"}), 0.1);
}

TEST_F(ScheduleTest, ABadChangeIsRefusedBeforeAnythingRuns)
{
    const struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--at", "10"}, "--at 10 needs a value"},
        {{"--at"}, "--at needs a value"},
        {{"--at", "x", "drag=0.1"}, "the cycle must be an integer between 0 and 2147483647, not 'x'"},
        {{"--at", "-1", "drag=0.1"}, "the cycle must be an integer"},
        {{"--at", "10", "drag"}, "needs NAME=VALUE, not 'drag'"},
        {{"--at", "10", "dragg=0.1"}, "'dragg' is not a setting a run can change (radius, impact, drag,"},
        {{"--at", "10", "nodeCount=12"}, "'nodeCount' is not a setting a run can change"},
        {{"--at", "10", "drag=2"}, "--at 10 drag=2: drag: Please enter a number between 0 and 1. (not '2')"},
        {{"--at", "10", "drag="}, "drag: Please enter a number."},
        {{"--at", "10", "breedingAge=1.5"}, "breedingAge: Please enter an integer"},
        {{"--at", "10", "visualRange=11"}, "Please enter a number between 0 and 10."},
        {{"--at", "10", "initialMutation=-2"}, "Please enter an integer between -1 and 65535."},
        {{"--at", "10", "intercourse=2"}, "intercourse: must be 0 or 1, not '2'"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        args.insert(args.begin(), {"--save", Path("w.sim")});
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_FALSE(std::filesystem::exists(Path("w.sim")));
    }
}

TEST_F(ScheduleTest, TheManifestsScheduleCellIsCheckedNamedAndSummedUp)
{
    Manifest manifest;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseManifest("run_id,cycles,schedule\n"
                               "a,100,50:drag=0.2;80:visualRange=30\n"
                               "b,100,50:drag=0.2;;\n"
                               "c,100,50-drag=0.2\n",
                               "m.csv", dir, manifest, errors));
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_EQ(errors[0], "m.csv: row 1 (line 2), column schedule: entry 2 '80:visualRange=30': visualRange: Please "
                         "enter a number between 0 and 10. (not '30')");
    EXPECT_EQ(errors[1], "m.csv: row 2 (line 3), column schedule: entry 2 '': needs CYCLE:NAME=VALUE");
    EXPECT_EQ(errors[2], "m.csv: row 3 (line 4), column schedule: entry 1 '50-drag=0.2': needs CYCLE:NAME=VALUE");

    ASSERT_TRUE(ParseManifest("run_id,seed,cycles,every,schedule\nr,3,120,40,90:thrust=.004;30:drag=0.20\n", "m.csv",
                              dir, manifest, errors))
        << errors[0];
    const ManifestRow row = manifest.rows[0];
    RowRunSettings settings;
    settings.outDir = Path("out");
    std::string error;
    ASSERT_TRUE(RunManifestRow(row, settings, error)) << error;
    // The summary ends with the later columns, the schedule in order of
    // cycle and with each value as read, and holds the settings at the end.
    const std::string summary = ReadText(Path("out/r/summary.csv"));
    const std::string header = summary.substr(0, summary.find('\n'));
    EXPECT_NE(header.find(",slurm_array_task_id,schedule,phylogeny,distinct_genomes,mean_hamming,load_digest,"),
              std::string::npos)
        << header;
    EXPECT_TRUE(header.starts_with("run_id,seed,population,intercourse,nodes,initial_mutation,cycles,every,load,"
                                   "radius,impact,drag,batteryDrain,gravity,thrustDrain,thrust,turnDrain,turn,"
                                   "visualRange,breedingAge,brainDrain,cycle,members,living,mean_energy,"
                                   "mean_generation,max_generation,homogenesis,non_finite,row_digest,"))
        << header;
    EXPECT_NE(summary.find(",30:drag=0.2;90:thrust=0.004,0,25,"), std::string::npos) << summary;
    EXPECT_NE(summary.find(",0.01,1,0.2,"), std::string::npos) << summary; // radius, impact, drag at the end
    // The single-world form gives the same series.
    ASSERT_EQ(Sim({"--seed", "3", "--cycles", "120", "--csv", Path("single.csv"), "--every", "40", "--at", "90",
                   "thrust=.004", "--at", "30", "drag=0.20"})
                  .status,
              0);
    EXPECT_EQ(ReadText(Path("out/r/stats.csv")), ReadText(Path("single.csv")));
    // The schedule is part of the row: edited, the run is not done.
    ASSERT_TRUE(RunIsDone(settings.outDir, row));
    ASSERT_TRUE(ParseManifest("run_id,seed,cycles,every,schedule\nr,3,120,40,90:thrust=.004;31:drag=0.20\n", "m.csv",
                              dir, manifest, errors));
    EXPECT_FALSE(RunIsDone(settings.outDir, manifest.rows[0]));
}

TEST_F(ScheduleTest, ASweepTakesSchedulesAsAList)
{
    std::string name;
    std::vector<std::string> values;
    std::string error;
    ASSERT_TRUE(ExpandAxis("schedule=5000:drag=0.1,5000:drag=0.3;6000:turn=0.1", name, values, error)) << error;
    EXPECT_EQ(name, "schedule");
    EXPECT_EQ(values, (std::vector<std::string>{"5000:drag=0.1", "5000:drag=0.3;6000:turn=0.1"}));
    ASSERT_TRUE(ExpandAxis("drag=0.1:0.3:0.1", name, values, error)) << error;
    EXPECT_EQ(values.size(), 3u);
}
