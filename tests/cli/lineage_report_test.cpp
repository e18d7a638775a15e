// quorvel-sim --lineage: one row per birth naming the real parents.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animat/animat.h"
#include "cli/lineage_report.h"
#include "glidon/random.h"
#include "sim_process.h"
#include "base/null_surface.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"
#include "world/world_observer.h"

namespace {

// Checks the lineage table from two sides. In process, a world is run for 6000 cycles with the
// report and a counting observer on it, and the rows read back are replayed in order to rebuild
// each child's generation from its parents. Then the simulator is run twice as a process, with and
// without the option, and both runs must print and save the same. ReadRows turns the text into Row
// values for both tests.
struct Row {
    long long cycle, child, parent1, parent2;
    double generation;
};

std::vector<Row> ReadRows(const std::string& text, std::string& header)
{
    std::istringstream in(text);
    std::getline(in, header);
    std::vector<Row> rows;
    std::string line;
    // Each number is parsed where the last one stopped, with end + 1 stepping over the comma. The
    // last must stop at the end of the line, so an extra field or stray text fails the test. That
    // check is an EXPECT because an ASSERT can't be used in a function that returns a value.
    while (std::getline(in, line)) {
        Row r{};
        char* end = nullptr;
        const char* p = line.c_str();
        r.cycle = std::strtoll(p, &end, 10);
        r.child = std::strtoll(end + 1, &end, 10);
        r.parent1 = std::strtoll(end + 1, &end, 10);
        r.parent2 = std::strtoll(end + 1, &end, 10);
        r.generation = std::strtod(end + 1, &end);
        EXPECT_EQ(*end, '\0') << line;
        rows.push_back(r);
    }
    return rows;
}

// Counts the births the world tells of and, for a world that replaces its
// dead, checks each cycle's births against the members that start it anew
// (age 0 at the end of the cycle), counted without the world's word.
class BirthCounter : public WorldObserver {
public:
    explicit BirthCounter(const CQuorvelDoc& doc) : m_doc(doc) {}
    void OnBirth(const Birth&) override
    {
        births++;
        cycleBirths++;
    }
    // Compares the births told since the last call with the members found at age 0, then clears
    // the per-cycle count; births itself runs on over the whole test.
    void OnCycleDone(std::int32_t) override
    {
        int newborn = 0;
        for (int i = 0; i < m_doc.m_count; ++i) {
            newborn += m_doc.m_animats[i]->m_age == 0 ? 1 : 0;
        }
        // Only the mode with value 0 promises that the two counts agree; in the other mode the
        // births are counted but not compared here.
        if (m_doc.m_intercourse == 0) {
            EXPECT_EQ(newborn, cycleBirths);
        }
        newbornSeen += newborn;
        cycleBirths = 0;
    }
    long long births = 0;
    long long newbornSeen = 0;

private:
    const CQuorvelDoc& m_doc;
    int cycleBirths = 0;
};

class LineageTest : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override
    {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer, and the
        // finished name is copied to dir only once the directory exists.
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-lineage-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        // The overload with an error code keeps a failed removal from throwing out of the
        // teardown.
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
    std::string dir;
};

// Every row's parents are lives that existed before it, and its generation
// is the mean of theirs plus one to the bit: so they are the very parents
// that were bred. The rows count every birth the world had.
TEST_P(LineageTest, RowsNameRealParentsAndCountEveryBirth)
{
    const int intercourse = GetParam();
    const int members = 40;
    CQuorvelDoc doc;
    // The seed and the mode are set before NewWorld, and the report is opened after it, when the
    // 40 founders already exist.
    doc.m_random.state = 7;
    doc.m_intercourse = static_cast<std::int16_t>(intercourse);
    doc.NewWorld(members);
    const std::string path = dir + "/lineage.csv";
    LineageReport report;
    std::string error;
    ASSERT_TRUE(report.Open(path, doc, error)) << error;
    BirthCounter counter(doc);
    doc.AddObserver(&counter);
    NullSurface surface;
    WorldPicture picture(doc);
    doc.m_paused = 0;
    for (int t = 0; t < 6000; ++t) {
        AdvanceAndDraw(picture, surface);
    }
    // The counter is destroyed before the document, as it was declared later, so it is taken off
    // the list while both are alive. The report is closed before its file is read back.
    doc.RemoveObserver(&counter);
    ASSERT_TRUE(report.Close(error)) << error;

    std::string header;
    const std::vector<Row> rows = ReadRows(ReadText(path), header);
    EXPECT_EQ(header, "cycle,child,parent1,parent2,generation");
    ASSERT_GT(rows.size(), 20u) << "too few births to tell anything";
    EXPECT_EQ(static_cast<long long>(rows.size()), counter.births);

    // Generation by life number. The founders are 1 to 40 at generation 1, so the first child must
    // be number 41.
    std::map<long long, double> generation;
    for (int i = 1; i <= members; ++i) {
        generation[i] = 1.0;
    }
    long long next = members + 1;
    long long lastCycle = 0;
    for (const Row& r : rows) {
        // Children are numbered in the order of their rows with no gaps. Several births may share
        // a cycle, so the cycle may repeat but not go back; it counts from 0, hence 5999 is the
        // highest allowed.
        EXPECT_EQ(r.child, next++);
        EXPECT_GE(r.cycle, lastCycle);
        EXPECT_LT(r.cycle, 6000);
        lastCycle = r.cycle;
        // Looked up with count first, since the [] below would quietly insert an unknown parent
        // with generation 0.
        ASSERT_TRUE(generation.count(r.parent1)) << "parent " << r.parent1 << " of " << r.child;
        ASSERT_TRUE(generation.count(r.parent2)) << "parent " << r.parent2 << " of " << r.child;
        EXPECT_NE(r.parent1, r.parent2);
        // Two founders give (1 + 1) * 0.5 + 1 = 2; a founder and that child give (2 + 1) * 0.5 + 1
        // = 2.5. The comparison is exact, so the file must carry the full double.
        const double expected = (generation[r.parent2] + generation[r.parent1]) * 0.5 + 1.0;
        EXPECT_EQ(r.generation, expected) << "child " << r.child;
        // Entered only after the row is checked, so a row can't name its own child or a later one
        // as a parent.
        generation[r.child] = r.generation;
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, LineageTest, ::testing::Values(0, 1),
                         [](const ::testing::TestParamInfo<int>& info) {
                             return info.param == 0 ? std::string("Replacement") : std::string("Mating");
                         });

// The runner's option writes the same rows and leaves the world's bits alone.
TEST_F(LineageTest, TheRunnerWritesTheRowsWithoutChangingTheWorld)
{
    ASSERT_NE(std::getenv("QUORVEL_SIM"), nullptr);
    const std::string lineage = dir + "/runner.csv";
    const SimResult with = RunSimProcess({"--seed", "3", "--cycles", "800", "--lineage", lineage, "--save",
                                          dir + "/with.sim", "--stats"},
                                         dir);
    ASSERT_EQ(with.status, 0) << with.err;
    const SimResult without =
        RunSimProcess({"--seed", "3", "--cycles", "800", "--save", dir + "/without.sim", "--stats"}, dir);
    ASSERT_EQ(without.status, 0) << without.err;
    // The runs differ only in --lineage and the name of the saved file, so any difference in the
    // statistics or the saved bytes would come from the report.
    EXPECT_EQ(with.out, without.out);
    EXPECT_EQ(ReadText(dir + "/with.sim"), ReadText(dir + "/without.sim"));
    std::string header;
    const std::vector<Row> rows = ReadRows(ReadText(lineage), header);
    EXPECT_EQ(header, "cycle,child,parent1,parent2,generation");
    EXPECT_FALSE(rows.empty());

    // A report that can't be opened ends the run with status 3 and a message that names the file.
    const SimResult bad = RunSimProcess({"--cycles", "1", "--lineage", dir + "/no/such/dir/l.csv"}, dir);
    EXPECT_EQ(bad.status, 3);
    EXPECT_NE(bad.err.find("l.csv"), std::string::npos);
}

} // namespace
