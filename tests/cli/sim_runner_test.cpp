// The headless runner, run as a program: its arguments, exit statuses and
// reports, and long runs that must keep the world alive and sound.
#include <cmath>
#include <cstring>

#include <sched.h>
#include <sys/stat.h>
#include <algorithm>
#include <sstream>

#include <gtest/gtest.h>

#include "animat/animat.h"
#include "world/world_stats.h"
#include "glidon/random.h"
#include "sim_process.h"
#include "base/null_surface.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

// Starts the simulator through Sim with a list of options, then judges it by its exit status, its
// two output streams and the files it leaves in the test's folder. Status 0 stands for success, 2
// for arguments that are refused and 3 for files or outputs that fail. Where a result must be
// exact, BuildLikeTheRunner steps the same world in this process, and the saved bytes, the stats
// line or the CSV row are compared with it. Other tests compare two runner processes with each
// other, or open the saved file and look at its members.
class SimRunnerTest : public SimProcessTest {};

// The world the runner builds, built here in the test's own process.
void BuildLikeTheRunner(CQuorvelDoc& doc, std::uint32_t seed, int population, int cycles,
                        bool intercourse = false)
{
    // The seed goes in before NewWorld, so that whatever the making of the population draws
    // already comes from it. Setting it later would give another world than the runner's.
    doc.m_random.state = seed;
    doc.m_intercourse = intercourse ? 1 : 0;
    doc.NewWorld(population);
    // Cleared after the world is made and before the first step, so that the loop below starts on
    // an unpaused document.
    doc.m_paused = 0;
    // A step goes through the drawing call, so it needs a surface and a picture even though nobody
    // looks at the image.
    NullSurface surface;
    WorldPicture picture(doc);
    for (int i = 0; i < cycles; i++) {
        // One call is one cycle: a count of 300 here matches a run with --cycles 300.
        AdvanceAndDraw(picture, surface);
    }
}

// A final newline adds no empty line, so "a\nb\n" gives two entries and a CSV file gives exactly
// its header and its rows. An empty line in the middle is kept and would show up in the counts.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// One row of the table below. The message is held as a bare pointer, which is fine for string
// literals because they live as long as the program.
struct BadArguments {
    std::vector<std::string> args;
    const char* mentions; // a word the message must contain
};

// Takes Sim and the folder from the fixture and GetParam from the interface, so that each row of
// the table runs as a test of its own.
class SimArgumentTest : public SimRunnerTest, public ::testing::WithParamInterface<BadArguments> {};

} // namespace

TEST_P(SimArgumentTest, IsRefusedWithAMessageAndStatus2)
{
    const BadArguments& c = GetParam();
    const SimResult r = Sim(c.args);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("usage:"), std::string::npos) << r.err;
    // The refusal goes to standard error alone, so a caller that reads the stats from standard
    // output gets nothing at all.
    EXPECT_EQ(r.out, "");
}

// Ranges are tried one step outside their ends, such as 2 and 1001 for 3 to 1000, and 4294967296,
// which is 2 to the 32nd, for the seed. The population of twenty nines does not fit 64 bits and
// must still get the range message, not the one for text that is no integer. At most one sign may
// lead a number, so +-5 and ++5 are refused. The row with --every 0 also gives --csv, as otherwise
// the complaint about the missing --csv could hide the range message.
INSTANTIATE_TEST_SUITE_P(
    Table, SimArgumentTest,
    ::testing::Values(BadArguments{{"--speed", "3"}, "unknown option '--speed'"},
                      BadArguments{{"-s"}, "unknown option '-s'"},
                      BadArguments{{"world.sim"}, "unexpected argument 'world.sim'"},
                      BadArguments{{"--seed"}, "--seed needs a value"},
                      BadArguments{{"--cycles", "10", "--save"}, "--save needs a value"},
                      BadArguments{{"--population", "abc"}, "--population needs an integer"},
                      BadArguments{{"--cycles", "12x"}, "--cycles needs an integer"},
                      BadArguments{{"--cycles", ""}, "--cycles needs an integer"},
                      BadArguments{{"--seed", "1.5"}, "--seed needs an integer"},
                      BadArguments{{"--seed", "+-5"}, "--seed needs an integer, not '+-5'"},
                      BadArguments{{"--cycles", "++5"}, "--cycles needs an integer"},
                      BadArguments{{"--population", "2"}, "between 3 and 1000"},
                      BadArguments{{"--population", "1001"}, "between 3 and 1000"},
                      BadArguments{{"--population", "99999999999999999999"}, "between 3 and 1000"},
                      BadArguments{{"--seed", "-1"}, "between 0 and 4294967295"},
                      BadArguments{{"--seed", "4294967296"}, "between 0 and 4294967295"},
                      BadArguments{{"--nodes", "7"}, "between 8 and 32"},
                      BadArguments{{"--nodes", "33"}, "between 8 and 32"},
                      BadArguments{{"--initial-mutation", "-2"}, "between -1 and 65535"},
                      BadArguments{{"--initial-mutation", "65536"}, "between -1 and 65535"},
                      BadArguments{{"--cycles", "-1"}, "0 or more"},
                      BadArguments{{"--csv", "x.csv", "--every", "0"}, "1 or more"},
                      BadArguments{{"--every", "10"}, "--every needs --csv"},
                      BadArguments{{"--threads", "0"}, "between 1 and 1024"},
                      BadArguments{{"--threads", "1025"}, "between 1 and 1024"},
                      BadArguments{{"--threads"}, "--threads needs a value"},
                      BadArguments{{"--threads", "two"}, "--threads needs an integer"}));

// The counterpart of the table above: the same limits from the inside, with 4294967295 as the
// largest seed that fits 32 bits. The value +1000 also shows that a single leading plus is
// accepted.
TEST_F(SimRunnerTest, TheEndsOfTheRangesAreAccepted)
{
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"--seed", "0", "--population", "3"},
          std::vector<std::string>{"--seed", "4294967295", "--nodes", "32", "--population", "3"},
          std::vector<std::string>{"--initial-mutation", "65535", "--nodes", "8"},
          std::vector<std::string>{"--initial-mutation", "-1", "--population", "+1000"}}) {
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.err, "");
    }
}

TEST_F(SimRunnerTest, HelpDescribesTheOptionsAndRunsNothing)
{
    const std::string save = Path("help.sim");
    // --save stands before --help on purpose: help must win even when an option that writes a file
    // has already been read.
    const SimResult r = Sim({"--save", save, "--help"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(r.out.find("usage: quorvel-sim"), std::string::npos);
    EXPECT_NE(r.out.find("--initial-mutation M"), std::string::npos);
    EXPECT_NE(r.out.find("--threads N"), std::string::npos);
    EXPECT_NE(r.out.find("--reference"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(save));
}

TEST_F(SimRunnerTest, FileErrorsGiveStatus3WithTheSystemsMessage)
{
    // The three cases reach the same system error by different ways: reading a world, saving one
    // and creating the CSV. The expected text comes from strerror in this process, so the test
    // does not depend on the system's wording.
    SimResult r = Sim({"--load", Path("missing.sim")});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(std::strerror(ENOENT)), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("missing.sim"), std::string::npos) << r.err;

    r = Sim({"--save", Path("nofolder/w.sim")});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(std::strerror(ENOENT)), std::string::npos) << r.err;

    r = Sim({"--csv", Path("nofolder/w.csv")});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(std::strerror(ENOENT)), std::string::npos) << r.err;
}

TEST_F(SimRunnerTest, ARejectedFileGivesStatus3)
{
    // The stream is a temporary that is destroyed at the end of the statement, which flushes and
    // closes the file before the runner opens it. The text is only 11 bytes long.
    std::ofstream(Path("short.sim"), std::ios::binary) << "not a world";
    const SimResult r = Sim({"--load", Path("short.sim"), "--stats"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("Unexpected file format."), std::string::npos) << r.err;
    // --stats was asked for, but with no world loaded there must be no figures, not even those of
    // an empty world.
    EXPECT_EQ(r.out, "");
}

TEST_F(SimRunnerTest, TheSameSeedGivesTheSameFile)
{
    ASSERT_EQ(Sim({"--seed", "12345", "--cycles", "500", "--save", Path("a.sim")}).status, 0);
    ASSERT_EQ(Sim({"--seed", "12345", "--cycles", "500", "--save", Path("b.sim")}).status, 0);
    ASSERT_EQ(Sim({"--seed", "12346", "--cycles", "500", "--save", Path("c.sim")}).status, 0);
    const std::string a = ReadText(Path("a.sim"));
    // The default 25 members give 104 + 25 * 172 = 4404 bytes: 104 before the first member and 172
    // for each. A change of the file layout or of the default population or node count shows up
    // here.
    EXPECT_EQ(a.size(), 4404u);
    EXPECT_EQ(ReadText(Path("b.sim")), a);
    // Without this check a runner that ignored --seed would pass the one above.
    EXPECT_NE(ReadText(Path("c.sim")), a);
}

// The straightforward cycle and the fast one on any number of threads save
// the same file.
TEST_F(SimRunnerTest, EveryThreadCountAndTheReferenceGiveTheSameFile)
{
    const std::vector<std::string> world{"--seed", "77", "--population", "300", "--cycles", "60"};
    // Runs the common world with some extra options and returns the bytes of the file it saved.
    // Each call needs a name of its own, or a later run would overwrite an earlier file. The
    // status is checked with EXPECT because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    auto saved = [&](std::vector<std::string> extra, const std::string& name) {
        std::vector<std::string> args = world;
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--save");
        args.push_back(Path(name));
        const SimResult r = Sim(args);
        EXPECT_EQ(r.status, 0) << r.err;
        return ReadText(Path(name));
    };
    const std::string reference = saved({"--reference"}, "reference.sim");
    // Comparing with an empty reference would prove nothing, so the test ends here if there is
    // none.
    ASSERT_FALSE(reference.empty());
    // With no --threads the runner chooses the number of threads itself, and that choice must not
    // show in the file either.
    EXPECT_EQ(saved({}, "all.sim"), reference);
    EXPECT_EQ(saved({"--threads", "1"}, "one.sim"), reference);
    EXPECT_EQ(saved({"--threads", "3"}, "three.sim"), reference);
    // Intercourse changes the world's rules, so this run is held against a reference made with the
    // same option, not against the first one.
    EXPECT_EQ(saved({"--threads", "2", "--intercourse"}, "two.sim"),
              saved({"--reference", "--intercourse"}, "reference2.sim"));
}

// The runner's file is the one the world makes in this process from the
// same seed and steps: a new world as New makes it, stepped by Advance.
TEST_F(SimRunnerTest, TheSavedWorldIsTheDesktopStepsWorld)
{
    // Seven members instead of the default 25, so the comparison also fails if the population
    // option is not carried through.
    ASSERT_EQ(Sim({"--seed", "9", "--population", "7", "--cycles", "300", "--save", Path("sim.sim")}).status, 0);
    CQuorvelDoc doc;
    BuildLikeTheRunner(doc, 9, 7, 300);
    std::string error;
    ASSERT_TRUE(OnSaveDocument(doc, Path("here.sim"), error)) << error;
    // Comparing bytes covers everything the format stores, not just the fields a test would think
    // of naming.
    EXPECT_EQ(ReadText(Path("sim.sim")), ReadText(Path("here.sim")));
}

TEST_F(SimRunnerTest, TheSettingsOptionsShapeTheNewWorld)
{
    // No --cycles is given, so the world is saved as it was made and no step has changed the
    // genomes checked below.
    ASSERT_EQ(Sim({"--nodes", "10", "--population", "4", "--intercourse", "--initial-mutation", "300",
                   "--save", Path("w.sim")})
                  .status,
              0);
    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(OnOpenDocument(doc, Path("w.sim"), error)) << error;
    EXPECT_EQ(doc.m_animatParams.nodeCount, 10);
    EXPECT_EQ(doc.m_count, 4);
    EXPECT_EQ(doc.m_intercourse, 1);
    for (int i = 0; i < doc.m_count; i++) {
        // The value of --initial-mutation ends up in the first gene of every member, here 300.
        EXPECT_EQ(doc.m_animats[i]->m_genome[0], 300);
    }
}

TEST_F(SimRunnerTest, StatsGiveOneLineInTheirFormat)
{
    const SimResult r = Sim({"--seed", "3", "--cycles", "250", "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    // Nine fields, space-separated, each name=value, in this order.
    const std::vector<std::string> names = {"cycle",          "members",     "living",
                                            "mean_energy",    "max_generation", "homogenesis",
                                            "non_finite",     "distinct_genomes", "mean_hamming"};
    ASSERT_EQ(r.out.back(), '\n');
    std::istringstream fields(r.out);
    std::vector<std::string> values;
    for (const std::string& name : names) {
        std::string field;
        ASSERT_TRUE(fields >> field) << r.out;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test: the field must begin with its name and the equals sign.
        ASSERT_EQ(field.rfind(name + "=", 0), 0u) << field;
        values.push_back(field.substr(name.size() + 1));
    }
    std::string rest;
    // Nothing may follow the ninth field. A new figure on the line has to be added to the names
    // above, in its place.
    EXPECT_FALSE(fields >> rest) << r.out;
    // These three follow from the options alone: 250 cycles, the default population, and no value
    // that is not finite.
    EXPECT_EQ(values[0], "250");
    EXPECT_EQ(values[1], "25");
    EXPECT_EQ(values[6], "0");

    CQuorvelDoc doc;
    BuildLikeTheRunner(doc, 3, 25, 250);
    // The figures are worked out again from a world built in this process, so this checks the
    // numbers and not only their format.
    EXPECT_EQ(r.out, StatsLine(ComputeStats(doc)) + "\n");
    // Seventeen significant digits: the doubles read back exactly.
    const WorldStats stats = ComputeStats(doc);
    EXPECT_EQ(std::strtod(values[3].c_str(), nullptr), stats.meanEnergy);
    EXPECT_EQ(std::strtod(values[5].c_str(), nullptr), stats.homogenesis);
}

TEST_F(SimRunnerTest, StatsOfAFreshWorld)
{
    const SimResult r = Sim({"--stats", "--population", "3", "--initial-mutation", "0"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The line is matched only up to homogenesis=, whose value is left open here. New members
    // start with energy 1 and generation 1.
    EXPECT_NE(r.out.find("cycle=0 members=3 living=3 mean_energy=1 max_generation=1 homogenesis="),
              std::string::npos)
        << r.out;
}

TEST_F(SimRunnerTest, StatsOfAnEmptyLoadedWorld)
{
    // NewWorld is not called, so the document has no members. The runner would refuse to make such
    // a world, but it must be able to load one.
    CQuorvelDoc doc;
    doc.m_cycle = 41;
    std::string error;
    ASSERT_TRUE(OnSaveDocument(doc, Path("empty.sim"), error)) << error;
    const SimResult r = Sim({"--load", Path("empty.sim"), "--cycles", "2", "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The counter moves on without members, 41 + 2 = 43, and the means are 0 where a division by
    // the number of members would give nan.
    EXPECT_EQ(r.out, "cycle=43 members=0 living=0 mean_energy=0 max_generation=0 homogenesis=0 non_finite=0"
                     " distinct_genomes=0 mean_hamming=0\n");
}

TEST_F(SimRunnerTest, ALoadedWorldRunsOnFromItsCounter)
{
    ASSERT_EQ(Sim({"--seed", "4", "--cycles", "100", "--save", Path("a.sim")}).status, 0);
    const SimResult r = Sim({"--load", Path("a.sim"), "--cycles", "50", "--stats"});
    ASSERT_EQ(r.status, 0) << r.err;
    // The loaded counter is carried on: 100 saved cycles and 50 more give 150.
    EXPECT_EQ(r.out.rfind("cycle=150 members=25 ", 0), 0u) << r.out;
    // --population, --nodes and --intercourse do not apply to a loaded world,
    // and are refused beside it as a manifest refuses them.
    for (const std::vector<std::string>& extra :
         {std::vector<std::string>{"--population", "9"}, {"--nodes", "12"}, {"--intercourse"}}) {
        // The options that just succeeded plus a single new one, so the refusal can only come from
        // that one. It is a fault in the arguments and gives status 2, not 3.
        std::vector<std::string> args = {"--load", Path("a.sim"), "--cycles", "50", "--stats"};
        args.insert(args.end(), extra.begin(), extra.end());
        const SimResult refused = Sim(args);
        EXPECT_EQ(refused.status, 2) << extra[0];
        EXPECT_NE(refused.err.find(extra[0] + " does not apply to a loaded world"), std::string::npos)
            << refused.err;
        EXPECT_EQ(refused.out, "");
    }
}

TEST_F(SimRunnerTest, TheCsvReportHasAHeaderAndARowEveryKCycles)
{
    // The first case ends between two rows: 250 cycles with a row every 100 give rows at 100 and
    // 200 and none for the last 50. The second leaves out --every and so fixes its default at 100.
    // A run of no cycles still writes the header.
    struct {
        std::vector<std::string> args;
        std::vector<int> cycles;
    } cases[] = {
        {{"--cycles", "250", "--csv", Path("a.csv"), "--every", "100"}, {100, 200}},
        {{"--cycles", "300", "--csv", Path("a.csv")}, {100, 200, 300}},
        {{"--cycles", "5", "--csv", Path("a.csv"), "--every", "1"}, {1, 2, 3, 4, 5}},
        {{"--cycles", "0", "--csv", Path("a.csv")}, {}},
    };
    for (const auto& c : cases) {
        // All cases write to the same path, so the exact line count below also shows that each run
        // replaces the file and does not append to it.
        ASSERT_EQ(Sim(c.args).status, 0);
        const std::vector<std::string> lines = Lines(ReadText(Path("a.csv")));
        // One line more than the rows, for the header. This must be an ASSERT because the loop
        // below indexes the lines by the expected cycles.
        ASSERT_EQ(lines.size(), c.cycles.size() + 1);
        EXPECT_EQ(lines[0], "cycle,members,living,mean_energy,mean_generation,max_generation,homogenesis,non_finite,"
                            "distinct_genomes,mean_hamming");
        for (std::size_t i = 0; i < c.cycles.size(); i++) {
            const std::string& row = lines[i + 1];
            EXPECT_EQ(std::count(row.begin(), row.end(), ','), 9) << row;
            // The comma after the number matters: "100,25," does not match a row of cycle 1000.
            EXPECT_EQ(row.rfind(std::to_string(c.cycles[i]) + ",25,", 0), 0u) << row;
            EXPECT_NE(row.find(",0,25,"), std::string::npos) << row; // no value is not finite; 25 genomes
        }
    }
}

TEST_F(SimRunnerTest, ACsvRowHoldsTheWorldAfterItsCycle)
{
    // With --every equal to --cycles there is a single row, taken at cycle 200. A row written
    // before its step would hold the world after 199 cycles and differ from the one built here.
    ASSERT_EQ(Sim({"--seed", "8", "--cycles", "200", "--csv", Path("a.csv"), "--every", "200"}).status, 0);
    const std::vector<std::string> lines = Lines(ReadText(Path("a.csv")));
    ASSERT_EQ(lines.size(), 2u);
    CQuorvelDoc doc;
    BuildLikeTheRunner(doc, 8, 25, 200);
    EXPECT_EQ(lines[1], CsvRow(ComputeStats(doc)));
}

namespace {

// Every member of a saved world is sound: finite state, a genome, a brain.
void ExpectSoundWorld(const std::string& path, int members)
{
    CQuorvelDoc doc;
    std::string error;
    // An ASSERT in a helper leaves only the helper, not the test that called it. The callers
    // therefore use it as their last step.
    ASSERT_TRUE(OnOpenDocument(doc, path, error)) << error;
    ASSERT_EQ(doc.m_count, members);
    for (int i = 0; i < doc.m_count; i++) {
        const CAnimat& a = *doc.m_animats[i];
        EXPECT_TRUE(std::isfinite(a.m_energy)) << i;
        EXPECT_TRUE(std::isfinite(a.m_x) && std::isfinite(a.m_y)) << i;
        EXPECT_TRUE(std::isfinite(a.m_vx) && std::isfinite(a.m_vy)) << i;
        EXPECT_TRUE(std::isfinite(a.m_heading)) << i;
        EXPECT_TRUE(std::isfinite(a.m_generation)) << i;
        EXPECT_TRUE(a.IsBuilt()) << i;
    }
}

// Reads the number after "name=" in a stats line; strtod stops at the next space, so "living=3
// mean_energy=1" gives 3 for living. The first match counts, so a name must not be the tail of an
// earlier one. A missing name gives NAN, which fails both the greater-than and the isfinite checks
// of the callers.
double StatValue(const std::string& line, const std::string& name)
{
    const std::size_t at = line.find(name + "=");
    return at == std::string::npos ? NAN : std::strtod(line.c_str() + at + name.size() + 1, nullptr);
}

} // namespace

// A long run with replacement: animats die and are replaced by children
// of the living, so the population lasts and its generations rise.
TEST_F(SimRunnerTest, ALongRunReplacesTheDeadAndKeepsGoing)
{
    const SimResult r = Sim({"--cycles", "100000", "--stats", "--save", Path("long.sim")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("cycle=100000 members=25 ", 0), 0u) << r.out;
    // A fresh world reports 1, so a figure above 2 cannot come from the founders.
    EXPECT_GT(StatValue(r.out, "max_generation"), 2.0) << r.out;
    EXPECT_GT(StatValue(r.out, "living"), 0.0) << r.out;
    EXPECT_TRUE(std::isfinite(StatValue(r.out, "mean_energy"))) << r.out;
    ExpectSoundWorld(Path("long.sim"), 25);
}

// A long run with intercourse: the dead stay and children come only from
// mating pairs; the world must stay sound whatever becomes of it.
TEST_F(SimRunnerTest, ALongRunWithIntercourseKeepsGoing)
{
    const SimResult r = Sim({"--cycles", "100000", "--intercourse", "--stats", "--save", Path("long.sim")});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("cycle=100000 members=25 ", 0), 0u) << r.out;
    // The bound is lower than in the run with replacement: anything above 1 shows that at least
    // one child was born. The number of living is not checked, since here the population may die
    // out.
    EXPECT_GT(StatValue(r.out, "max_generation"), 1.0) << "no pair ever bred: " << r.out;
    EXPECT_TRUE(std::isfinite(StatValue(r.out, "mean_energy"))) << r.out;
    ExpectSoundWorld(Path("long.sim"), 25);
}

TEST_F(SimRunnerTest, AReportThatCannotBeWrittenGivesStatus3)
{
    // /dev/full is a device that opens normally and fails each write with ENOSPC, which makes a
    // full disk easy to imitate. Systems without it skip the test.
    struct stat info {};
    if (stat("/dev/full", &info) != 0 || !S_ISCHR(info.st_mode)) {
        GTEST_SKIP() << "no /dev/full here";
    }
    // The shell does the redirection, because standard output itself has to be the full device.
    // QUORVEL_SIM must be set to the runner's path, and neither path may contain a single quote,
    // which would end the quoting.
    const std::string command = std::string("'") + std::getenv("QUORVEL_SIM") + "' --stats > /dev/full 2> '"
                                + Path("err.txt") + "'";
    const int status = std::system(command.c_str());
    // system returns a wait status, not the exit code. Only after a normal exit does WEXITSTATUS
    // give the runner's own status.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 3);
    EXPECT_NE(ReadText(Path("err.txt")).find(std::strerror(ENOSPC)), std::string::npos);

    // Creating this CSV succeeds, so the error appears only when rows are written, unlike a CSV in
    // a missing folder, which fails at once.
    const SimResult r = Sim({"--csv", "/dev/full", "--cycles", "200", "--every", "1"});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find(std::strerror(ENOSPC)), std::string::npos) << r.err;
}

#if defined(__linux__)
TEST_F(SimRunnerTest, AllCoresAreThoseOfTheAffinityMask)
{
    // A runner started on two of the machine's cores (as taskset or a batch
    // system starts it) takes two threads for all cores, and says so.
    cpu_set_t mine;
    CPU_ZERO(&mine);
    // A pid of 0 means the calling thread, whose mask is kept here to be restored later.
    ASSERT_EQ(sched_getaffinity(0, sizeof mine, &mine), 0);
    // With just two cores the narrowed mask would equal the full one, and a runner that ignored
    // the mask would pass as well.
    if (CPU_COUNT(&mine) < 3) {
        GTEST_SKIP() << "fewer than three cores to choose two of";
    }
    cpu_set_t two;
    CPU_ZERO(&two);
    // Takes the two lowest cores out of those this thread may already use: a mask of 0, 2 and 5
    // gives 0 and 2. Simply taking cores 0 and 1 could name some that are not allowed here.
    for (int c = 0, chosen = 0; c < CPU_SETSIZE && chosen < 2; ++c) {
        if (CPU_ISSET(c, &mine)) {
            CPU_SET(c, &two);
            ++chosen;
        }
    }
    // The child inherits this thread's mask, which is put back at once.
    ASSERT_EQ(sched_setaffinity(0, sizeof two, &two), 0);
    // Help is enough, because its text states the number of threads and no world has to run.
    const SimResult r = Sim({"--help"});
    ASSERT_EQ(sched_setaffinity(0, sizeof mine, &mine), 0);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("All cores here: 2 threads."), std::string::npos) << r.out;
}
#endif

// --large: worlds of more than 1000 members are made and opened only when
// asked for, save the reference's bytes, and a large file opened without it
// is refused with a message that names the option.
TEST_F(SimRunnerTest, LargeWorldsTakeLargeAndSaveTheReferencesBytes)
{
    SimResult r = Sim({"--population", "2000"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("between 3 and 1000"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--large"), std::string::npos) << r.err;
    // The upper end with --large is 32767, so 32768 is the first value refused. The option raises
    // the limit and does not remove it.
    r = Sim({"--large", "--population", "32768"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("between 3 and 32767"), std::string::npos) << r.err;

    auto saved = [&](std::vector<std::string> extra, const std::string& name) {
        std::vector<std::string> args{"--seed", "5", "--population", "2000", "--cycles", "3", "--large"};
        args.insert(args.end(), extra.begin(), extra.end());
        args.push_back("--save");
        args.push_back(Path(name));
        // --large is part of the common options, since 2000 members would otherwise be refused
        // before the run.
        const SimResult run = Sim(args);
        EXPECT_EQ(run.status, 0) << run.err;
        return ReadText(Path(name));
    };
    const std::string reference = saved({"--reference"}, "large-reference.sim");
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(saved({"--threads", "1"}, "large-one.sim"), reference);
    EXPECT_EQ(saved({"--threads", "3"}, "large-three.sim"), reference);
    EXPECT_EQ(saved({}, "large-all.sim"), reference);

    r = Sim({"--load", Path("large-all.sim"), "--stats"});
    // The arguments are valid and it is the file that is refused, so the status is 3, while too
    // large a --population gives 2.
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("2000 members"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("--large"), std::string::npos) << r.err;
    r = Sim({"--load", Path("large-all.sim"), "--large", "--save", Path("again.sim")});
    EXPECT_EQ(r.status, 0) << r.err;
    // No cycles are asked for, so loading and saving again must give back the same bytes for a
    // large world too.
    EXPECT_EQ(ReadText(Path("again.sim")), reference);
}
