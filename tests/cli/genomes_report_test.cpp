// quorvel-sim --genomes FILE --every K: each sample holds every member's
// genome and figures as the world has them, and each member's number in
// the phylogeny of the same run.
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animat/animat.h"
#include "cli/genomes_report.h"
#include "common/phylogeny_reader.h"
#include "io/document_files.h"
#include "sim_process.h"
#include "world/quorvel_doc.h"

namespace {

// Runs the simulator once with three outputs and compares them: the last sample of the genome
// table must equal the saved world field by field, because both are taken at cycle 2500. The last
// field of a row then leads into the phylogeny of that run, whose row must be alive and in the
// same place. A second test holds the rule that --every is refused when no report uses it.
class GenomesReportTest : public SimProcessTest {};

// A separator at the very end adds no empty part, so a text ending in a line break gives exactly
// its lines.
std::vector<std::string> Split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);) {
        parts.push_back(part);
    }
    return parts;
}

} // namespace

TEST_F(GenomesReportTest, TheLastSampleIsTheSavedWorld)
{
    const SimResult r = Sim({"--seed", "2", "--population", "12", "--nodes", "9", "--cycles", "2500", "--genomes",
                             Path("g.csv"), "--every", "500", "--save", Path("w.sim"), "--phylogeny", Path("p.csv")});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::vector<std::string> lines = Split(ReadText(Path("g.csv")), '\n');
    // One header, then 2500 / 500 = 5 samples of 12 members each, 61 lines in all.
    ASSERT_EQ(lines.size(), 1u + 5u * 12u);
    EXPECT_EQ(lines[0], kGenomesCsvHeader);
    EXPECT_EQ(lines[1].substr(0, 6), "500,0,");

    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(OnOpenDocument(doc, Path("w.sim"), error)) << error;
    PhylogenyTable phylogeny;
    ASSERT_TRUE(ReadPhylogenyStrictly(ReadText(Path("p.csv")), 12, phylogeny, error)) << error;
    for (int i = 0; i < 12; ++i) {
        // Skips the header and four whole samples: member 0 of the fifth sample is at index 49,
        // member 11 at index 60.
        const std::vector<std::string> fields = Split(lines[static_cast<std::size_t>(4 * 12 + 1 + i)], ',');
        ASSERT_EQ(fields.size(), 7u);
        const CAnimat& a = *doc.m_animats[static_cast<std::size_t>(i)];
        EXPECT_EQ(fields[0], "2500");
        EXPECT_EQ(fields[1], std::to_string(i));
        std::string genome;
        // Rebuilds the field as four-digit lower-case hex words with single blanks between them;
        // only the first word goes without a leading blank.
        for (const GeneWord w : a.m_genome) {
            char word[8];
            std::snprintf(word, sizeof word, "%s%04x", genome.empty() ? "" : " ", static_cast<unsigned>(w));
            genome += word;
        }
        EXPECT_EQ(fields[2], genome);
        EXPECT_EQ(Split(fields[2], ' ').size(), 62u); // nine nodes
        // Compared without a tolerance, so the report must print enough digits for the number to
        // read back to the same double.
        EXPECT_EQ(std::strtod(fields[3].c_str(), nullptr), a.m_energy);
        EXPECT_EQ(fields[4], std::to_string(a.m_age));
        EXPECT_EQ(std::strtod(fields[5].c_str(), nullptr), a.m_generation);
        // The member's own row in the phylogeny: still there, in this place.
        const PhylogenyEntry& life = phylogeny.rows.at(phylogeny.byId.at(std::stoll(fields[6])));
        EXPECT_TRUE(life.alive) << life.line;
        EXPECT_EQ(life.fields[6], std::to_string(i));
    }
}

TEST_F(GenomesReportTest, EveryNeedsAReport)
{
    EXPECT_EQ(Sim({"--every", "10", "--genomes", Path("g.csv")}).status, 0);
    const SimResult r = Sim({"--every", "10"});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("--every needs --csv or --genomes"), std::string::npos) << r.err;
}
