#pragma once
#include <string>
#include <string_view>
#include <vector>

// Comma-separated tables as spreadsheets, pandas, R and gnuplot write and read
// them: fields separated by commas, records by LF or CRLF, a field in double
// quotes may hold commas, line breaks and doubled quotes.

// One record of a table and the line it starts on (1 for the first).
struct CsvRecord {
    int line = 0;
    std::vector<std::string> fields;
};

// Splits the text into records. A UTF-8 byte-order mark at the start is
// skipped; lines holding nothing but blanks are left out. False with a
// message naming the line when a quoted field is not closed or a quote stands
// inside an unquoted field.
bool ParseCsv(std::string_view text, std::vector<CsvRecord>& records, std::string& error);

// The field as it must be written: in quotes when it holds a comma, a quote,
// a line break or blanks at either end.
std::string CsvField(std::string_view value);
// The fields joined with commas, each written as CsvField does.
std::string CsvLine(const std::vector<std::string>& fields);
