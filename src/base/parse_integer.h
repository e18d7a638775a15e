#pragma once
#include <cstdint>
#include <string_view>

// The program's one reader of decimal integers, for the dialogs' fields and
// the runner's options: an optional sign, then digits, and nothing else.
struct ParsedInteger {
    enum Status { kOk, kNotAnInteger, kOutOfRange };
    Status status = kNotAnInteger;
    std::int64_t value = 0; // set when kOk
};

// Reads the whole text. kOutOfRange when the digits make an integer outside
// [least, most] (including one too large for 64 bits).
ParsedInteger ParseInteger(std::string_view text, std::int64_t least, std::int64_t most);
