// The runner's reports and outputs around the run: nothing of a run is lost
// to a report that fails, outputs are checked before the first cycle, and
// values that are not finite are told of.
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include <sys/stat.h>

#include <gtest/gtest.h>

#include "world/world_stats.h"
#include "glidon/random.h"
#include "sim_process.h"
#include "base/null_surface.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

class SimReportsTest : public SimProcessTest {};

bool HaveDevFull()
{
    struct stat info {};
    return stat("/dev/full", &info) == 0 && S_ISCHR(info.st_mode);
}

// Writes a double into a saved file at the byte offset.
void PatchDouble(const std::string& path, std::size_t offset, double value)
{
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    unsigned char bytes[8];
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    for (int i = 0; i < 8; i++) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
    file.seekp(static_cast<std::streamoff>(offset));
    file.write(reinterpret_cast<const char*>(bytes), 8);
}

// Offsets in a file of default animats.
constexpr std::size_t kDrag = 30;
constexpr std::size_t kMember = 104;
constexpr std::size_t kRecord = 172;
constexpr std::size_t kX = 0;
constexpr std::size_t kVy = 24;
constexpr std::size_t kEnergy = 40;
constexpr std::size_t kGeneration = 52;

} // namespace

// The CSV cannot be written; the run is still saved and summed up, exactly
// as without the CSV, and the exit status tells of the failure.
TEST_F(SimReportsTest, AFailedCsvKeepsTheRun)
{
    if (!HaveDevFull()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const SimResult r =
        Sim({"--seed", "4", "--cycles", "5000", "--csv", "/dev/full", "--every", "1", "--save", Path("out.sim"),
             "--stats"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(std::string("/dev/full: ") + std::strerror(ENOSPC)), std::string::npos) << r.err;
    const SimResult plain = Sim({"--seed", "4", "--cycles", "5000", "--save", Path("plain.sim"), "--stats"});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(r.out, plain.out);
    ASSERT_TRUE(std::filesystem::exists(Path("out.sim")));
    EXPECT_EQ(ReadText(Path("out.sim")), ReadText(Path("plain.sim")));
}

// A save that fails at the end is reported, the stats still printed.
TEST_F(SimReportsTest, AFailedSaveStillPrintsTheStats)
{
    if (!HaveDevFull()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const SimResult r = Sim({"--cycles", "10", "--save", "/dev/full", "--stats"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(std::string("/dev/full: ") + std::strerror(ENOSPC)), std::string::npos) << r.err;
    EXPECT_EQ(r.out.rfind("cycle=10 members=25 ", 0), 0u) << r.out;
}

// Outputs that can never be written are refused before the first cycle:
// the CSV, which the run would write from its first cycle, is not even made.
TEST_F(SimReportsTest, AnOutputThatCannotBeCreatedIsRefusedBeforeTheRun)
{
    std::filesystem::create_directory(Path("folder"));
    const std::string tooLong(300, 'n');
    const struct {
        std::vector<std::string> args;
        std::string named;
        int error;
    } cases[] = {
        {{"--save", Path("missing-folder/x.sim"), "--csv", Path("rows.csv")}, Path("missing-folder/x.sim"), ENOENT},
        {{"--save", Path("folder"), "--csv", Path("rows.csv")}, Path("folder"), EISDIR},
        {{"--save", Path(tooLong), "--csv", Path("rows.csv")}, Path(tooLong), ENAMETOOLONG},
        {{"--csv", Path("missing-folder/rows.csv"), "--save", Path("w.sim")}, Path("missing-folder/rows.csv"),
         ENOENT},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--cycles", "50", "--every", "1", "--stats"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 3) << c.named;
        EXPECT_NE(r.err.find(c.named + ": " + std::strerror(c.error)), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << c.named;
        EXPECT_FALSE(std::filesystem::exists(Path("rows.csv"))) << c.named;
        EXPECT_FALSE(std::filesystem::exists(Path("w.sim"))) << c.named;
    }
}

TEST_F(SimReportsTest, AFolderToSaveToIsADirectory)
{
    std::filesystem::create_directory(Path("folder"));
    for (const std::string& path : {Path("folder") + "/", std::string("."), std::string("/")}) {
        const SimResult r = Sim({"--save", path});
        EXPECT_EQ(r.status, 3) << path;
        EXPECT_NE(r.err.find(path + ": " + std::strerror(EISDIR)), std::string::npos) << r.err;
    }
}

TEST_F(SimReportsTest, HelpThatCannotBeWrittenGivesStatus3)
{
    if (!HaveDevFull()) {
        GTEST_SKIP() << "no /dev/full here";
    }
    const std::string command =
        std::string("'") + std::getenv("QUORVEL_SIM") + "' --help > /dev/full 2> '" + Path("err.txt") + "'";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(ReadText(Path("err.txt")).find(std::strerror(ENOSPC)), std::string::npos);
}

// A file with values that are not finite loads and runs as before; the
// runner says how many of which kind there are, and the stats count them.
TEST_F(SimReportsTest, ValuesThatAreNotFiniteAreReported)
{
    ASSERT_EQ(Sim({"--population", "3", "--cycles", "20", "--save", Path("w.sim")}).status, 0);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    PatchDouble(Path("w.sim"), kDrag, nan);
    PatchDouble(Path("w.sim"), kMember + 0 * kRecord + kX, nan);
    PatchDouble(Path("w.sim"), kMember + 1 * kRecord + kVy, -inf);
    PatchDouble(Path("w.sim"), kMember + 1 * kRecord + kEnergy, inf);
    PatchDouble(Path("w.sim"), kMember + 2 * kRecord + kGeneration, nan);

    const SimResult r = Sim({"--load", Path("w.sim"), "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "quorvel-sim: warning: " + Path("w.sim") +
                         ": 5 values are not finite (1 setting, 1 position, 1 velocity, 1 energy, 1 generation)\n");
    EXPECT_NE(r.out.find(" max_generation=nan "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(" non_finite=5 "), std::string::npos) << r.out;

    // The world runs on with them, and the CSV's non_finite column counts them.
    const SimResult run = Sim({"--load", Path("w.sim"), "--cycles", "3", "--csv", Path("w.csv"), "--every", "1",
                               "--save", Path("after.sim")});
    ASSERT_EQ(run.status, 0) << run.err;
    CQuorvelDoc doc;
    doc.m_random.state = 1;
    std::string error;
    ASSERT_TRUE(OnOpenDocument(doc, Path("w.sim"), error)) << error;
    std::string rows = std::string(kCsvHeader) + "\n";
    NullSurface surface;
    WorldPicture picture(doc);
    doc.m_paused = 0;
    for (int i = 0; i < 3; i++) {
        AdvanceAndDraw(picture, surface);
        rows += CsvRow(ComputeStats(doc)) + "\n";
    }
    EXPECT_EQ(ReadText(Path("w.csv")), rows);
    EXPECT_GE(ComputeStats(doc).nonFinite, 5);
    const std::string last = rows.substr(rows.rfind('\n', rows.size() - 2) + 1);
    std::istringstream fields(last);
    std::string field;
    for (int column = 0; column < 8; column++) {
        std::getline(fields, field, ',');
    }
    EXPECT_NE(field, "0") << rows;
}

TEST_F(SimReportsTest, MaxGenerationIsNanWhereverTheNanIs)
{
    ASSERT_EQ(Sim({"--population", "5", "--save", Path("w.sim")}).status, 0);
    for (int member : {0, 2, 4}) {
        ASSERT_EQ(Sim({"--population", "5", "--save", Path("w.sim")}).status, 0);
        PatchDouble(Path("w.sim"), kMember + member * kRecord + kGeneration,
                    std::numeric_limits<double>::quiet_NaN());
        const SimResult r = Sim({"--load", Path("w.sim"), "--stats"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find(" max_generation=nan "), std::string::npos) << member << ": " << r.out;
        EXPECT_NE(r.err.find("1 value is not finite (1 generation)"), std::string::npos) << r.err;
    }
}
