#include "cli/manifest_rows.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

namespace {

constexpr std::size_t kChunkBytes = 1 << 20;

// A line of a record without quotes holding nothing but blanks, which the
// table reader leaves out (a line break, with a return before it, ends it).
bool IsBlankLine(const char* text, std::size_t size)
{
    std::size_t end = size;
    if (end > 0 && text[end - 1] == '\n') {
        --end;
        if (end > 0 && text[end - 1] == '\r') {
            --end;
        }
    }
    for (std::size_t i = 0; i < end; ++i) {
        if (text[i] != ' ' && text[i] != '\t') {
            return false;
        }
    }
    return true;
}

// Parses one record's text, its messages naming the file's lines.
bool ParseRecord(const std::string& text, int line, CsvRecord& record, std::string& error)
{
    std::vector<CsvRecord> records;
    std::string message;
    if (!ParseCsv(text, records, message)) {
        // "line N: ..." of the record's text, as a line of the file.
        int n = 1;
        std::size_t rest = 0;
        if (message.starts_with("line ")) {
            n = std::atoi(message.c_str() + 5);
            rest = message.find(':');
        }
        error = "line " + std::to_string(line + n - 1) +
                (rest != std::string::npos && rest > 0 ? message.substr(rest) : ": " + message);
        return false;
    }
    if (records.size() != 1) {
        error = "line " + std::to_string(line) + ": not one record";
        return false;
    }
    record = std::move(records.front());
    record.line = line;
    return true;
}

// Splits the bytes into records as the table reader does: a record ends at
// a line break outside quotes. Every quote of a well-formed table opens or
// closes a quoted field or is one of a doubled pair, so counting them tells
// whether a line break lies inside a field.
class RecordScan {
public:
    RecordScan(std::int64_t first, std::int64_t last, TableRows& table) : m_first(first), m_last(last), m_table(table)
    {
    }

    // Takes the next line (its line break included, when it has one);
    // false once the rows wanted have all been seen.
    bool Line(const char* text, std::size_t size, std::string& error)
    {
        if (!m_inQuotes) {
            m_record.clear();
            m_recordLine = m_line;
            m_recordRow = m_table.hasHeader ? m_rows + 1 : 0;
            m_blank = true;
        }
        // Only the header and the rows wanted are kept; the others are only
        // looked at for their quotes and whether they are blank.
        const bool keep = !m_table.hasHeader || (m_recordRow >= m_first && m_recordRow <= m_last);
        if (keep) {
            m_record.append(text, size);
        }
        if (m_blank) {
            m_blank = !m_inQuotes && IsBlankLine(text, size);
        }
        for (const char* q = static_cast<const char*>(std::memchr(text, '"', size)); q != nullptr;
             q = static_cast<const char*>(std::memchr(q + 1, '"', static_cast<std::size_t>(text + size - q - 1)))) {
            m_inQuotes = !m_inQuotes;
        }
        if (size > 0 && text[size - 1] == '\n') {
            ++m_line;
        }
        if (m_inQuotes) {
            m_blank = false;
            return true;
        }
        return EndRecord(keep, error);
    }

    // The end of the file: a record still open ends there.
    bool End(std::string& error)
    {
        if (m_inQuotes && !m_record.empty()) {
            // The table reader's own message: the quote that seemed to open
            // a field may be a stray one inside a field.
            CsvRecord ignored;
            if (ParseRecord(m_record, m_recordLine, ignored, error)) {
                error = "line " + std::to_string(m_recordLine) + ": a quoted field is not closed";
            }
            return false;
        }
        m_table.reachedEnd = true;
        m_table.totalRows = m_rows;
        return true;
    }

    bool Done() const { return m_done; }

private:
    bool EndRecord(bool keep, std::string& error)
    {
        if (m_blank) {
            return true;
        }
        if (!m_table.hasHeader) {
            m_table.hasHeader = true;
            if (!ParseRecord(m_record, m_recordLine, m_table.header, error)) {
                return false;
            }
            return true;
        }
        ++m_rows;
        if (keep) {
            CsvRecord record;
            if (!ParseRecord(m_record, m_recordLine, record, error)) {
                return false;
            }
            m_table.rows.push_back(std::move(record));
        }
        if (m_rows >= m_last) {
            m_done = true;
        }
        return true;
    }

    std::int64_t m_first;
    std::int64_t m_last;
    TableRows& m_table;
    bool m_inQuotes = false;
    int m_line = 1;
    int m_recordLine = 1;
    std::int64_t m_recordRow = 0;
    std::int64_t m_rows = 0;
    std::string m_record;
    bool m_blank = true;
    bool m_done = false;
};

} // namespace

struct TableStream::Scan {
    Scan(std::int64_t first, std::int64_t last) : records(first, last, table) {}
    ~Scan()
    {
        if (file != nullptr) {
            std::fclose(file);
        }
    }

    std::FILE* file = nullptr;
    ContentDigest* digest = nullptr;
    std::vector<char> buffer = std::vector<char>(kChunkBytes);
    std::size_t held = 0; // bytes of a line begun in the chunk before
    bool atStart = true;
    bool ended = false; // the file read to its end (or to the last row wanted)
    TableRows table;    // its rows: those of the chunk read last
    RecordScan records;
    std::size_t next = 0; // the next of table.rows to give
    std::int64_t given = 0;
};

TableStream::TableStream() = default;
TableStream::~TableStream() = default;

bool TableStream::Open(const std::string& path, int& errorNumber, std::string& error, ContentDigest* digest,
                       std::int64_t first, std::int64_t last)
{
    m_scan = std::make_unique<Scan>(first, last);
    m_scan->table.firstRow = first;
    m_scan->digest = digest;
    errorNumber = 0;
    m_scan->file = std::fopen(path.c_str(), "rb");
    if (m_scan->file == nullptr) {
        errorNumber = errno;
        return false;
    }
    struct stat info {};
    if (fstat(fileno(m_scan->file), &info) == 0 && S_ISDIR(info.st_mode)) {
        errorNumber = EISDIR;
        return false;
    }
    while (!m_scan->table.hasHeader && !m_scan->ended) {
        if (!Fill(errorNumber, error)) {
            return false;
        }
    }
    return true;
}

bool TableStream::HasHeader() const { return m_scan->table.hasHeader; }
const CsvRecord& TableStream::Header() const { return m_scan->table.header; }
std::int64_t TableStream::RowNumber() const { return m_scan->table.firstRow + m_scan->given - 1; }
bool TableStream::ReachedEnd() const { return m_scan->table.reachedEnd; }
std::int64_t TableStream::TotalRows() const { return m_scan->table.totalRows; }

bool TableStream::Next(CsvRecord& row, int& errorNumber, std::string& error)
{
    errorNumber = 0;
    while (m_scan->next == m_scan->table.rows.size()) {
        m_scan->table.rows.clear();
        m_scan->next = 0;
        if (m_scan->ended || !Fill(errorNumber, error)) {
            return false;
        }
    }
    row = std::move(m_scan->table.rows[m_scan->next++]);
    ++m_scan->given;
    return true;
}

// Reads one chunk of the file and splits it into records.
bool TableStream::Fill(int& errorNumber, std::string& error)
{
    Scan& s = *m_scan;
    if (s.held == s.buffer.size()) {
        s.buffer.resize(s.buffer.size() * 2);
    }
    const std::size_t n = std::fread(s.buffer.data() + s.held, 1, s.buffer.size() - s.held, s.file);
    if (s.digest != nullptr) {
        s.digest->Add(s.buffer.data() + s.held, n);
    }
    if (n == 0) {
        s.ended = true;
        if (std::ferror(s.file)) {
            errorNumber = errno != 0 ? errno : EIO;
            return false;
        }
        if (s.held > 0 && !s.records.Line(s.buffer.data(), s.held, error)) {
            return false;
        }
        s.held = 0;
        return s.records.End(error);
    }
    std::size_t begin = 0;
    const std::size_t end = s.held + n;
    if (s.atStart) {
        s.atStart = false;
        if (end >= 3 && std::memcmp(s.buffer.data(), "\xEF\xBB\xBF", 3) == 0) {
            begin = 3;
        }
    }
    while (begin < end && !s.records.Done()) {
        const char* from = s.buffer.data() + begin;
        const char* newline = static_cast<const char*>(std::memchr(from, '\n', end - begin));
        if (newline == nullptr) {
            break;
        }
        const std::size_t size = static_cast<std::size_t>(newline - from) + 1;
        if (!s.records.Line(from, size, error)) {
            return false;
        }
        begin += size;
    }
    if (s.records.Done()) {
        s.ended = true;
        // The rest only for the digest of the whole file.
        std::size_t read = 0;
        while (s.digest != nullptr && (read = std::fread(s.buffer.data(), 1, s.buffer.size(), s.file)) > 0) {
            s.digest->Add(s.buffer.data(), read);
        }
        if (std::ferror(s.file)) {
            errorNumber = errno != 0 ? errno : EIO;
            return false;
        }
        return true;
    }
    s.held = end - begin;
    std::memmove(s.buffer.data(), s.buffer.data() + begin, s.held);
    return true;
}

bool ReadTableRows(const std::string& path, std::int64_t first, std::int64_t last, TableRows& table,
                   int& errorNumber, std::string& error, ContentDigest* digest)
{
    table = TableRows();
    table.firstRow = first;
    error.clear();
    TableStream stream;
    if (!stream.Open(path, errorNumber, error, digest, first, last)) {
        return false;
    }
    table.hasHeader = stream.HasHeader();
    table.header = stream.Header();
    CsvRecord row;
    while (stream.Next(row, errorNumber, error)) {
        table.rows.push_back(std::move(row));
    }
    if (errorNumber != 0 || !error.empty()) {
        return false;
    }
    table.reachedEnd = stream.ReachedEnd();
    table.totalRows = stream.TotalRows();
    return true;
}
