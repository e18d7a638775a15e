// Gathering: the one-row summaries of the runs in a folder joined into one
// table, ordered by run (the manifest's order when it is given, else by the
// runs' folder names), with the union of their columns.
#include "cli/gather_command.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/csv_table.h"
#include "cli/manifest.h"
#include "cli/run_row.h"

const char* const kGatherUsage = "usage: quorvel-sim gather DIR [--manifest FILE] > results.csv";

const char* const kGatherHelp =
    "Joins the summary.csv of every finished run in DIR's subfolders into one table\n"
    "on standard output, one row per run, ordered by run id. The header is written\n"
    "even when no run has finished.\n"
    "\n"
    "  --manifest FILE  order the rows as the manifest does, and name the runs that\n"
    "                   have not finished (exit status 4)\n"
    "\n"
    "Exit status: 0 done, 2 bad arguments, 3 a folder or summary that cannot be\n"
    "read, 4 no run has finished, or (with --manifest) some have not.";

namespace {

namespace fs = std::filesystem;

constexpr int kExitBadArguments = 2;
constexpr int kExitFileError = 3;
// Returned after the table has been written, so the rows of the finished runs are there even with
// this status.
constexpr int kExitUnfinished = 4;

// Messages go to standard error because standard output carries the table.
void Complain(const std::string& message)
{
    std::fprintf(stderr, "quorvel-sim gather: %s\n", message.c_str());
}

// Once ReadSummary has succeeded, both lists have the same length and values[i] belongs to
// header[i].
struct Summary {
    std::vector<std::string> header;
    std::vector<std::string> values;
};

bool ReadSummary(const fs::path& path, Summary& summary, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path.string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<CsvRecord> records;
    if (!ParseCsv(text.str(), records, error)) {
        error = path.string() + ": " + error;
        return false;
    }
    // An empty file gives no records and is refused here too. The equal lengths let the writing
    // pass index values by a position found in the header.
    if (records.size() != 2 || records[0].fields.size() != records[1].fields.size()) {
        error = path.string() + ": not a summary (a header and one row of the same length)";
        return false;
    }
    summary.header = records[0].fields;
    summary.values = records[1].fields;
    return true;
}

} // namespace

int GatherCommand(int argc, char** argv)
{
    std::string dir;
    std::string manifestPath;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::printf("%s\n\n%s\n", kGatherUsage, kGatherHelp);
            return std::fflush(stdout) == 0 ? 0 : kExitFileError;
        }
        if (arg == "--manifest") {
            if (i + 1 >= argc) {
                Complain("--manifest needs a value");
                std::fprintf(stderr, "%s\n", kGatherUsage);
                return kExitBadArguments;
            }
            // The next argument is taken as the file name whatever it looks like, even when it
            // starts with a dash.
            manifestPath = argv[++i];
        } else if (arg.starts_with("-") || !dir.empty()) {
            Complain((arg.starts_with("-") ? "unknown option '" : "unexpected argument '") + std::string(arg) + "'");
            std::fprintf(stderr, "%s\n", kGatherUsage);
            return kExitBadArguments;
        } else {
            dir = arg;
        }
    }
    if (dir.empty()) {
        Complain("the folder of the runs is needed");
        std::fprintf(stderr, "%s\n", kGatherUsage);
        return kExitBadArguments;
    }

    // The runs to gather, in order.
    std::vector<std::string> runs;
    // Filled only when a manifest is given, since a folder listing alone cannot tell which runs
    // were expected.
    std::vector<std::string> missing;
    if (!manifestPath.empty()) {
        // Row by row, so that a manifest of millions of rows is held as its
        // run ids alone.
        ManifestReader reader;
        std::vector<std::string> errors;
        ManifestRow row;
        if (reader.Open(manifestPath, errors) == ManifestStatus::Good) {
            while (reader.Next(row, errors)) {
                // Once the status is no longer Good, the loop goes on calling Next with the same
                // error list but looks up no more runs. The test after the loop then ends the
                // command before any of the table is written.
                if (reader.Status() != ManifestStatus::Good) {
                    continue;
                }
                (RunIsDone(dir, row) ? runs : missing).push_back(row.runId);
            }
        }
        if (reader.Status() != ManifestStatus::Good) {
            for (const std::string& e : errors) {
                Complain(e);
            }
            return reader.Status() == ManifestStatus::Unreadable ? kExitFileError : kExitBadArguments;
        }
    } else {
        std::error_code ec;
        fs::directory_iterator it(dir, ec);
        if (ec) {
            Complain(dir + ": " + ec.message());
            return kExitFileError;
        }
        for (const fs::directory_entry& entry : it) {
            // With an error code these checks answer false instead of throwing, so an entry that
            // cannot be examined is passed over like one without a summary.
            std::error_code ignored;
            if (entry.is_directory(ignored) && fs::is_regular_file(entry.path() / kSummaryFile, ignored)) {
                runs.push_back(entry.path().filename().string());
            }
        }
        // A directory is listed in no specified order, so sorting makes the result repeatable.
        // Names compare as text: run10 comes before run2.
        std::sort(runs.begin(), runs.end());
    }

    // Twice through the summaries: first for the union of their columns,
    // then to write each run's row, so that only one summary is held at a time.
    // (Runs of one program version share their header, which is looked at
    // once for each change.)
    std::vector<std::string> columns;
    std::vector<std::string> lastHeader;
    for (const std::string& run : runs) {
        Summary summary;
        std::string error;
        if (!ReadSummary(fs::path(dir) / run / kSummaryFile, summary, error)) {
            Complain(error);
            return kExitFileError;
        }
        if (summary.header == lastHeader) {
            continue;
        }
        // Columns keep the order in which they first appear: the headers a,b and then a,c give
        // a,b,c. The linear search is run only when the header differs from the previous run's.
        for (const std::string& column : summary.header) {
            if (std::find(columns.begin(), columns.end(), column) == columns.end()) {
                columns.push_back(column);
            }
        }
        lastHeader = std::move(summary.header);
    }
    // Without a finished run the table is its header alone, so that a
    // reader still finds the columns.
    if (columns.empty()) {
        std::vector<CsvRecord> header;
        std::string ignored;
        ParseCsv(SummaryHeader(), header, ignored);
        columns = header.front().fields;
    }
    const auto write = [](const std::string& line) {
        return std::fwrite(line.data(), 1, line.size(), stdout) == line.size();
    };
    bool written = write(CsvLine(columns) + "\n");
    // Cleared so that the first run of the second pass builds its own column map, even if its
    // header equals the last one seen in the first pass.
    lastHeader.clear();
    std::vector<std::ptrdiff_t> source; // for each column, where the summary holds it (-1: not at all)
    for (std::size_t r = 0; r < runs.size() && written; ++r) {
        Summary summary;
        std::string error;
        if (!ReadSummary(fs::path(dir) / runs[r] / kSummaryFile, summary, error)) {
            // The summary was readable in the first pass but is not now. Rows already written stay
            // in the output and are flushed ahead of the message; the exit status tells that the
            // table is incomplete.
            std::fflush(stdout);
            Complain(error);
            return kExitFileError;
        }
        // The map is rebuilt only when the header changes. With columns a,b,c and a summary headed
        // a,c it becomes 0, -1, 1.
        if (summary.header != lastHeader || source.empty()) {
            source.clear();
            for (const std::string& column : columns) {
                const auto at = std::find(summary.header.begin(), summary.header.end(), column);
                source.push_back(at == summary.header.end() ? -1 : at - summary.header.begin());
            }
            lastHeader = summary.header;
        }
        // One value for each column of the union, so that all rows are as long as the header. With
        // the map 0, -1, 1 the values x,z are written as x,,z.
        std::vector<std::string> values;
        for (const std::ptrdiff_t at : source) {
            values.push_back(at < 0 ? std::string() : summary.values[static_cast<std::size_t>(at)]);
        }
        written = write(CsvLine(values) + "\n");
    }
    // Output is buffered, so a full disk or closed pipe may show only at the flush. EIO stands in
    // when errno was not set, so that the message still names an error.
    if (!written || std::fflush(stdout) != 0) {
        Complain(std::string("standard output: ") + std::strerror(errno != 0 ? errno : EIO));
        return kExitFileError;
    }
    // Not an early return: with a manifest the unfinished runs are still named below.
    if (runs.empty()) {
        Complain("no finished runs in " + dir);
    }
    if (!missing.empty()) {
        std::string list;
        // The list stops at 20 names while the counts stay complete: with 23 of 100 runs missing,
        // the message says 23 of 100, names 20 and ends in dots.
        for (std::size_t i = 0; i < missing.size() && i < 20; ++i) {
            list += (i > 0 ? ", " : "") + missing[i];
        }
        if (missing.size() > 20) {
            list += ", ...";
        }
        Complain(std::to_string(missing.size()) + " of " + std::to_string(missing.size() + runs.size()) +
                 " runs have not finished: " + list);
        return kExitUnfinished;
    }
    // Reached with nothing missing, so an empty list here means that the folder had no finished
    // run or the manifest gave no rows.
    return runs.empty() ? kExitUnfinished : 0;
}
