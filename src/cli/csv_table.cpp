/*
 * Turns CSV text into records and fields into CSV text. The reader makes one pass with a single
 * index, building a field character by character and closing it at a comma, a line end or the end
 * of the text. It counts line feeds as it goes, inside quotes too, so that records and messages
 * carry the right line. The writer quotes a field only where its content calls for it.
 */
#include "cli/csv_table.h"

namespace {

// A line holding only "" is a record with one empty field, not a blank line, which is why the
// quotes must be remembered.
bool IsBlankLine(const std::vector<std::string>& fields, bool quoted)
{
    if (quoted || fields.size() != 1) {
        return false;
    }
    return fields[0].find_first_not_of(" \t") == std::string::npos;
}

} // namespace

bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& error)
{
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }
    records.clear();
    std::size_t i = 0;
    int line = 1;
    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool anyQuoted = false;
        bool fieldQuoted = false;
        bool endOfRecord = false;
        while (!endOfRecord) {
            // The last record may lack a line end. The text a, stops here with its second field
            // empty, and that field still counts.
            if (i >= text.size()) {
                record.fields.push_back(std::move(field));
                break;
            }
            const char c = text[i];
            if (c == '"') {
                if (!field.empty() || fieldQuoted) {
                    error = "line " + std::to_string(line) + ": a quote inside a field that does not start with one";
                    return false;
                }
                fieldQuoted = anyQuoted = true;
                // line moves on with each line feed inside the quotes, so the opening line is kept
                // for the message about an unclosed field.
                const int opened = line;
                ++i;
                for (;;) {
                    if (i >= text.size()) {
                        error = "line " + std::to_string(opened) + ": a quoted field is not closed";
                        return false;
                    }
                    if (text[i] == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        break;
                    }
                    if (text[i] == '\n') {
                        ++line;
                    }
                    field += text[i++];
                }
                if (i < text.size() && text[i] != ',' && text[i] != '\n' && text[i] != '\r') {
                    error = "line " + std::to_string(line) + ": text after a closing quote";
                    return false;
                }
                continue;
            }
            if (c == ',') {
                record.fields.push_back(std::move(field));
                // A moved-from string has no specified content, so it is cleared before the next
                // field is built in it.
                field.clear();
                fieldQuoted = false;
                ++i;
                continue;
            }
            // Only a carriage return directly before a line feed is dropped; elsewhere it is kept
            // as part of the field.
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
                ++i;
                continue;
            }
            if (c == '\n') {
                record.fields.push_back(std::move(field));
                ++i;
                ++line;
                endOfRecord = true;
                continue;
            }
            field += c;
            ++i;
        }
        if (!IsBlankLine(record.fields, anyQuoted)) {
            records.push_back(std::move(record));
        }
    }
    return true;
}

// Quotes inside are doubled: say "hi" becomes "say ""hi""". An empty value is returned as it is,
// and the emptiness test also guards front() and back().
std::string CsvField(std::string_view value)
{
    const bool needsQuotes = value.find_first_of(",\"\r\n") != std::string_view::npos ||
                             (!value.empty() && (value.front() == ' ' || value.back() == ' ' ||
                                                 value.front() == '\t' || value.back() == '\t'));
    if (!needsQuotes) {
        return std::string(value);
    }
    std::string quoted = "\"";
    for (const char c : value) {
        if (c == '"') {
            quoted += '"';
        }
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

std::string CsvLine(const std::vector<std::string>& fields)
{
    std::string line;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            line += ',';
        }
        line += CsvField(fields[i]);
    }
    return line;
}
