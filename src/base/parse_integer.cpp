/*
 * Reads a whole text as one decimal integer and sorts the outcome into good, malformed or out of
 * range, with malformed text decided first.
 */
#include "base/parse_integer.h"

#include <charconv>

ParsedInteger ParseInteger(std::string_view text, std::int64_t least, std::int64_t most)
{
    ParsedInteger result;
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // from_chars takes a minus sign but not a plus sign.
    if (first != last && *first == '+') {
        ++first;
        if (first != last && *first == '-') {
            return result;
        }
    }
    std::int64_t parsed = 0;
    const auto [end, code] = std::from_chars(first, last, parsed);
    // from_chars moves end past the digits even when they overflow, so 99999999999999999999 goes
    // on to the range test, while the same digits followed by an x stop here.
    if (first == last || end != last || (code != std::errc() && code != std::errc::result_out_of_range)) {
        return result;
    }
    if (code == std::errc::result_out_of_range || parsed < least || parsed > most) {
        result.status = ParsedInteger::kOutOfRange;
        return result;
    }
    result.status = ParsedInteger::kOk;
    result.value = parsed;
    return result;
}
