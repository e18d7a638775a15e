// Reading manifests: what is refused and how the message names the fault,
// and what an accepted row turns into.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "cli/csv_table.h"
#include "cli/manifest.h"

namespace {

// Checks how a run manifest, a CSV table with one run per row, is refused or turned into options,
// settings and fingerprints. One table of faulty texts drives two parameterised tests: the first
// parses each text in memory and looks for the expected fragments, the second writes it to a
// temporary file and wants the same messages from the file reader. The plain tests then take
// accepted texts and check defaults, range ends, load paths and CSV quoting. The last one compares
// a large file read row by row with the in-memory parse, which serves as the reference.
struct BadManifest {
    // Becomes the last part of the test's name through the lambda at the end of the table, so it
    // must be unique and hold only characters GoogleTest allows in a name.
    const char* name;
    std::string text;
    std::vector<std::string> mentions; // every one must be in some message
};

// Holds no state of its own; each TEST_P on it runs once for every entry of the table below.
class ManifestErrorTest : public ::testing::TestWithParam<BadManifest> {};

// The text as a file of its own, removed with the object.
class ManifestFile {
public:
    // If the folder cannot be made, m_dir stays empty and no file is written, so the reading that
    // follows fails in the test itself.
    explicit ManifestFile(const std::string& text)
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-manifest-XXXXXX").string();
        // mkdtemp writes the real name over the X characters in place, which is why it gets the
        // string's own buffer.
        if (mkdtemp(pattern.data()) != nullptr) {
            m_dir = pattern;
            // The stream is a temporary, so it is flushed and closed at the end of this statement,
            // before a reader opens the file. Binary mode keeps the line endings as the test wrote
            // them.
            std::ofstream(Path(), std::ios::binary) << text;
        }
    }
    ~ManifestFile()
    {
        // An empty m_dir means that no folder was made, so there is nothing to remove.
        if (!m_dir.empty()) {
            std::filesystem::remove_all(m_dir);
        }
    }
    std::string Path() const { return m_dir + "/runs.csv"; }

private:
    std::string m_dir;
};

// The messages as ParseManifest gives them for a manifest named `name`.
std::vector<std::string> Renamed(std::vector<std::string> errors, const std::string& from, const std::string& to)
{
    for (std::string& e : errors) {
        // rfind with position 0 can match only at the very start, so a later mention of the name
        // in a message stays as it is. With from "runs.csv", the first 8 characters are swapped
        // for the path and the rest is kept.
        if (e.rfind(from, 0) == 0) {
            e = to + e.substr(from.size());
        }
    }
    return errors;
}

// Ends each message with a line break, so one search covers them all and a failed check prints
// them one below the other.
std::string Joined(const std::vector<std::string>& lines)
{
    std::string all;
    for (const std::string& l : lines) {
        all += l + "\n";
    }
    return all;
}

} // namespace

TEST_P(ManifestErrorTest, IsRefusedNamingRowAndColumn)
{
    const BadManifest& c = GetParam();
    Manifest manifest;
    std::vector<std::string> errors;
    EXPECT_FALSE(ParseManifest(c.text, "runs.csv", "", manifest, errors));
    // Stops here when nothing was reported, since the prefix loop at the end would pass without
    // checking anything.
    ASSERT_FALSE(errors.empty());
    // The fragments are looked up in the joined text because they may be spread over several
    // messages: EveryFaultOfARow expects four columns to be named from a single row.
    const std::string all = Joined(errors);
    for (const std::string& m : c.mentions) {
        EXPECT_NE(all.find(m), std::string::npos) << "missing '" << m << "' in:\n" << all;
    }
    for (const std::string& e : errors) {
        // Every message has to open with the manifest's name. Renamed depends on this too, as it
        // swaps the name only at the start of a message.
        EXPECT_EQ(e.rfind("runs.csv: ", 0), 0u) << e;
    }
}

// A manifest read from its file row by row (how a run of every row and
// gather read it) is refused with exactly the messages of a whole reading.
TEST_P(ManifestErrorTest, ReadRowByRowFromItsFileGivesTheSameMessages)
{
    const BadManifest& c = GetParam();
    Manifest whole;
    std::vector<std::string> expected;
    // The result is not checked here because the test above already demands false for the same
    // text; only the messages matter.
    ParseManifest(c.text, "runs.csv", "", whole, expected);
    const ManifestFile file(c.text);
    Manifest read;
    std::vector<std::string> errors;
    EXPECT_EQ(ReadManifest(file.Path(), read, errors), ManifestStatus::Refused);
    // Compares the whole lists, so the number and the order of the messages must agree as well.
    // The file reader names the manifest by its full path, hence the renaming of the expected
    // ones.
    EXPECT_EQ(errors, Renamed(expected, "runs.csv", file.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Table, ManifestErrorTest,
    ::testing::Values(
        BadManifest{"UnknownColumn", "run_id,dragg\na,0.1\n", {"header, column 2 'dragg': not a column"}},
        BadManifest{"OtherSpelling", "run_id,nodeCount\na,9\n", {"'nodeCount'", "did you mean nodes?"}},
        BadManifest{"DashedOption", "run_id,initial-mutation\na,9\n", {"did you mean initial_mutation?"}},
        BadManifest{"ColumnTwice", "run_id,drag,drag\na,0.1,0.2\n", {"column 3 'drag': given twice"}},
        BadManifest{"NoRunIdColumn", "seed\n1\n", {"the run_id column is missing"}},
        BadManifest{"NoRows", "run_id,seed\n", {"no rows after the header"}},
        BadManifest{"Empty", "", {"no header"}},
        BadManifest{"DuplicateRunId", "run_id,seed\na,1\nb,2\na,3\n",
                    {"row 3 (line 4), column run_id: 'a' is the run id of row 1 too"}},
        BadManifest{"EmptyRunId", "run_id,seed\n,1\n", {"row 1 (line 2), column run_id: is empty"}},
        BadManifest{"RunIdLeavesTheFolder", "run_id\n../x\n", {"row 1 (line 2), column run_id: '../x' may hold"}},
        BadManifest{"RunIdHidden", "run_id\n.x\n", {"column run_id: '.x'"}},
        BadManifest{"RunIdWithSlash", "run_id\na/b\n", {"column run_id: 'a/b'"}},
        BadManifest{"RunIdLikeAnOption", "run_id\n-x\n", {"column run_id: '-x' may hold", "not start with '.' or '-'"}},
        BadManifest{"RunIdOfTheSlurmFolder", "run_id\nslurm\n",
                    {"column run_id: 'slurm' is the name of a file the sweep tools keep beside the runs"}},
        BadManifest{"RunIdOfTheTable", "run_id\nResults.CSV\n", {"column run_id: 'Results.CSV' is the name of a file"}},
        BadManifest{"RunIdsThatDifferInCase", "run_id,seed\nRun1,1\nrun1,2\n",
                    {"row 2 (line 3), column run_id: 'run1' is the run id of row 1 ('Run1', in other letter cases) too"}},
        BadManifest{"ShortRow", "run_id,seed\na\n", {"row 1 (line 2), column -: has 1 cells, the header 2"}},
        BadManifest{"PopulationLow", "run_id,population\na,2\n",
                    {"row 1 (line 2), column population: must be between 3 and 1000, not 2"}},
        BadManifest{"PopulationHigh", "run_id,population\na,25\nb,1001\n",
                    {"row 2 (line 3), column population: must be between 3 and 1000"}},
        BadManifest{"PopulationText", "run_id,population\na,many\n", {"column population: needs an integer"}},
        BadManifest{"NodesOut", "run_id,nodes\na,33\n", {"column nodes: must be between 8 and 32"}},
        BadManifest{"SeedOut", "run_id,seed\na,4294967296\n", {"column seed: must be between 0 and 4294967295"}},
        BadManifest{"SeedNegative", "run_id,seed\na,-1\n", {"column seed: must be between 0 and 4294967295"}},
        BadManifest{"MutationOut", "run_id,initial_mutation\na,65536\n",
                    {"column initial_mutation: must be between -1 and 65535"}},
        BadManifest{"CyclesNegative", "run_id,cycles\na,-5\n", {"column cycles: must be 0 or more"}},
        BadManifest{"EveryZero", "run_id,every\na,0\n", {"column every: must be 1 or more"}},
        BadManifest{"IntercourseTwo", "run_id,intercourse\na,2\n", {"column intercourse: must be 0 or 1, not '2'"}},
        BadManifest{"DragAboveTheDialog", "run_id,drag\na,1.0001\n",
                    {"row 1 (line 2), column drag: Please enter a number between 0 and 1. (not '1.0001')"}},
        BadManifest{"DragNegative", "run_id,drag\na,-0.1\n", {"column drag: Please enter a number between 0 and 1."}},
        BadManifest{"RadiusOut", "run_id,radius\na,0.3\n", {"column radius: Please enter a number between 0 and 0.25."}},
        BadManifest{"GravityNotANumber", "run_id,gravity\na,strong\n", {"column gravity: Please enter a number."}},
        BadManifest{"VisualRangeOut", "run_id,visualRange\na,10.5\n",
                    {"column visualRange: Please enter a number between 0 and 10."}},
        BadManifest{"BreedingAgeOut", "run_id,breedingAge\na,100000\n",
                    {"column breedingAge: Please enter an integer between 0 and 99999."}},
        BadManifest{"BreedingAgeFraction", "run_id,breedingAge\na,1.5\n",
                    {"column breedingAge: Please enter an integer."}},
        BadManifest{"BrainDrainText", "run_id,brainDrain\na,x\n", {"column brainDrain: Please enter a number."}},
        BadManifest{"EveryFaultOfARow", "run_id,drag,radius,turn,visualRange\na,2,1,x,11\n",
                    {"column drag:", "column radius:", "column turn:", "column visualRange:"}},
        BadManifest{"LoadWithNewWorldOptions", "run_id,load,population,nodes,intercourse\na,w.sim,30,10,1\n",
                    {"column population: does not apply to a loaded world", "column nodes: does not apply",
                     "column intercourse: does not apply"}},
        BadManifest{"UnclosedQuote", "run_id,load\na,\"w.sim\n", {"line 2: a quoted field is not closed"}},
        // A table that cannot be split into rows says nothing sure about the
        // rows before the fault: the one message stands alone.
        BadManifest{"QuoteInAFieldAfterAFaultyRow", "run_id,seed\n,1\nb,2\nc,3\"x\n",
                    {"line 4: a quote inside a field that does not start with one"}}),
    [](const ::testing::TestParamInfo<BadManifest>& info) { return info.param.name; });

TEST(ManifestTest, MissingColumnsAndEmptyCellsTakeTheSingleWorldDefaults)
{
    Manifest manifest;
    std::vector<std::string> errors;
    // The text uses CR LF endings and closes with a blank line. Neither may leave a trace: the CR
    // must not end up in a cell, and the blank line must not count as a third row.
    ASSERT_TRUE(ParseManifest("run_id,population,drag\r\nfirst,,\r\nsecond,40,0.25\r\n\r\n", "m", "", manifest,
                              errors))
        << Joined(errors);
    ASSERT_EQ(manifest.rows.size(), 2u);
    // Compared with a default SimOptions instead of written numbers, so the test stays right when
    // a default changes.
    const SimOptions defaults;
    const ManifestRow& a = manifest.rows[0];
    EXPECT_EQ(a.runId, "first");
    EXPECT_EQ(a.options.seed, defaults.seed);
    EXPECT_EQ(a.options.population, defaults.population);
    EXPECT_EQ(a.options.nodes, defaults.nodes);
    EXPECT_EQ(a.options.initialMutation, defaults.initialMutation);
    EXPECT_EQ(a.options.cycles, defaults.cycles);
    EXPECT_EQ(a.options.every, defaults.every);
    EXPECT_FALSE(a.options.intercourse);
    EXPECT_FALSE(a.options.load);
    // An empty cell leaves the setting without a value, which keeps "not given" apart from a given
    // 0.
    EXPECT_FALSE(a.settings.Of("drag").has_value());
    const ManifestRow& b = manifest.rows[1];
    EXPECT_EQ(b.row, 2);
    EXPECT_EQ(b.line, 3);
    EXPECT_EQ(b.options.population, 40);
    ASSERT_TRUE(b.settings.Of("drag").has_value());
    EXPECT_EQ(*b.settings.Of("drag"), 0.25);
    // The rows differ in run id, population and drag, so they must not share a fingerprint.
    EXPECT_NE(a.fingerprint, b.fingerprint);
}

TEST(ManifestTest, EveryColumnIsTakenAtTheEndsOfItsRange)
{
    // Where a column has limits, row "lo" sits at the lower and row "hi" at the upper one, for
    // example nodes 8 and 32 or radius 0 and 0.25. These are the accepted neighbours of values
    // refused in the table above, such as nodes 33. The two rows also cover negative numbers and
    // exponents.
    const std::string text =
        "run_id,seed,population,intercourse,nodes,initial_mutation,cycles,every,radius,impact,drag,batteryDrain,"
        "gravity,thrustDrain,thrust,turnDrain,turn,visualRange,breedingAge,brainDrain\n"
        "lo,0,3,0,8,-1,0,1,0,-5,0,-1,-0.5,0,-1,0,-3,0,0,-2e-5\n"
        "hi,4294967295,1000,1,32,65535,99999999999,7,0.25,3,1,1e-3,2,1,1,1,3,10,99999,1e-3\n";
    Manifest manifest;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseManifest(text, "m", "", manifest, errors)) << Joined(errors);
    const ManifestRow& hi = manifest.rows[1];
    EXPECT_EQ(hi.options.seed, 4294967295u);
    EXPECT_EQ(hi.options.population, 1000);
    EXPECT_TRUE(hi.options.intercourse);
    EXPECT_EQ(hi.options.nodes, 32);
    EXPECT_EQ(hi.options.initialMutation, 65535);
    // Too large for 32 bits, so the count must be parsed and stored in a wider type.
    EXPECT_EQ(hi.options.cycles, 99999999999);
    EXPECT_EQ(hi.options.every, 7);
    EXPECT_FALSE(hi.options.csv);
    // These comparisons are exact. A value like 1e-3 has no exact binary form, so the parser must
    // round it to the same double as the compiler does.
    EXPECT_EQ(*hi.settings.Of("radius"), 0.25);
    EXPECT_EQ(*hi.settings.Of("impact"), 3.0);
    EXPECT_EQ(*hi.settings.Of("drag"), 1.0);
    EXPECT_EQ(*hi.settings.Of("batteryDrain"), 1e-3);
    EXPECT_EQ(*hi.settings.Of("gravity"), 2.0);
    EXPECT_EQ(*hi.settings.Of("thrustDrain"), 1.0);
    EXPECT_EQ(*hi.settings.Of("thrust"), 1.0);
    EXPECT_EQ(*hi.settings.Of("turnDrain"), 1.0);
    EXPECT_EQ(*hi.settings.Of("turn"), 3.0);
    EXPECT_EQ(*hi.settings.Of("visualRange"), 10.0);
    EXPECT_EQ(*hi.settings.Of("breedingAge"), 99999);
    EXPECT_EQ(*hi.settings.Of("brainDrain"), 1e-3);
    EXPECT_EQ(*manifest.rows[0].settings.Of("brainDrain"), -2e-5);
}

TEST(ManifestTest, ALoadPathIsTakenFromTheManifestsFolder)
{
    Manifest manifest;
    std::vector<std::string> errors;
    // The fourth argument is the folder that relative paths are joined to. An absolute path
    // ignores it, and the quoted cell shows that a comma inside quotes belongs to the path.
    ASSERT_TRUE(ParseManifest("run_id,load\na,worlds/w.sim\nb,/abs/w.sim\nc,\"with, comma.sim\"\n", "m", "/data/exp",
                              manifest, errors))
        << Joined(errors);
    EXPECT_TRUE(manifest.rows[0].options.load);
    EXPECT_EQ(manifest.rows[0].options.loadPath, "/data/exp/worlds/w.sim");
    // The cell's own text is kept beside the joined path.
    EXPECT_EQ(manifest.rows[0].loadAsGiven, "worlds/w.sim");
    EXPECT_EQ(manifest.rows[1].options.loadPath, "/abs/w.sim");
    EXPECT_EQ(manifest.rows[2].options.loadPath, "/data/exp/with, comma.sim");
}

TEST(CsvTableTest, QuotedFieldsRoundTrip)
{
    // Each field tries one difficulty: a comma, quotes to be doubled, a line break, a leading
    // space that must survive, and an empty field at the end of the record.
    const std::vector<std::string> fields = {"plain", "a,b", "say \"hi\"", "two\nlines", " padded", ""};
    std::vector<CsvRecord> records;
    std::string error;
    ASSERT_TRUE(ParseCsv(CsvLine(fields) + "\n" + CsvLine(fields) + "\n", records, error)) << error;
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].fields, fields);
    EXPECT_EQ(records[1].line, 3);
    EXPECT_EQ(records[1].fields, fields);
}

// Row by row through a file of many chunks, with fields that hold line
// breaks across the chunks' seams: the rows of a whole reading.
TEST(ManifestTest, ReadRowByRowFromItsFileGivesTheRowsOfAWholeReading)
{
    std::string text = "run_id,seed,load\n";
    for (int i = 0; i < 70000; ++i) {
        text += "run-" + std::to_string(i) + "," + std::to_string(i) +
                (i % 7 == 0 ? ",\"w\n" + std::to_string(i) + ".sim\"\n" : ",\n");
    }
    Manifest whole;
    std::vector<std::string> errors;
    ASSERT_TRUE(ParseManifest(text, "m", "", whole, errors)) << Joined(errors);
    const ManifestFile file(text);
    // Guards the test's own purpose: a text of 1 MiB or less might not cross enough seams between
    // chunks.
    ASSERT_GT(text.size(), 1u << 20);

    ManifestReader reader;
    ASSERT_EQ(reader.Open(file.Path(), errors), ManifestStatus::Good);
    // One object serves all calls of Next, so values left from the row before would show up: a row
    // with a load cell is followed by rows without one.
    ManifestRow row;
    std::size_t n = 0;
    while (reader.Next(row, errors)) {
        // Checked before indexing, so a reader that yields too many rows fails here and does not
        // run past the end of the vector.
        ASSERT_LT(n, whole.rows.size());
        const ManifestRow& w = whole.rows[n++];
        EXPECT_EQ(row.row, w.row);
        EXPECT_EQ(row.line, w.line);
        EXPECT_EQ(row.runId, w.runId);
        EXPECT_EQ(row.fingerprint, w.fingerprint);
        EXPECT_EQ(row.loadAsGiven, w.loadAsGiven);
        EXPECT_EQ(row.options.seed, w.options.seed);
    }
    // The end of the loop alone does not prove a complete reading. The status rules out a refusal
    // part way through, and the count rules out missing rows.
    EXPECT_EQ(reader.Status(), ManifestStatus::Good) << Joined(errors);
    EXPECT_EQ(n, whole.rows.size());
    EXPECT_EQ(reader.Rows(), 70000);
}
