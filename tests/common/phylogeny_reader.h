#pragma once
// A strict reader of the ALife Data Standards phylogeny table, for the tests:
// it accepts only what the standard allows and what this program promises.
//
// - RFC 4180 fields: a field is quoted exactly when it holds a comma (or a
//   quote, doubled inside); every record has the header's number of fields;
//   every line ends with a newline.
// - The header starts id,ancestor_list,origin_time,destruction_time; the
//   other columns are named once each.
// - id: a non-negative decimal integer without leading zeros, unique.
// - ancestor_list: `[]`, `[7]` or `"[7, 9]"` (more parents: `"[1, 2, 3]"`),
//   no spaces after `[` or before `]`, one space after each comma, no
//   leading zeros, no parent twice.
// - origin_time: a non-negative integer; destruction_time: an integer not
//   below it, or `inf`.
// - Every parent has its own row, was born no later than its child and was
//   not yet gone when the child was born; a parent's number is below its
//   child's (the program numbers births in order).
// - The founders (empty ancestor lists) are as many as expected.
#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

struct PhylogenyEntry {
    std::int64_t id = 0;
    std::vector<std::int64_t> parents;
    std::int64_t origin = 0;
    bool alive = false; // destruction_time inf
    std::int64_t destruction = 0;
    std::vector<std::string> fields; // as read, unquoted
    std::string line;                // as written
};

struct PhylogenyTable {
    std::vector<std::string> header;
    std::vector<PhylogenyEntry> rows;
    std::map<std::int64_t, std::size_t> byId;
};

namespace phylogeny_reader {

// Splits one record into its fields per RFC 4180, keeping the raw text of
// each field; false when a quoted field is malformed or a field that needs
// no quotes has them.
inline bool SplitRecord(const std::string& line, std::vector<std::string>& raw, std::vector<std::string>& fields,
                        std::string& why)
{
    raw.clear();
    fields.clear();
    std::size_t i = 0;
    while (true) {
        std::string value;
        const std::size_t start = i;
        if (i < line.size() && line[i] == '"') {
            i++;
            bool closed = false;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        value += '"';
                        i += 2;
                        continue;
                    }
                    closed = true;
                    i++;
                    break;
                }
                value += line[i++];
            }
            if (!closed || (i < line.size() && line[i] != ',')) {
                why = "a malformed quoted field in: " + line;
                return false;
            }
            if (value.find_first_of(",\"\r\n") == std::string::npos) {
                why = "a field quoted that needs no quotes in: " + line;
                return false;
            }
        } else {
            while (i < line.size() && line[i] != ',') {
                if (line[i] == '"' || line[i] == '\r') {
                    why = "a quote or carriage return inside an unquoted field in: " + line;
                    return false;
                }
                value += line[i++];
            }
        }
        raw.push_back(line.substr(start, i - start));
        fields.push_back(value);
        if (i >= line.size()) {
            return true;
        }
        i++; // the comma
    }
}

// Decimal digits without a leading zero (0 itself aside), at most 18.
inline bool IsNumber(const std::string& text)
{
    if (text.empty() || text.size() > 18 || (text[0] == '0' && text.size() > 1)) {
        return false;
    }
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

inline bool ReadInteger(const std::string& text, std::int64_t& value)
{
    if (!IsNumber(text)) {
        return false;
    }
    value = std::stoll(text);
    return true;
}

// The ancestor list as written: [], [7], or "[7, 9]" (two or more, quoted);
// the parents in order.
inline bool ReadAncestors(const std::string& raw, std::vector<std::int64_t>& parents)
{
    parents.clear();
    if (raw == "[]") {
        return true;
    }
    const bool quoted = raw.size() >= 2 && raw.front() == '"' && raw.back() == '"';
    const std::string list = quoted ? raw.substr(1, raw.size() - 2) : raw;
    if (list.size() < 3 || list.front() != '[' || list.back() != ']') {
        return false;
    }
    const std::string inner = list.substr(1, list.size() - 2);
    for (std::size_t at = 0;;) {
        const std::size_t comma = inner.find(", ", at);
        std::int64_t id = 0;
        if (!ReadInteger(inner.substr(at, comma == std::string::npos ? std::string::npos : comma - at), id)) {
            return false;
        }
        parents.push_back(id);
        if (comma == std::string::npos) {
            break;
        }
        at = comma + 2;
    }
    return quoted == (parents.size() > 1);
}

} // namespace phylogeny_reader

// Reads the table; false with the first fault found.
inline bool ReadPhylogenyStrictly(const std::string& text, std::size_t founders, PhylogenyTable& table,
                                  std::string& why)
{
    using namespace phylogeny_reader;
    table = PhylogenyTable{};
    if (text.empty() || text.back() != '\n') {
        why = "the table does not end with a newline";
        return false;
    }
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
        at = end + 1;
    }
    std::vector<std::string> raw;
    if (!SplitRecord(lines[0], raw, table.header, why)) {
        return false;
    }
    const std::vector<std::string> required = {"id", "ancestor_list", "origin_time", "destruction_time"};
    if (table.header.size() < required.size() ||
        !std::equal(required.begin(), required.end(), table.header.begin())) {
        why = "the header does not start with id,ancestor_list,origin_time,destruction_time: " + lines[0];
        return false;
    }
    if (std::set<std::string>(table.header.begin(), table.header.end()).size() != table.header.size()) {
        why = "a column is named twice: " + lines[0];
        return false;
    }
    for (std::size_t l = 1; l < lines.size(); ++l) {
        PhylogenyEntry e;
        e.line = lines[l];
        if (!SplitRecord(lines[l], raw, e.fields, why)) {
            return false;
        }
        if (e.fields.size() != table.header.size()) {
            why = "a row of " + std::to_string(e.fields.size()) + " fields: " + lines[l];
            return false;
        }
        if (!ReadInteger(e.fields[0], e.id)) {
            why = "an id that is not a non-negative integer: " + lines[l];
            return false;
        }
        if (!ReadAncestors(raw[1], e.parents)) {
            why = "an ancestor_list not written [], [7] or \"[7, 9]\": " + lines[l];
            return false;
        }
        if (std::set<std::int64_t>(e.parents.begin(), e.parents.end()).size() != e.parents.size()) {
            why = "a parent named twice: " + lines[l];
            return false;
        }
        if (!ReadInteger(e.fields[2], e.origin)) {
            why = "an origin_time that is not a non-negative integer: " + lines[l];
            return false;
        }
        e.alive = e.fields[3] == "inf";
        if (!e.alive && (!ReadInteger(e.fields[3], e.destruction) || e.destruction < e.origin)) {
            why = "a destruction_time that is not inf or an integer at or after the origin: " + lines[l];
            return false;
        }
        if (!table.byId.emplace(e.id, table.rows.size()).second) {
            why = "an id given twice: " + lines[l];
            return false;
        }
        table.rows.push_back(e);
    }
    std::size_t foundersSeen = 0;
    for (const PhylogenyEntry& e : table.rows) {
        foundersSeen += e.parents.empty() ? 1 : 0;
        for (const std::int64_t parent : e.parents) {
            const auto it = table.byId.find(parent);
            if (it == table.byId.end()) {
                why = "parent " + std::to_string(parent) + " has no row: " + e.line;
                return false;
            }
            const PhylogenyEntry& p = table.rows[it->second];
            if (p.id >= e.id || p.origin > e.origin || (!p.alive && p.destruction < e.origin)) {
                why = "parent " + p.line + " was not there when its child was born: " + e.line;
                return false;
            }
        }
    }
    if (foundersSeen != founders) {
        why = std::to_string(foundersSeen) + " founders, not " + std::to_string(founders);
        return false;
    }
    return true;
}
