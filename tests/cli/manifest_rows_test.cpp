// Picking rows out of a large table by a scan of its record boundaries finds
// the records, fields and lines that reading the whole table finds.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "base/content_digest.h"
#include "cli/csv_table.h"
#include "cli/manifest_rows.h"

namespace {

// Compares ReadTableRows, which picks a range of rows from a file, with ParseCsv, which reads the
// whole text, on the same tables. Small tables with awkward line ends, blanks and quotes are tried
// with every range up to just past the end, and one long table is tried at a few places. The
// digest that the range read can also fill in is checked against one of the full text, and the
// last test checks the digest by itself. Each test that needs a file writes it into a fresh
// temporary directory.
class ManifestRowsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-rows-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string Write(const std::string& text)
    {
        const std::string path = dir + "/table.csv";
        // Binary mode keeps the CRLF and LF bytes as given. The stream is a temporary, so the file
        // is flushed and closed before the path is returned. Each call replaces the table before
        // it.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    std::string dir;
};

TEST_F(ManifestRowsTest, FindsWhatReadingTheWholeTableFinds)
{
    const std::string tables[] = {
        "run_id,seed\na,1\nb,2\nc,3\n",
        "run_id,seed\na,1\nb,2\nc,3",                                  // no line break at the end
        "\xEF\xBB\xBFrun_id,seed\r\na,1\r\nb,2\r\n",                   // a byte-order mark, CRLF
        "\n  \nrun_id,seed\n\n \t\na,1\n\nb,2\n   \n",                  // blank lines everywhere
        "run_id,load\na,\"x\ny\"\nb,\"q\"\"\n\"\"\"\nc,\"\"\n\"d\",\"e,f\"\n", // quotes over lines
        "run_id,seed\na,1\r\n\"b\r\nc\",2\n\r\nz, 5 \n",
    };
    for (const std::string& text : tables) {
        const std::string path = Write(text);
        std::vector<CsvRecord> whole;
        std::string error;
        ASSERT_TRUE(ParseCsv(text, whole, error)) << error;
        // Rows are numbered from 1 and the header is whole[0], so row n is whole[n].
        const std::int64_t rows = static_cast<std::int64_t>(whole.size()) - 1;
        // The ranges also start one past the last row and end two past it, so partly and wholly
        // missing ranges are covered.
        for (std::int64_t first = 1; first <= rows + 1; ++first) {
            for (std::int64_t last = first; last <= rows + 2; ++last) {
                TableRows table;
                int errorNumber = 0;
                ContentDigest digest;
                ASSERT_TRUE(ReadTableRows(path, first, last, table, errorNumber, error, &digest)) << error;
                ASSERT_TRUE(table.hasHeader);
                EXPECT_EQ(table.header.fields, whole[0].fields);
                EXPECT_EQ(table.header.line, whole[0].line);
                // With 3 rows, the range 2..5 gives min(5, 3) - 2 + 1 = 2 rows, and 4..4 gives 3 -
                // 4 + 1 = 0. A range past the end is no error: it yields the rows there are.
                ASSERT_EQ(static_cast<std::int64_t>(table.rows.size()),
                          std::max<std::int64_t>(0, std::min(last, rows) - first + 1))
                    << text << " " << first << ".." << last;
                for (std::size_t k = 0; k < table.rows.size(); ++k) {
                    const CsvRecord& expected = whole[static_cast<std::size_t>(first) + k];
                    EXPECT_EQ(table.rows[k].fields, expected.fields) << text;
                    EXPECT_EQ(table.rows[k].line, expected.line) << text;
                }
                // The total is checked only when the range asks for more rows than exist, since
                // the end of the table must then have been met.
                if (last > rows) {
                    EXPECT_TRUE(table.reachedEnd);
                    EXPECT_EQ(table.totalRows, rows);
                }
                // The digest is the whole file's, however much the rows needed.
                ContentDigest all;
                all.Add(text.data(), text.size());
                EXPECT_EQ(digest.Hex(), all.Hex());
            }
        }
    }
}

// A long table is scanned in pieces; rows across their seams come out whole.
TEST_F(ManifestRowsTest, RowsAcrossTheReadsSeamsComeOutWhole)
{
    std::string text = "run_id,load\n";
    for (int i = 1; i <= 60000; ++i) {
        text += "r" + std::to_string(i) + (i % 7 == 0 ? ",\"two\nlines\"\n" : ",plain-" + std::string(30, 'x') + "\n");
    }
    const std::string path = Write(text);
    std::vector<CsvRecord> whole;
    std::string error;
    ASSERT_TRUE(ParseCsv(text, whole, error));
    // The last start asks for rows 60000 to 60002, of which only the first exists, so the loop
    // runs over the rows returned.
    for (const std::int64_t first : {1, 29999, 45678, 60000}) {
        TableRows table;
        int errorNumber = 0;
        ASSERT_TRUE(ReadTableRows(path, first, first + 2, table, errorNumber, error)) << error;
        for (std::size_t k = 0; k < table.rows.size(); ++k) {
            EXPECT_EQ(table.rows[k].fields, whole[static_cast<std::size_t>(first) + k].fields) << first;
            EXPECT_EQ(table.rows[k].line, whole[static_cast<std::size_t>(first) + k].line) << first;
        }
    }
}

TEST(ContentDigestTest, DoesNotDependOnHowTheBytesArriveAndTellsFilesApart)
{
    std::string text;
    // Since 7 is odd, the low byte of i * 7 + 3 takes all 256 values before it repeats, so zero
    // bytes and bytes above 127 are covered.
    for (int i = 0; i < 1000; ++i) {
        text += static_cast<char>(i * 7 + 3);
    }
    ContentDigest once;
    once.Add(text.data(), text.size());
    // Most of these sizes don't divide 1000, so the last piece is short: with 7 it has 6 bytes.
    // The sizes 7, 8 and 9 lie on both sides of an eight-byte step.
    for (const std::size_t piece : {1u, 3u, 7u, 8u, 9u, 100u}) {
        ContentDigest pieces;
        for (std::size_t at = 0; at < text.size(); at += piece) {
            pieces.Add(text.data() + at, std::min(piece, text.size() - at));
        }
        EXPECT_EQ(pieces.Hex(), once.Hex()) << piece;
    }
    std::string other = text;
    // Flips a single bit in the middle and leaves the length alone.
    other[500] ^= 1;
    ContentDigest changed;
    changed.Add(other.data(), other.size());
    EXPECT_NE(changed.Hex(), once.Hex());
    ContentDigest longer;
    // One zero byte more must change the digest, so the length counts even where the added byte is
    // zero. The joined string is a temporary that lives until Add returns.
    longer.Add((text + '\0').data(), text.size() + 1);
    EXPECT_NE(longer.Hex(), once.Hex());
    EXPECT_EQ(once.Hex().size(), 16u);
}

} // namespace
