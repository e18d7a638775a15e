#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "base/content_digest.h"
#include "cli/csv_table.h"

// The records of a large table read without reading all of it: the header
// and the rows first to last (counted from 1 after the header, as the table
// reader counts them, blank lines left out), found by a scan of the record
// boundaries that keeps nothing else, so that picking row 999,999 of a
// million takes time in proportion to the file's bytes but no memory in
// proportion to its rows. The scan stops after the last row wanted.
struct TableRows {
    CsvRecord header;
    bool hasHeader = false;
    std::vector<CsvRecord> rows; // with the lines they start on in the file
    std::int64_t firstRow = 1;   // the number of rows.front()
    // Whether the scan reached the end of the file, and the rows it holds
    // then (when it did).
    bool reachedEnd = false;
    std::int64_t totalRows = 0;
};

// Reads the header and the rows first..last of the file: false with the
// system's error number (errorNumber), or with a message for a record that
// is not well formed (error, naming its line).
// With a digest, every byte of the file goes into it, the rest read to the
// end for it alone.
bool ReadTableRows(const std::string& path, std::int64_t first, std::int64_t last, TableRows& table,
                   int& errorNumber, std::string& error, ContentDigest* digest = nullptr);

// The same records taken one at a time, for a reader that goes through all
// rows of a table without holding them: only the bytes of the record being
// read and one chunk of the file are kept.
class TableStream {
public:
    TableStream();
    ~TableStream();
    TableStream(const TableStream&) = delete;
    TableStream& operator=(const TableStream&) = delete;

    // Opens the file and reads up to its header (and, with a digest, feeds
    // every byte of the file to it): false as ReadTableRows is false. Rows
    // outside first..last are only scanned, and the scan stops after last.
    bool Open(const std::string& path, int& errorNumber, std::string& error, ContentDigest* digest = nullptr,
              std::int64_t first = 1, std::int64_t last = INT64_MAX);
    bool HasHeader() const;
    const CsvRecord& Header() const;
    // The next row: false at the end of the table, or on a fault (errorNumber
    // or error set, as ReadTableRows sets them).
    bool Next(CsvRecord& row, int& errorNumber, std::string& error);
    // The number of the row Next gave last (1 for the first after the header).
    std::int64_t RowNumber() const;
    // Once Next gave false without a fault: whether the scan reached the end
    // of the file, and the table's number of rows then.
    bool ReachedEnd() const;
    std::int64_t TotalRows() const;

private:
    bool Fill(int& errorNumber, std::string& error);

    struct Scan;
    std::unique_ptr<Scan> m_scan;
};
