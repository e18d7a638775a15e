// The program's one reader of decimal integers: what it takes, what it refuses
// as not an integer, and what it refuses as outside the range asked for.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "base/parse_integer.h"

namespace {

// Runs a table of texts through ParseInteger, each with its own range, and compares the outcome
// with the row's expected status. The value is compared only for accepted texts.
struct Case {
    const char* text;
    std::int64_t least;
    std::int64_t most;
    ParsedInteger::Status status;
    // Rows that expect a refusal put 0 here as a filler; it is never compared.
    std::int64_t value;
};

// With kMin and kMax as the range, 9223372036854775808 is one past what int64 holds, so no
// comparison with the bounds could refuse it: the overflow itself must be noticed.
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// Both bounds are inclusive: 3 and 1000 pass for 3 to 1000, while 2 and 1001 do not. A valid start
// is not enough, as "4x" and "5 " show.
const Case kCases[] = {
    {"42", 0, 100, ParsedInteger::kOk, 42},
    {"+42", 0, 100, ParsedInteger::kOk, 42},
    {"-7", -10, 10, ParsedInteger::kOk, -7},
    {"-0", 0, 0, ParsedInteger::kOk, 0},
    {"007", 0, 10, ParsedInteger::kOk, 7},
    {"3", 3, 1000, ParsedInteger::kOk, 3},
    {"1000", 3, 1000, ParsedInteger::kOk, 1000},
    {"2", 3, 1000, ParsedInteger::kOutOfRange, 0},
    {"1001", 3, 1000, ParsedInteger::kOutOfRange, 0},
    {"-2", -1, 65535, ParsedInteger::kOutOfRange, 0},
    {"9223372036854775807", kMin, kMax, ParsedInteger::kOk, kMax},
    {"-9223372036854775808", kMin, kMax, ParsedInteger::kOk, kMin},
    {"9223372036854775808", kMin, kMax, ParsedInteger::kOutOfRange, 0},
    {"99999999999999999999999", 0, 10, ParsedInteger::kOutOfRange, 0},
    {"", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"+", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"-", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"+-5", -10, 10, ParsedInteger::kNotAnInteger, 0},
    {"--5", -10, 10, ParsedInteger::kNotAnInteger, 0},
    {" 5", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"5 ", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"4x", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"4.0", 0, 10, ParsedInteger::kNotAnInteger, 0},
    {"1e3", 0, 10000, ParsedInteger::kNotAnInteger, 0},
    {"0x10", 0, 100, ParsedInteger::kNotAnInteger, 0},
};

TEST(ParseInteger, TakesASignAndDigitsOnlyAndTellsRefusalsApart)
{
    for (const Case& c : kCases) {
        const ParsedInteger parsed = ParseInteger(c.text, c.least, c.most);
        // The quotes make an empty text or a stray space visible in the failure message.
        EXPECT_EQ(parsed.status, c.status) << '"' << c.text << '"';
        if (c.status == ParsedInteger::kOk) {
            EXPECT_EQ(parsed.value, c.value) << '"' << c.text << '"';
        }
    }
}

} // namespace
