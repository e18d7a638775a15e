// Running manifest rows in this process: a row gives the world and the CSV
// of the single-world form, and a run stopped anywhere and started again
// ends with the bytes of a run that was never stopped.
#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/csv_table.h"
#include "cli/manifest.h"
#include "cli/run_row.h"
#include "sim_process.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"

namespace {

namespace fs = std::filesystem;

// Thrown by a hook to stop a run where a crash would.
struct Stopped {};

// Gives each test a temporary folder of its own and helpers to parse a row, run it and read its
// results. The folder is both the base for relative load paths and the parent of the output
// folders, so a run's files lie in dir/out/run_id. Two calls of Run with the same out and run id
// therefore meet the same files, which is how the tests resume a stopped run.
class RunRowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (fs::temp_directory_path() / "quorvel-row-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The overload with an error code does not throw, so a failed clean-up does not change the
        // test's result.
        std::error_code ignored;
        fs::remove_all(dir, ignored);
    }

    ManifestRow Row(const std::string& text)
    {
        Manifest manifest;
        std::vector<std::string> errors;
        EXPECT_TRUE(ParseManifest(text, "m", dir, manifest, errors)) << (errors.empty() ? "" : errors[0]);
        // The check above does not stop the function, since a fatal assertion cannot be used where
        // a value is returned. An empty row stands in when parsing gave none, so the empty vector
        // is not indexed.
        return manifest.rows.empty() ? ManifestRow{} : manifest.rows[0];
    }

    // Runs the row into out; the first cycle the run stepped (1 unless it
    // carried on from a checkpoint).
    std::int64_t Run(const ManifestRow& row, const std::string& out, std::int64_t checkpointEvery,
                     std::int64_t stopAfter = -1)
    {
        RowRunSettings settings;
        settings.outDir = dir + "/" + out;
        settings.checkpointEvery = checkpointEvery;
        // Stays -1 when the hook is not called at all, which no caller takes for a first cycle.
        std::int64_t first = -1;
        const CycleHook hook = [&](std::int64_t t) {
            // Noted before the stop is tested, so a run that is cut short still reports where it
            // began.
            if (first < 0) {
                first = t;
            }
            // The default of -1 matches no cycle, as the numbers passed in start at 1 or later.
            if (t == stopAfter) {
                throw Stopped{};
            }
        };
        std::string error;
        // Only Stopped is caught, so any other exception still fails the test. When it is thrown
        // the result check is skipped, because a stopped run returns nothing to check.
        try {
            EXPECT_TRUE(RunManifestRow(row, settings, error, hook)) << error;
        } catch (const Stopped&) {
        }
        return first;
    }

    std::string File(const std::string& out, const ManifestRow& row, const char* name)
    {
        return ReadText(dir + "/" + out + "/" + row.runId + "/" + name);
    }

    // What is left in a run's folder.
    std::vector<std::string> FilesIn(const std::string& out, const ManifestRow& row)
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir + "/" + out + "/" + row.runId)) {
            names.push_back(entry.path().filename().string());
        }
        // A directory iterator gives names in no fixed order, so they are sorted to be comparable
        // with a list.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

} // namespace

// The strongest test of a checkpoint: stopped at every kind of moment and
// carried on, the run writes exactly the world and the series of a run that
// was never stopped.
TEST_F(RunRowTest, ResumingFromACheckpointGivesTheUninterruptedBytes)
{
    // The three rows cover replaced members, breeding on contact, and a changed network size with
    // changed settings. In the second, every is 7, which does not divide the checkpoint spacing of
    // 100, so a resume at 101 falls between the multiples 98 and 105.
    const std::vector<std::string> manifests = {
        "run_id,seed,population,cycles,every\nplain,7,30,700,10\n",
        "run_id,seed,population,intercourse,cycles,every,breedingAge\nmating,11,40,1,700,7,5\n",
        "run_id,seed,population,nodes,cycles,every,drag,visualRange\nbrainy,3,20,14,700,25,0.2,0.8\n",
    };
    struct Stop {
        std::int64_t after;
        // One past the last checkpoint reached: a stop at 299 leaves the one of cycle 200 and
        // resumes at 201, while a stop at 50 has none and starts at 1. The pair 100 and 101 also
        // demands that a checkpoint is on disk before the hook sees its cycle.
        std::int64_t resumesAt; // the first cycle of the second run
    };
    // Checkpoints every 100 cycles: before the first, just at one, just after
    // one, just before one, near the end.
    const Stop stops[] = {{50, 1}, {100, 101}, {101, 101}, {299, 201}, {699, 601}};
    for (const std::string& text : manifests) {
        const ManifestRow row = Row(text);
        ASSERT_EQ(Run(row, "whole", 0), 1);
        const std::string world = File("whole", row, kWorldFile);
        const std::string stats = File("whole", row, kStatsFile);
        // Two empty texts would compare equal, so the reference files must hold something first.
        ASSERT_GT(world.size(), 100u);
        ASSERT_GT(stats.size(), 100u);
        for (const Stop& stop : stops) {
            const std::string out = "stopped-" + std::to_string(stop.after);
            ASSERT_EQ(Run(row, out, 100, stop.after), 1);
            // A summary marks a finished run, so a stopped one must not have left any.
            EXPECT_FALSE(fs::exists(dir + "/" + out + "/" + row.runId + "/" + kSummaryFile));
            EXPECT_EQ(Run(row, out, 100), stop.resumesAt) << row.runId << " stopped after " << stop.after;
            EXPECT_EQ(File(out, row, kWorldFile), world) << row.runId << " stopped after " << stop.after;
            EXPECT_EQ(File(out, row, kStatsFile), stats) << row.runId << " stopped after " << stop.after;
            // The checkpoint has to be gone once the run has finished.
            EXPECT_EQ(FilesIn(out, row), (std::vector<std::string>{"stats.csv", "summary.csv", "world.sim"}));
        }
        // Stopped twice, carried on twice.
        ASSERT_EQ(Run(row, "twice", 150, 170), 1);
        // The stop at 170 leaves the checkpoint of cycle 150. This second leg must write its own
        // at 450, or the third would not resume at 451 after the stop at 480.
        ASSERT_EQ(Run(row, "twice", 150, 480), 151);
        EXPECT_EQ(Run(row, "twice", 150), 451);
        EXPECT_EQ(File("twice", row, kWorldFile), world);
        EXPECT_EQ(File("twice", row, kStatsFile), stats);
    }
}

TEST_F(RunRowTest, ACheckpointOfAnotherRowIsNotTaken)
{
    const ManifestRow first = Row("run_id,seed,population,cycles\nr,7,30,400\n");
    const ManifestRow changed = Row("run_id,seed,population,cycles\nr,8,30,400\n");
    // Leaves a checkpoint of cycle 200 under run id r. If the changed row took it, the next run
    // would begin at 201.
    ASSERT_EQ(Run(first, "out", 100, 250), 1);
    // The same run id with another seed starts from the beginning.
    EXPECT_EQ(Run(changed, "out", 100), 1);
    ASSERT_EQ(Run(changed, "whole", 0), 1);
    // The bytes must match a run in a fresh folder, so nothing of the first row's series may
    // remain in the output.
    EXPECT_EQ(File("out", changed, kWorldFile), File("whole", changed, kWorldFile));
    EXPECT_EQ(File("out", changed, kStatsFile), File("whole", changed, kStatsFile));
}

TEST_F(RunRowTest, ARunIsDoneOnlyWithASummaryOfTheRowAsItIsNow)
{
    const ManifestRow row = Row("run_id,seed,cycles\nr,7,30\n");
    const ManifestRow edited = Row("run_id,seed,cycles\nr,7,40\n");
    const std::string out = dir + "/out";
    EXPECT_FALSE(RunIsDone(out, row));
    // Runs with a spacing of 0, and the next call starts at cycle 1 again, so this stop left
    // nothing to resume from.
    ASSERT_EQ(Run(row, "out", 0, 20), 1);
    EXPECT_FALSE(RunIsDone(out, row)) << "a stopped run";
    ASSERT_EQ(Run(row, "out", 0), 1);
    EXPECT_TRUE(RunIsDone(out, row));
    // Same run id and folder, but 40 cycles where the summary tells of 30, so the row has to run
    // again.
    EXPECT_FALSE(RunIsDone(out, edited)) << "the summary of the row before its edit";
    // The temporary stream truncates the file and closes it within this statement, before
    // RunIsDone reads it.
    std::ofstream(out + "/r/summary.csv", std::ios::binary) << "garbage";
    EXPECT_FALSE(RunIsDone(out, row));
}

// A row gives what the single-world form gives for the same options.
TEST_F(RunRowTest, ARowGivesTheSingleWorldFormsFiles)
{
    const char* sim = std::getenv("QUORVEL_SIM");
    ASSERT_NE(sim, nullptr);
    struct {
        std::string manifest;
        std::vector<std::string> args;
    } cases[] = {
        {"run_id,seed,population,cycles,every\na,5,12,300,30\n",
         {"--seed", "5", "--population", "12", "--cycles", "300", "--every", "30"}},
        {"run_id,seed,population,intercourse,nodes,initial_mutation,cycles\nb,6,9,1,11,400,250\n",
         {"--seed", "6", "--population", "9", "--intercourse", "--nodes", "11", "--initial-mutation", "400",
          "--cycles", "250"}},
        {"run_id,cycles,every\nc,120,1\n", {"--cycles", "120", "--every", "1"}},
    };
    // The third case gives no seed or population, so both forms must also agree on their defaults.
    for (const auto& c : cases) {
        const ManifestRow row = Row(c.manifest);
        ASSERT_EQ(Run(row, "rows", 0), 1);
        std::vector<std::string> args = c.args;
        // These two files are the counterparts of the row's world and series. Each pass overwrites
        // them, while the row's own files are kept apart by run id.
        args.insert(args.end(), {"--save", dir + "/single.sim", "--csv", dir + "/single.csv"});
        const SimResult r = RunSimProcess(args, dir);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(File("rows", row, kWorldFile), ReadText(dir + "/single.sim")) << row.runId;
        EXPECT_EQ(File("rows", row, kStatsFile), ReadText(dir + "/single.csv")) << row.runId;
    }
}

TEST_F(RunRowTest, ALoadedRowRunsOnFromTheFileWithItsSettingsReplaced)
{
    const char* sim = std::getenv("QUORVEL_SIM");
    ASSERT_NE(sim, nullptr);
    ASSERT_EQ(RunSimProcess({"--seed", "4", "--cycles", "100", "--save", dir + "/start.sim"}, dir).status, 0);
    // Relative to the manifest's folder.
    const ManifestRow row = Row("run_id,seed,load,cycles\nl,9,start.sim,150\n");
    // The hook counts from the start of this run, so the first cycle is 1 although the loaded
    // world has already lived 100.
    ASSERT_EQ(Run(row, "rows", 0), 1);
    const SimResult r =
        RunSimProcess({"--seed", "9", "--load", dir + "/start.sim", "--cycles", "150", "--save", dir + "/s.sim"}, dir);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(File("rows", row, kWorldFile), ReadText(dir + "/s.sim"));
    const std::string summary = File("rows", row, kSummaryFile);
    // The leading line break ties the match to the start of the row under the header. The load
    // column shows the cell's text, start.sim, and not the joined path.
    EXPECT_NE(summary.find("\nl,9,25,0,8,-1,150,100,start.sim,0.01,1,0.1,"), std::string::npos) << summary;

    // A setting in the row replaces the file's.
    const ManifestRow dragged = Row("run_id,seed,load,cycles,drag\nd,9,start.sim,150,0.3\n");
    ASSERT_EQ(Run(dragged, "rows", 0), 1);
    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(OnOpenDocument(doc, dir + "/rows/d/world.sim", error)) << error;
    EXPECT_EQ(doc.m_glidonParams.drag, 0.3);
    // The world's own counter goes on from the file: 100 cycles before the save and 150 in this
    // run.
    EXPECT_EQ(doc.m_cycle, 250);
}

TEST_F(RunRowTest, TheSummaryHoldsTheParametersTheFiguresAndWhereItRan)
{
    const ManifestRow row = Row("run_id,seed,population,cycles,every,gravity,breedingAge\nsum,3,10,50,25,0.001,20\n");
    ASSERT_EQ(Run(row, "rows", 0), 1);
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCsv(File("rows", row, kSummaryFile), records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    const std::vector<std::string>& names = records[0].fields;
    const std::vector<std::string>& values = records[1].fields;
    // The lookup below uses a position in the names to index the values, so both must be equally
    // long.
    ASSERT_EQ(names.size(), values.size());
    // Finds a value by its column name, so a new or moved column does not break the checks. An
    // unknown name records a failure and gives an empty string.
    const auto value = [&](const std::string& name) {
        for (std::size_t i = 0; i < names.size(); ++i) {
            if (names[i] == name) {
                return values[i];
            }
        }
        ADD_FAILURE() << "no column " << name;
        return std::string();
    };
    EXPECT_EQ(value("run_id"), "sum");
    EXPECT_EQ(value("seed"), "3");
    EXPECT_EQ(value("population"), "10");
    EXPECT_EQ(value("cycles"), "50");
    EXPECT_EQ(value("gravity"), "0.001");
    EXPECT_EQ(value("breedingAge"), "20");
    // The row does not set drag, so the summary must hold the value the run used and not just the
    // cells that were given.
    EXPECT_EQ(value("drag"), "0.1");
    EXPECT_EQ(value("cycle"), "50");
    EXPECT_EQ(value("members"), "10");
    // The final figures are the last row of the series.
    const std::string stats = File("rows", row, kStatsFile);
    // The search starts at size - 2 to step over the closing line break. For "h\n1\n", of size 4,
    // it finds the break at index 1, and the text from index 2 is the last row.
    const std::string lastRow = stats.substr(stats.rfind('\n', stats.size() - 2) + 1);
    std::vector<CsvRecord> last;
    ASSERT_TRUE(ParseCsv(lastRow, last, error));
    // The series is addressed by position here, so a change to the order of its columns must be
    // followed in these two lines.
    EXPECT_EQ(value("homogenesis"), last[0].fields[6]);
    EXPECT_EQ(value("mean_energy"), last[0].fields[3]);
    EXPECT_FALSE(value("version").empty());
    EXPECT_FALSE(value("host").empty());
    // Version, host and time differ between machines, so only their presence and a sensible range
    // are checked.
    EXPECT_GE(std::stod(value("wall_seconds")), 0.0);
    // Only the column names are looked for, since the values depend on whether the test itself
    // runs inside a Slurm job.
    for (const char* slurm : {"slurm_job_id", "slurm_array_job_id", "slurm_array_task_id"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), slurm), names.end()) << slurm;
    }
    // Nothing but the three files is left in the run's folder.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(dir + "/rows/sum")) {
        left.push_back(entry.path().filename().string());
    }
    std::sort(left.begin(), left.end());
    EXPECT_EQ(left, (std::vector<std::string>{"stats.csv", "summary.csv", "world.sim"}));
}
