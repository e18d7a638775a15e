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

#include "cli/csv_table.h"
#include "world/settings_table.h"

namespace {

// The columns read through the single-world option of the same name.
struct OptionColumn {
    const char* column;
    const char* option;
};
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

std::string Trimmed(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return std::string();
    }
    const std::size_t last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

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
        const bool parsed = ParseSimOptions(static_cast<int>(argv.size()) - 1, argv.data(), m_row.options, error);
        m_row.options.csv = false;
        m_row.options.csvPath.clear();
        if (!parsed) {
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

void CheckRow(const std::string& name, const std::string& folder, const std::vector<std::string>& header,
              const CsvRecord& record, ManifestRow& row, std::vector<std::string>& errors)
{
    RowChecker check(name, row, errors);
    if (record.fields.size() != header.size()) {
        check.Fail("-", "has " + std::to_string(record.fields.size()) + " cells, the header " +
                            std::to_string(header.size()));
        return;
    }
    std::map<std::string, std::string> cells;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string value = Trimmed(record.fields[i]);
        if (!value.empty()) {
            cells[header[i]] = value;
            row.fingerprint += header[i] + "=" + value + "\n";
        }
    }
    const auto runId = cells.find("run_id");
    if (runId == cells.end()) {
        check.Fail("run_id", "is empty");
    } else if (!IsValidRunId(runId->second)) {
        check.Fail("run_id", "'" + runId->second +
                                 "' may hold only letters, digits, '.', '_' and '-', not start with '.', "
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
        if (path.is_relative() && !folder.empty()) {
            path = std::filesystem::path(folder) / path;
        }
        row.options.loadPath = path.string();
        for (const char* column : {"population", "nodes", "intercourse"}) {
            if (cells.count(column) != 0) {
                check.Fail(column, "does not apply to a loaded world (load is given)");
            }
        }
    }
    check.SettingCells(cells);
}

} // namespace

const std::vector<std::string>& ManifestColumns()
{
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

bool IsValidRunId(std::string_view id)
{
    if (id.empty() || id.size() > 100 || id.front() == '.') {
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
    if (!CheckHeader(name, records[0], errors)) {
        return false;
    }
    std::vector<std::string> header;
    for (const std::string& field : records[0].fields) {
        header.push_back(Trimmed(field));
    }
    std::map<std::string, int> firstRowOf;
    for (std::size_t r = 1; r < records.size(); ++r) {
        ManifestRow row;
        row.row = static_cast<int>(r);
        row.line = records[r].line;
        CheckRow(name, folder, header, records[r], row, errors);
        if (!row.runId.empty()) {
            const auto [it, fresh] = firstRowOf.emplace(row.runId, row.row);
            if (!fresh) {
                RowChecker(name, row, errors)
                    .Fail("run_id", "'" + row.runId + "' is the run id of row " + std::to_string(it->second) +
                                        " too");
            }
        }
        manifest.rows.push_back(std::move(row));
    }
    if (manifest.rows.empty()) {
        errors.push_back(name + ": no rows after the header");
    }
    return errors.empty();
}

ManifestStatus ReadManifest(const std::string& path, Manifest& manifest, std::vector<std::string>& errors)
{
    errors.clear();
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        errors.push_back(path + ": " + std::strerror(EISDIR));
        return ManifestStatus::Unreadable;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": " + std::strerror(errno));
        return ManifestStatus::Unreadable;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) {
        errors.push_back(path + ": " + std::strerror(errno));
        return ManifestStatus::Unreadable;
    }
    manifest.path = path;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return ParseManifest(text.str(), path, folder, manifest, errors) ? ManifestStatus::Good
                                                                      : ManifestStatus::Refused;
}
