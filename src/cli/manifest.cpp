// Reading a manifest: every cell checked as the single-world options and the
// settings dialogs check it, before anything runs or is written.
#include "cli/manifest.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "base/content_digest.h"
#include "cli/csv_table.h"
#include "io/archive_error.h"
#include "io/world_file_length.h"
#include "cli/manifest_rows.h"
#include "world/settings_table.h"

namespace {

// The columns read through the single-world option of the same name.
struct OptionColumn {
    const char* column;
    const char* option;
};
// Cells are checked in this order, so the messages of a row with several faults follow it rather
// than the order of the file's columns.
constexpr OptionColumn kOptionColumns[] = {
    {"seed", "--seed"},   {"population", "--population"}, {"nodes", "--nodes"},
    {"initial_mutation", "--initial-mutation"}, {"cycles", "--cycles"}, {"every", "--every"},
};

// Names a user may reach for that the manifest spells otherwise.
const std::map<std::string, std::string> kOtherSpellings = {
    {"nodeCount", "nodes"},
    {"initialMutation", "initial_mutation"},
    {"initial-mutation", "initial_mutation"},
    {"id", "run_id"},
    {"run", "run_id"},
};

// Strips spaces and tabs only. For "  ab " first is 2 and last is 3, so the length is 3 - 2 + 1 =
// 2. A cell of blanks alone becomes empty, which CheckRow takes as not given.
std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

// Reads the cells of one row into that row and adds a message for each fault. No method stops the
// checking, so one row can gather several messages. It holds references only, so the name, the row
// and the error list must outlive it.
class RowChecker {
public:
    RowChecker(const std::string& name, ManifestRow& row, std::vector<std::string>& errors)
        : m_name(name), m_row(row), m_errors(errors)
    {
    }

    void Fail(const std::string& column, const std::string& message)
    {
        m_errors.push_back(m_name + ": row " + std::to_string(m_row.row) + " (line " +
                           std::to_string(m_row.line) + "), column " + column + ": " + message);
    }

    // An integer option, parsed exactly as the single-world form parses it.
    void Option(const OptionColumn& c, const std::string& value)
    {
        // The parser takes an argv of writable characters, so the texts are copied into local
        // strings, which must live until the call returns because argv holds pointers into them.
        std::string option = c.option;
        std::string text = value;
        // --every is taken only beside --csv; the CSV of a run is always written.
        std::string csv = "--csv";
        std::string csvPath = "stats.csv";
        std::vector<char*> argv = {const_cast<char*>("quorvel-sim")};
        if (option == "--every") {
            argv.push_back(csv.data());
            argv.push_back(csvPath.data());
        }
        argv.push_back(option.data());
        argv.push_back(text.data());
        argv.push_back(nullptr);
        std::string error;
        // The count leaves out the closing null: for a seed of 7, argv holds the program name,
        // --seed, 7 and null, so argc is 3. All option columns of a row share one options object,
        // so this needs the parser to leave the values of earlier calls in place.
        const bool parsed = ParseSimOptions(static_cast<int>(argv.size()) - 1, argv.data(), m_row.options, error);
        // Takes back the borrowed --csv, so that the row's options do not look as if the manifest
        // had asked for a CSV at that path.
        m_row.options.csv = false;
        m_row.options.csvPath.clear();
        if (!parsed) {
            // Fail names the column already, so the option's name is cut from the front of the
            // message: one that begins with "--nodes " loses those 8 characters. Other messages
            // stay whole.
            const std::string prefix = option + " ";
            if (error.starts_with(prefix)) {
                error.erase(0, prefix.size());
            }
            Fail(c.column, error);
        }
    }

    void Intercourse(const std::string& value)
    {
        if (value == "0" || value == "1") {
            m_row.options.intercourse = value == "1";
        } else {
            Fail("intercourse", "must be 0 or 1, not '" + value + "'");
        }
    }

    // CYCLE:NAME=VALUE;... with each value read as its dialog reads it.
    void Schedule(const std::string& value)
    {
        std::string error;
        if (!m_row.options.schedule.AddCell(value, error)) {
            Fail("schedule", error);
        }
    }

    // 1 for the whole phylogeny, living for the pruned form, 0 for none.
    void Phylogeny(const std::string& value)
    {
        if (value == "0" || value == "1" || value == "living") {
            // Both flags are set together, so at most one of them is true: "living" gives
            // phylogeny false and phylogenyLiving true. A refused value leaves both as they were.
            m_row.options.phylogeny = value == "1";
            m_row.options.phylogenyLiving = value == "living";
        } else {
            Fail("phylogeny", "must be 0, 1 or living, not '" + value + "'");
        }
    }

    // The settings' cells, read as their dialog fields read them: the faults
    // of the Glidon Properties fields first, then those of Animat
    // Properties, each dialog's in its order of exchange.
    void SettingCells(const std::map<std::string, std::string>& cells)
    {
        for (const SettingsDialog dialog : {SettingsDialog::Glidon, SettingsDialog::Animat}) {
            for (const Setting* s : DialogSettings(dialog)) {
                const auto it = cells.find(s->name);
                if (!s->runnerColumn || it == cells.end()) {
                    continue;
                }
                std::string message;
                // The test asks whether Parse gave a value, not whether the value is non-zero, so
                // a setting of 0 is stored like any other.
                if (const std::optional<double> value = s->Parse(it->second, message)) {
                    m_row.settings.Set(*s, *value);
                } else {
                    Fail(s->name, message + " (not '" + it->second + "')");
                }
            }
        }
    }

private:
    const std::string& m_name;
    ManifestRow& m_row;
    std::vector<std::string>& m_errors;
};

// Goes through the whole header before answering, so every fault in it is told at once. Refusing a
// column given twice matters to CheckRow, which keeps cells in a map by column name: the later
// cell would silently replace the earlier. Names are trimmed before they are compared.
bool CheckHeader(const std::string& name, const CsvRecord& header, std::vector<std::string>& errors)
{
    const std::vector<std::string>& known = ManifestColumns();
    std::set<std::string> seen;
    bool good = true;
    for (std::size_t i = 0; i < header.fields.size(); ++i) {
        const std::string column = Trimmed(header.fields[i]);
        const std::string where = name + ": header, column " + std::to_string(i + 1) + " '" + column + "': ";
        if (std::find(known.begin(), known.end(), column) == known.end()) {
            const auto other = kOtherSpellings.find(column);
            errors.push_back(where + "not a column a manifest may have" +
                             (other != kOtherSpellings.end() ? " (did you mean " + other->second + "?)" : ""));
            good = false;
        } else if (!seen.insert(column).second) {
            errors.push_back(where + "given twice");
            good = false;
        }
    }
    if (seen.count("run_id") == 0) {
        errors.push_back(name + ": header: the run_id column is missing");
        good = false;
    }
    return good;
}

// Fills row from one record and tells its faults. The header must be trimmed and passed by
// CheckHeader, since unknown columns are not looked for here. A faulty row is left partly filled,
// with runId empty if the id itself was refused.
void CheckRow(const std::string& name, const std::string& folder, const std::vector<std::string>& header,
              const CsvRecord& record, ManifestRow& row, std::vector<std::string>& errors)
{
    RowChecker check(name, row, errors);
    // With a cell too many or too few, values may sit under the wrong columns, so the row gets
    // this one message and nothing more is read. Its runId stays empty, which keeps it out of the
    // search for repeated ids.
    if (record.fields.size() != header.size()) {
        check.Fail("-", "has " + std::to_string(record.fields.size()) + " cells, the header " +
                            std::to_string(header.size()));
        return;
    }
    std::map<std::string, std::string> cells;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string value = Trimmed(record.fields[i]);
        // An empty cell counts as a missing column, in the fingerprint as well. Under the header
        // run_id,seed,nodes a row "a,7," gives "run_id=a" and "seed=7", each ended by a newline.
        // The parts follow the header's order, so moving columns changes the fingerprint.
        if (!value.empty()) {
            cells[header[i]] = value;
            row.fingerprint += header[i] + "=" + value + "\n";
        }
    }
    const auto runId = cells.find("run_id");
    if (runId == cells.end()) {
        check.Fail("run_id", "is empty");
    } else if (IsReservedRunId(runId->second)) {
        check.Fail("run_id", "'" + runId->second + "' is the name of a file the sweep tools keep beside the runs");
    } else if (!IsValidRunId(runId->second)) {
        check.Fail("run_id", "'" + runId->second +
                                 "' may hold only letters, digits, '.', '_' and '-', not start with '.' or '-', "
                                 "and have at most 100 characters");
    } else {
        row.runId = runId->second;
    }
    for (const OptionColumn& c : kOptionColumns) {
        const auto it = cells.find(c.column);
        if (it != cells.end()) {
            check.Option(c, it->second);
        }
    }
    if (const auto it = cells.find("intercourse"); it != cells.end()) {
        check.Intercourse(it->second);
    }
    if (const auto it = cells.find("schedule"); it != cells.end()) {
        check.Schedule(it->second);
    }
    if (const auto it = cells.find("phylogeny"); it != cells.end()) {
        check.Phylogeny(it->second);
    }
    if (const auto it = cells.find("load"); it != cells.end()) {
        row.options.load = true;
        row.loadAsGiven = it->second;
        std::filesystem::path path(it->second);
        // An absolute path, or any path when the folder is empty, is kept as given. Otherwise the
        // manifest's folder goes in front: "worlds/a" in a manifest from "exp" becomes
        // "exp/worlds/a".
        if (path.is_relative() && !folder.empty()) {
            path = std::filesystem::path(folder) / path;
        }
        row.options.loadPath = path.string();
        // These cells were already read above, so a population that is malformed and also stands
        // beside load gets two messages.
        for (const char* column : {"population", "nodes", "intercourse"}) {
            if (cells.count(column) != 0) {
                check.Fail(column, "does not apply to a loaded world (load is given)");
            }
        }
    }
    check.SettingCells(cells);
}

} // namespace

// Names here must be in lower case, because IsReservedRunId compares them with the folded id. The
// header declares the array with a bound of 3, so adding a name means changing that bound too.
const char* const kReservedRunIds[] = {"slurm", "results.csv", "results.csv.partial"};

const std::vector<std::string>& ManifestColumns()
{
    // Built once, at the first call, and kept for the life of the program, so callers may hold the
    // reference. The settings marked as runner columns come between load and schedule, in the
    // order of the settings table.
    static const std::vector<std::string> columns = [] {
        std::vector<std::string> all = {
            "run_id", "seed", "population", "intercourse", "nodes", "initial_mutation", "cycles", "every", "load",
        };
        for (const Setting& s : Settings()) {
            if (s.runnerColumn) {
                all.push_back(s.name);
            }
        }
        // Later columns, after those of the first releases.
        all.push_back("schedule");
        all.push_back("phylogeny");
        return all;
    }();
    return columns;
}

// Changes only the letters A to Z, whatever the locale, so "Run_A" becomes "run_a" and all other
// bytes stay as they are.
std::string FoldedRunId(std::string_view id)
{
    std::string folded(id);
    for (char& c : folded) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return folded;
}

bool IsReservedRunId(std::string_view id)
{
    const std::string folded = FoldedRunId(id);
    for (const char* name : kReservedRunIds) {
        if (folded == name) {
            return true;
        }
    }
    return false;
}

bool IsValidRunId(std::string_view id)
{
    // The test for an empty id must come first, since front() needs at least one character. The
    // limit of 100 is itself allowed.
    if (id.empty() || id.size() > 100 || id.front() == '.' || id.front() == '-' || IsReservedRunId(id)) {
        return false;
    }
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
                        c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

namespace {

// The run ids seen so far, so that a second row naming the same folder is
// refused (by the ids' folded forms, the first spelling kept for the
// message only where folding changed it).
class RunIds {
public:
    // Rows without an accepted id are passed over, as they have their own message already. If row
    // 1 is "Run1" and row 4 is "run1", both fold to "run1", and row 4 is refused with a message
    // that names row 1 and the spelling "Run1".
    void Check(const std::string& name, ManifestRow& row, std::vector<std::string>& errors)
    {
        if (row.runId.empty()) {
            return;
        }
        std::string folded = FoldedRunId(row.runId);
        // When the key is already there, emplace changes nothing and gives the earlier entry, so a
        // third row with the same id is also told of the first one.
        const auto [it, fresh] = m_firstRowOf.emplace(folded, row.row);
        if (fresh) {
            if (folded != row.runId) {
                m_spellingOf.emplace(std::move(folded), row.runId);
            }
            return;
        }
        const auto spelling = m_spellingOf.find(it->first);
        // No stored spelling means that the first id was in lower case already, so the key itself
        // is how it was written.
        const std::string& first = spelling != m_spellingOf.end() ? spelling->second : it->first;
        RowChecker(name, row, errors)
            .Fail("run_id", "'" + row.runId + "' is the run id of row " + std::to_string(it->second) +
                                (first == row.runId ? "" : " ('" + first + "', in other letter cases)") + " too");
    }

private:
    std::unordered_map<std::string, int> m_firstRowOf;
    std::unordered_map<std::string, std::string> m_spellingOf;
};

std::vector<std::string> TrimmedHeader(const CsvRecord& headerRecord)
{
    std::vector<std::string> header;
    for (const std::string& field : headerRecord.fields) {
        header.push_back(Trimmed(field));
    }
    return header;
}

// Checks the header and the rows (numbered from firstRow) of a manifest.
bool CheckRecords(const std::string& name, const std::string& folder, const CsvRecord& headerRecord,
                  const std::vector<CsvRecord>& records, std::int64_t firstRow, Manifest& manifest,
                  std::vector<std::string>& errors)
{
    // After a bad header no row is checked, since each would repeat the same trouble.
    if (!CheckHeader(name, headerRecord, errors)) {
        return false;
    }
    const std::vector<std::string> header = TrimmedHeader(headerRecord);
    // Repeated ids are found only among the records given here; with part of a manifest, a twin
    // outside that part goes unnoticed.
    RunIds ids;
    for (std::size_t r = 0; r < records.size(); ++r) {
        ManifestRow row;
        row.row = static_cast<int>(firstRow + static_cast<std::int64_t>(r));
        row.line = records[r].line;
        CheckRow(name, folder, header, records[r], row, errors);
        ids.Check(name, row, errors);
        // Faulty rows are kept too, so the list may be filled even when the answer is false.
        manifest.rows.push_back(std::move(row));
    }
    // Judges by the whole error list, so callers must clear it before they come here.
    return errors.empty();
}

} // namespace

bool ParseManifest(std::string_view text, const std::string& name, const std::string& folder,
                   Manifest& manifest, std::vector<std::string>& errors)
{
    manifest.rows.clear();
    errors.clear();
    std::vector<CsvRecord> records;
    std::string error;
    if (!ParseCsv(text, records, error)) {
        errors.push_back(name + ": " + error);
        return false;
    }
    if (records.empty()) {
        errors.push_back(name + ": no header");
        return false;
    }
    // A copy, not a reference, because the erase below moves the first row into the header's
    // place.
    const CsvRecord header = records.front();
    records.erase(records.begin());
    if (!CheckRecords(name, folder, header, records, 1, manifest, errors)) {
        return false;
    }
    if (manifest.rows.empty()) {
        errors.push_back(name + ": no rows after the header");
    }
    return errors.empty();
}

ManifestStatus ReadManifestRows(const std::string& path, std::int64_t first, std::int64_t count, Manifest& manifest,
                                std::vector<std::string>& errors, std::int64_t& totalRows)
{
    manifest.rows.clear();
    errors.clear();
    totalRows = -1;
    // Guards the sum against overflow: first 101 and count 50 give 150, while a count too large to
    // add stops at INT64_MAX. This expects first to be 1 or more.
    const std::int64_t last = count - 1 >= INT64_MAX - first ? INT64_MAX : first + count - 1;
    TableRows table;
    int errorNumber = 0;
    std::string error;
    ContentDigest digest;
    if (!ReadTableRows(path, first, last, table, errorNumber, error, &digest)) {
        errors.push_back(path + ": " + (errorNumber != 0 ? std::string(std::strerror(errorNumber)) : error));
        // An error number means the system could not read the file; without one, the text tells
        // what is wrong in the table itself.
        return errorNumber != 0 ? ManifestStatus::Unreadable : ManifestStatus::Refused;
    }
    if (!table.hasHeader) {
        errors.push_back(path + ": no header");
        return ManifestStatus::Refused;
    }
    manifest.path = path;
    manifest.digest = digest.Hex();
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!CheckRecords(path, folder, table.header, table.rows, first, manifest, errors)) {
        return ManifestStatus::Refused;
    }
    // Only an empty manifest is refused here. A range that starts past the last row, such as row
    // 11 of 10, is Good with no rows, and totalRows tells the caller why.
    if (table.reachedEnd) {
        totalRows = table.totalRows;
        if (totalRows == 0) {
            errors.push_back(path + ": no rows after the header");
            return ManifestStatus::Refused;
        }
    }
    return ManifestStatus::Good;
}

// What a ManifestReader keeps between calls. The table is given the address of digest when it
// opens, so the State must stay in one place, which holding it by pointer ensures.
struct ManifestReader::State {
    std::string path;
    std::string folder;
    TableStream table;
    ContentDigest digest;
    std::vector<std::string> header;
    RunIds ids;
    std::size_t firstError = 0; // errors' size when the manifest was opened
    ManifestStatus status = ManifestStatus::Good;
    std::int64_t rows = 0;
    bool ended = false;
};

ManifestReader::ManifestReader() = default;
// Defined here rather than in the header because unique_ptr can delete a State only where the type
// is complete.
ManifestReader::~ManifestReader() = default;

// Must come before any other method, as m_state is null until then. Messages already in errors are
// kept and their number noted, so that Fault can tell them from its own. Each call starts from a
// fresh State.
ManifestStatus ManifestReader::Open(const std::string& path, std::vector<std::string>& errors)
{
    m_state = std::make_unique<State>();
    State& s = *m_state;
    s.path = path;
    s.folder = std::filesystem::path(path).parent_path().string();
    s.firstError = errors.size();
    int errorNumber = 0;
    std::string error;
    if (!s.table.Open(path, errorNumber, error, &s.digest)) {
        return Fault(errorNumber, error, errors);
    }
    if (!s.table.HasHeader()) {
        errors.push_back(path + ": no header");
        // Marks the end, so that a call of Next after a refused header gives false without
        // touching the table.
        s.ended = true;
        return s.status = ManifestStatus::Refused;
    }
    if (!CheckHeader(path, s.table.Header(), errors)) {
        s.ended = true;
        return s.status = ManifestStatus::Refused;
    }
    s.header = TrimmedHeader(s.table.Header());
    return s.status;
}

bool ManifestReader::Next(ManifestRow& row, std::vector<std::string>& errors)
{
    State& s = *m_state;
    if (s.ended) {
        return false;
    }
    CsvRecord record;
    int errorNumber = 0;
    std::string error;
    if (!s.table.Next(record, errorNumber, error)) {
        s.ended = true;
        // The table gives false both at the end and at a fault; an error number or a text marks
        // the fault. The caller sees false either way and must ask Status which it was.
        if (errorNumber != 0 || !error.empty()) {
            Fault(errorNumber, error, errors);
        } else if (s.rows == 0) {
            errors.push_back(s.path + ": no rows after the header");
            s.status = ManifestStatus::Refused;
        }
        return false;
    }
    // Starting from a fresh row lets the caller pass the same object each time, even after moving
    // from it, without values of the last row showing through.
    row = ManifestRow();
    row.row = static_cast<int>(s.table.RowNumber());
    row.line = record.line;
    const std::size_t before = errors.size();
    CheckRow(s.path, s.folder, s.header, record, row, errors);
    s.ids.Check(s.path, row, errors);
    // More messages than before mean that this row is at fault. Next still gives true, so the
    // reading goes on and later rows' faults are told as well.
    if (errors.size() != before) {
        s.status = ManifestStatus::Refused;
    }
    ++s.rows;
    return true;
}

// A file that cannot be read on, or a record that is not well formed: the
// one message, in place of the rows' own (a table that cannot be split into
// rows says nothing sure about them).
ManifestStatus ManifestReader::Fault(int errorNumber, const std::string& error, std::vector<std::string>& errors)
{
    State& s = *m_state;
    s.ended = true;
    // Drops what was added since Open and keeps the caller's own: with 2 messages at Open and 9
    // now, 2 remain and this one becomes the third. It relies on the caller passing the same list
    // throughout without shortening it.
    errors.resize(s.firstError);
    errors.push_back(s.path + ": " + (errorNumber != 0 ? std::string(std::strerror(errorNumber)) : error));
    return s.status = errorNumber != 0 ? ManifestStatus::Unreadable : ManifestStatus::Refused;
}

ManifestStatus ManifestReader::Status() const { return m_state->status; }
std::int64_t ManifestReader::Rows() const { return m_state->rows; }
std::string ManifestReader::Digest() const { return m_state->digest.Hex(); }
const std::string& ManifestReader::Path() const { return m_state->path; }

ManifestStatus ReadManifest(const std::string& path, Manifest& manifest, std::vector<std::string>& errors)
{
    errors.clear();
    manifest.rows.clear();
    manifest.path = path;
    ManifestReader reader;
    // After a failed Open the rows are empty and the digest is left as the caller had it.
    if (reader.Open(path, errors) != ManifestStatus::Good) {
        return reader.Status();
    }
    ManifestRow row;
    while (reader.Next(row, errors)) {
        manifest.rows.push_back(std::move(row));
    }
    manifest.digest = reader.Digest();
    return reader.Status();
}

// Checks the rows that load a world and writes each digest back through the pointers. It goes on
// after a fault and adds to errors without clearing it. Rows that share a file each read it again.
bool CheckLoadFiles(std::vector<ManifestRow*> rows, std::vector<std::string>& errors)
{
    bool good = true;
    for (ManifestRow* row : rows) {
        if (!row->options.load) {
            continue;
        }
        const std::string& path = row->options.loadPath;
        std::string fault;
        std::error_code ec;
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            fault = std::strerror(errno);
        } else if (std::filesystem::is_directory(path, ec)) {
            fault = std::strerror(EISDIR);
        } else if (!WorldFileHoldsItsMembers(path)) {
            fault = kUnexpectedFileFormat;
        } else {
            row->loadDigest = FileDigest(path);
            if (row->loadDigest.empty()) {
                // An empty digest stands for a failed read. If errno is 0, EIO takes its place, as
                // the text for 0 would tell of no error.
                fault = std::strerror(errno != 0 ? errno : EIO);
            }
        }
        if (!fault.empty()) {
            errors.push_back("row " + std::to_string(row->row) + " (run " + row->runId + "), column load: " + path +
                             ": " + fault);
            good = false;
        }
    }
    return good;
}
