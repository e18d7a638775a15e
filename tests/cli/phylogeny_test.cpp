// quorvel-sim --phylogeny and --phylogeny-living, and a manifest row's
// phylogeny.csv: every table is read by a strict reader of the community's
// standard, checked against the --lineage file written beside it, the
// pruned form against the whole one, and a resumed run against one never
// stopped.
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/manifest.h"
#include "cli/run_row.h"
#include "common/phylogeny_reader.h"
#include "io/document_files.h"
#include "sim_process.h"
#include "world/phylogeny.h"
#include "world/quorvel_doc.h"

namespace {

namespace fs = std::filesystem;

PhylogenyTable ReadTable(const std::string& text, std::size_t founders)
{
    PhylogenyTable table;
    std::string why;
    EXPECT_TRUE(ReadPhylogenyStrictly(text, founders, table, why)) << why;
    return table;
}

std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The rows of the whole table that the pruned form keeps: the members at
// the end and everyone they descend from.
std::set<std::string> AncestorsOfTheLiving(const PhylogenyTable& whole)
{
    std::set<std::int64_t> kept;
    std::vector<std::int64_t> todo;
    for (const PhylogenyEntry& e : whole.rows) {
        if (e.alive) {
            todo.push_back(e.id);
        }
    }
    while (!todo.empty()) {
        const std::int64_t id = todo.back();
        todo.pop_back();
        if (kept.insert(id).second) {
            for (const std::int64_t parent : whole.rows[whole.byId.at(id)].parents) {
                todo.push_back(parent);
            }
        }
    }
    std::set<std::string> lines;
    for (const std::int64_t id : kept) {
        lines.insert(whole.rows[whole.byId.at(id)].line);
    }
    return lines;
}

class PhylogenyTest : public SimProcessTest {};

} // namespace

// The reader is strict: each of these breaks one rule and is refused.
TEST(PhylogenyReaderTest, RefusesWhatTheStandardDoesNotAllow)
{
    const std::string header = "id,ancestor_list,origin_time,destruction_time\n";
    const std::string good = header + "1,[],0,inf\n2,[],0,5\n3,\"[1, 2]\",5,inf\n4,[3],6,inf\n";
    PhylogenyTable table;
    std::string why;
    ASSERT_TRUE(ReadPhylogenyStrictly(good, 2, table, why)) << why;
    const struct {
        std::string text;
        std::size_t founders;
    } bad[] = {
        {good, 3},                                                                    // founders
        {header + "1,[],0,inf\n2,[],0,5\n3,[1, 2],5,inf\n", 2},                       // unquoted comma
        {header + "1,[],0,inf\n2,[],0,5\n3,\"[1,2]\",5,inf\n", 2},                    // no space
        {header + "1,[],0,inf\n2,[],0,5\n3,\"[ 1, 2]\",5,inf\n", 2},                  // space after [
        {header + "1,[],0,inf\n2,[],0,5\n3,\"[1, 2, ]\",5,inf\n", 2},                 // trailing comma
        {header + "1,[],0,inf\n2,\"[]\",0,5\n", 1},                                   // needless quotes
        {header + "1,[],0,inf\n2,[01],0,5\n", 1},                                     // leading zero
        {header + "01,[],0,inf\n", 1},                                                // leading zero id
        {header + "-1,[],0,inf\n", 1},                                                // negative id
        {header + "1,[],0,inf\n1,[],0,inf\n", 2},                                     // id twice
        {header + "1,[],0,inf\n2,[9],0,inf\n", 1},                                    // parent missing
        {header + "1,[],5,3\n", 1},                                                   // destroyed before born
        {header + "1,[],0,4\n2,[1],5,inf\n", 1},                                      // parent gone before
        {header + "1,[],0,inf\n2,\"[1, 1]\",5,inf\n", 1},                             // parent twice
        {header + "1,[],0,Inf\n", 1},                                                 // spelling of inf
        {header + "1,[],0,inf", 1},                                                   // no last newline
        {header + "1,[],0\n", 1},                                                     // field missing
        {"id,ancestors,origin_time,destruction_time\n1,[],0,inf\n", 1},               // header
    };
    for (const auto& c : bad) {
        EXPECT_FALSE(ReadPhylogenyStrictly(c.text, c.founders, table, why)) << c.text;
    }
}

// Every mode of the runner: the dead replaced or members breeding on
// contact, a new world or a loaded one; both forms, read strictly and
// matched against the lineage of the same run.
TEST_F(PhylogenyTest, EveryTableIsStandardAndTellsTheLineage)
{
    ASSERT_EQ(Sim({"--seed", "9", "--population", "20", "--cycles", "1500", "--save", Path("start.sim")}).status, 0);
    ASSERT_EQ(Sim({"--seed", "9", "--population", "20", "--intercourse", "--cycles", "700", "--save",
                   Path("mating.sim")})
                  .status,
              0);
    const struct {
        std::vector<std::string> args;
        std::size_t founders;
        std::int64_t startCycle;
    } cases[] = {
        {{"--seed", "5", "--population", "25", "--cycles", "4000"}, 25, 0},
        {{"--seed", "6", "--population", "30", "--intercourse", "--cycles", "2500"}, 30, 0},
        {{"--seed", "7", "--load", Path("start.sim"), "--cycles", "5000"}, 20, 1500},
        {{"--seed", "8", "--load", Path("mating.sim"), "--cycles", "3000"}, 20, 700},
        {{"--seed", "4", "--population", "3", "--cycles", "3000"}, 3, 0},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        for (const std::string& more : {std::string("--phylogeny"), Path("whole.csv"), std::string("--phylogeny-living"),
                                        Path("living.csv"), std::string("--lineage"), Path("lineage.csv")}) {
            args.push_back(more);
        }
        const SimResult r = Sim(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const PhylogenyTable whole = ReadTable(ReadText(Path("whole.csv")), c.founders);
        std::size_t livingFounders = 0; // the founders some member descends from
        for (const std::string& line : AncestorsOfTheLiving(whole)) {
            livingFounders += line.find(",[],") != std::string::npos ? 1 : 0;
        }
        const PhylogenyTable living = ReadTable(ReadText(Path("living.csv")), livingFounders);
        ASSERT_EQ(whole.header, (std::vector<std::string>{"id", "ancestor_list", "origin_time", "destruction_time",
                                                           "generation", "family", "member"}));

        // The founders are 1 .. N in member order, at the run's first cycle.
        for (std::size_t i = 0; i < c.founders; ++i) {
            const PhylogenyEntry& f = whole.rows[whole.byId.at(static_cast<std::int64_t>(i + 1))];
            EXPECT_TRUE(f.parents.empty());
            EXPECT_EQ(f.origin, c.startCycle);
            EXPECT_EQ(f.fields[6], std::to_string(i));
        }
        // One row per life: the members at the end are inf, one per place.
        std::set<std::string> places;
        for (const PhylogenyEntry& e : whole.rows) {
            if (e.alive) {
                EXPECT_TRUE(places.insert(e.fields[6]).second) << e.line;
            }
        }
        EXPECT_EQ(places.size(), c.founders);

        // Each birth of the lineage is a row with the same parents and cycle,
        // and the life it took the place of ends at that cycle.
        const std::vector<std::string> births = Lines(ReadText(Path("lineage.csv")));
        ASSERT_EQ(births.size() - 1, whole.rows.size() - c.founders);
        EXPECT_GT(births.size(), 1u) << "the run should see births";
        for (std::size_t b = 1; b < births.size(); ++b) {
            long long cycle = 0, child = 0, p1 = 0, p2 = 0;
            ASSERT_EQ(std::sscanf(births[b].c_str(), "%lld,%lld,%lld,%lld", &cycle, &child, &p1, &p2), 4);
            const PhylogenyEntry& e = whole.rows[whole.byId.at(child)];
            EXPECT_EQ(e.origin, cycle) << e.line;
            EXPECT_EQ(e.parents, (std::vector<std::int64_t>{p1, p2})) << e.line;
        }
        // The pruned form is the whole one cut to the ancestors of the living.
        std::set<std::string> livingLines;
        for (const PhylogenyEntry& e : living.rows) {
            livingLines.insert(e.line);
        }
        EXPECT_EQ(livingLines, AncestorsOfTheLiving(whole));
    }
}

TEST_F(PhylogenyTest, ThePhylogenyChangesNothingInTheWorld)
{
    ASSERT_EQ(Sim({"--seed", "3", "--intercourse", "--cycles", "900", "--save", Path("a.sim")}).status, 0);
    ASSERT_EQ(Sim({"--seed", "3", "--intercourse", "--cycles", "900", "--save", Path("b.sim"), "--phylogeny",
                   Path("p.csv"), "--phylogeny-living", Path("l.csv")})
                  .status,
              0);
    EXPECT_EQ(ReadText(Path("a.sim")), ReadText(Path("b.sim")));
}

TEST_F(PhylogenyTest, AnEmptyWorldHasAnEmptyTable)
{
    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(OnSaveDocument(doc, Path("empty.sim"), error)) << error;
    ASSERT_EQ(Sim({"--load", Path("empty.sim"), "--cycles", "5", "--phylogeny", Path("p.csv")}).status, 0);
    EXPECT_EQ(ReadText(Path("p.csv")), std::string(kPhylogenyCsvHeader) + "\n");
}

TEST_F(PhylogenyTest, AnOutputThatCannotBeMadeStopsTheRunBeforeItStarts)
{
    const SimResult r = Sim({"--cycles", "10", "--phylogeny", Path("no/such/folder/p.csv"), "--save", Path("w.sim")});
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("no/such/folder/p.csv"), std::string::npos) << r.err;
    EXPECT_FALSE(fs::exists(Path("w.sim")));
}

// A manifest row's phylogeny.csv is the single-world form's file, and a row
// stopped anywhere and resumed from its checkpoint ends with the same
// phylogeny, series and world, byte for byte, also when a scheduled change
// falls between the checkpoint and the end.
TEST_F(PhylogenyTest, AResumedRowEndsWithTheBytesOfOneNeverStopped)
{
    struct Case {
        std::string manifest;
        std::vector<std::string> single; // the same run in the single-world form
    };
    const Case cases[] = {
        {"run_id,seed,population,cycles,every,phylogeny,schedule\n"
         "p,7,30,1400,50,1,250:drag=0.2;1050:visualRange=1.5\n",
         {"--seed", "7", "--population", "30", "--cycles", "1400", "--at", "250", "drag=0.2", "--at", "1050",
          "visualRange=1.5", "--phylogeny"}},
        {"run_id,seed,population,intercourse,cycles,every,breedingAge,phylogeny,schedule\n"
         "m,11,40,1,1400,7,5,living,1020:breedingAge=12;1020:impact=2\n",
         {}},
    };
    for (const Case& c : cases) {
        Manifest manifest;
        std::vector<std::string> errors;
        ASSERT_TRUE(ParseManifest(c.manifest, "m", dir, manifest, errors)) << errors[0];
        const ManifestRow& row = manifest.rows[0];
        const auto run = [&](const std::string& out, std::int64_t stopAfter) {
            RowRunSettings settings;
            settings.outDir = Path(out);
            settings.checkpointEvery = 300;
            std::string error;
            try {
                EXPECT_TRUE(RunManifestRow(row, settings, error, [&](std::int64_t t) {
                    if (t == stopAfter) throw 0;
                })) << error;
            } catch (int) {
            }
        };
        const auto file = [&](const std::string& out, const char* name) {
            return ReadText(Path(out) + "/" + row.runId + "/" + name);
        };
        run("whole", -1);
        const std::string phylogeny = file("whole", kPhylogenyFile);
        // The pruned form keeps the founders some member descends from.
        std::size_t founders = 0;
        for (std::size_t at = phylogeny.find(",[],"); at != std::string::npos; at = phylogeny.find(",[],", at + 1)) {
            founders++;
        }
        if (row.options.phylogeny) {
            EXPECT_EQ(founders, static_cast<std::size_t>(row.options.population));
        }
        ReadTable(phylogeny, founders);
        // Stopped after one checkpoint, just after it, just before the next,
        // after the scheduled changes, and carried on each time.
        for (const std::int64_t stop : {300, 301, 899, 1200, 1399}) {
            const std::string out = "stopped-" + std::to_string(stop);
            run(out, stop);
            run(out, -1);
            EXPECT_EQ(file(out, kPhylogenyFile), phylogeny) << row.runId << " stopped after " << stop;
            EXPECT_EQ(file(out, kStatsFile), file("whole", kStatsFile)) << row.runId << " stopped after " << stop;
            EXPECT_TRUE(file(out, kWorldFile) == file("whole", kWorldFile)) << row.runId << " stopped after " << stop;
        }
        // The single-world form writes the same table for the same run.
        if (!c.single.empty()) {
            std::vector<std::string> args = c.single;
            args.push_back(Path("single.csv"));
            ASSERT_EQ(Sim(args).status, 0);
            EXPECT_EQ(ReadText(Path("single.csv")), phylogeny);
        }
    }
}
