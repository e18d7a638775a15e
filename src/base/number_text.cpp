/*
 * Reads doubles from text and writes them as text within character ranges, reporting through the
 * result types of from_chars and to_chars. With QUORVEL_FLOAT_CHARCONV nonzero the calls go
 * straight to the standard library; otherwise strtod and snprintf do the work. In that fallback,
 * reading lets Scan decide how much text belongs to the number and hands strtod just that piece,
 * while writing builds the whole text before Put copies it out. The written text has no
 * terminating null.
 */
#include "base/number_text.h"

#include <cctype>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>

#if QUORVEL_FLOAT_CHARCONV

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    return std::from_chars(first, last, value);
}

std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    return std::to_chars(first, last, value);
}

std::to_chars_result DoubleToChars(char* first, char* last, double value, int precision)
{
    return std::to_chars(first, last, value, std::chars_format::general, precision);
}

#else

namespace {

// Only the text is lowered, so word must be in lower case. The test against last comes before the
// read, so a text shorter than word is a mismatch.
bool Match(const char* p, const char* last, const char* word)
{
    for (; *word != '\0'; ++word, ++p) {
        if (p == last || std::tolower(static_cast<unsigned char>(*p)) != *word) {
            return false;
        }
    }
    return true;
}

// The length of the longest prefix that from_chars would read.
std::size_t Scan(const char* first, const char* last)
{
    const char* p = first;
    if (p != last && *p == '-') {
        ++p;
    }
    // The longer word goes first; otherwise "infinity" would be read as "inf" with five characters
    // left over.
    if (Match(p, last, "infinity")) {
        return static_cast<std::size_t>(p + 8 - first);
    }
    if (Match(p, last, "inf")) {
        return static_cast<std::size_t>(p + 3 - first);
    }
    if (Match(p, last, "nan")) {
        const char* q = p + 3;
        // A tail in parentheses counts only when closed: "nan(1)" has length 6, "nan(1" just 3.
        if (q != last && *q == '(') {
            const char* r = q + 1;
            while (r != last && (std::isalnum(static_cast<unsigned char>(*r)) || *r == '_')) {
                ++r;
            }
            if (r != last && *r == ')') {
                q = r + 1;
            }
        }
        return static_cast<std::size_t>(q - first);
    }
    const char* digits = p;
    while (p != last && std::isdigit(static_cast<unsigned char>(*p))) {
        ++p;
    }
    bool any = p != digits;
    if (p != last && *p == '.') {
        const char* fraction = ++p;
        while (p != last && std::isdigit(static_cast<unsigned char>(*p))) {
            ++p;
        }
        any = any || p != fraction;
    }
    // A digit on either side of the point is enough, so "5." and ".5" pass; a lone "-" or "."
    // gives 0, which the caller reports as invalid.
    if (!any) {
        return 0;
    }
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) {
            ++q;
        }
        const char* exponent = q;
        while (q != last && std::isdigit(static_cast<unsigned char>(*q))) {
            ++q;
        }
        // Without a digit after it the e is not part of the number: "2e+" has length 1.
        if (q != exponent) {
            p = q;
        }
    }
    return static_cast<std::size_t>(p - first);
}

std::to_chars_result Put(char* first, char* last, const std::string& text)
{
    // A text that does not fit is refused whole, with nothing written.
    if (static_cast<std::size_t>(last - first) < text.size()) {
        return {last, std::errc::value_too_large};
    }
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

} // namespace

std::from_chars_result DoubleFromChars(const char* first, const char* last, double& value)
{
    const std::size_t length = Scan(first, last);
    if (length == 0) {
        return {first, std::errc::invalid_argument};
    }
    // The copy ends in a null, as strtod needs, and stops it where Scan stopped: of "0x10" it sees
    // only "0".
    const std::string text(first, length);
    // strtod sets errno on an error but does not clear it on success.
    errno = 0;
    const double parsed = std::strtod(text.c_str(), nullptr);
    // Out of range only beyond the doubles (subnormals are read as they are).
    if (errno == ERANGE && (parsed == 0.0 || parsed - parsed != 0.0)) {
        // value keeps its old content, while the pointer moves past the number.
        return {first + length, std::errc::result_out_of_range};
    }
    value = parsed;
    return {first + length, std::errc()};
}

std::to_chars_result DoubleToChars(char* first, char* last, double value)
{
    if (value != value) {
        return Put(first, last, std::signbit(value) ? "-nan" : "nan");
    }
    // Neither can go through the digit search below: zero has no leading digit from 1 to 9, and
    // "inf" has no e to split at.
    if (value == 0.0 || value - value != 0.0) {
        const bool negative = std::signbit(value);
        return Put(first, last, std::string(negative ? "-" : "") + (value == 0.0 ? "0" : "inf"));
    }
    // The fewest significant digits that read back as the same double: the
    // nearest p-digit decimal, or, where that misses (beside a power of
    // two), its neighbour on the other side.
    const bool negative = std::signbit(value);
    const double magnitude = negative ? -value : value;
    char buffer[64];
    std::string significant;
    int exponent = 0;
    // Seventeen significant digits identify any double, so significant is filled when the loop
    // ends. 1.25 fails with one and two digits and is found at p = 3 as 125e-2.
    for (int p = 1; p <= 17 && significant.empty(); ++p) {
        std::snprintf(buffer, sizeof buffer, "%.*e", p - 1, magnitude);
        const std::string text(buffer);
        const std::size_t e = text.find('e');
        std::string digits;
        for (std::size_t i = 0; i < e; ++i) {
            if (text[i] != '.') {
                digits += text[i];
            }
        }
        const int exp10 = std::atoi(text.c_str() + e + 1);
        const std::uint64_t m = std::strtoull(digits.c_str(), nullptr, 10);
        std::uint64_t low = 1;
        for (int i = 1; i < p; ++i) {
            low *= 10;
        }
        const std::uint64_t high = low * 10;
        for (int delta : {0, 1, -1}) {
            std::uint64_t mm = m + static_cast<std::uint64_t>(static_cast<std::int64_t>(delta));
            int ee = exp10;
            // Keeps mm at p digits. With p = 2, 99 + 1 becomes 10 with the exponent one higher,
            // and 10 - 1 becomes 99 with it one lower.
            if (mm == high) {
                mm = low;
                ++ee;
            } else if (mm < low) {
                mm = high - 1;
                --ee;
            }
            char candidate[64];
            std::snprintf(candidate, sizeof candidate, "%llue%d", static_cast<unsigned long long>(mm), ee - (p - 1));
            if (std::strtod(candidate, nullptr) == magnitude) {
                significant = std::to_string(mm);
                exponent = ee;
                break;
            }
        }
    }
    std::string mantissa = significant.substr(0, 1);
    if (significant.size() > 1) {
        mantissa += "." + significant.substr(1);
    }
    // Scientific as to_chars writes it: at least two exponent digits.
    char exp[16];
    std::snprintf(exp, sizeof exp, "e%c%02d", exponent < 0 ? '-' : '+', exponent < 0 ? -exponent : exponent);
    const std::string scientific = mantissa + exp;
    std::string fixed;
    const int n = static_cast<int>(significant.size());
    if (exponent >= 0) {
        if (exponent + 1 >= n) {
            // A whole number: its exact digits, as to_chars writes them.
            char whole[400];
            // Padding the shortest digits with zeros would differ: 2^60 would end in 847000
            // instead of 846976. The largest double has 309 digits, so the buffer suffices.
            std::snprintf(whole, sizeof whole, "%.0f", magnitude);
            fixed = whole;
        } else {
            fixed = significant.substr(0, static_cast<std::size_t>(exponent + 1)) + "." +
                    significant.substr(static_cast<std::size_t>(exponent + 1));
        }
    } else {
        // 0.05 has exponent -2, so one zero goes between the point and the 5.
        fixed = "0." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + significant;
    }
    // On equal length the fixed form wins: 10000 stays as it is, while 100000 becomes 1e+05.
    const std::string& shorter = fixed.size() <= scientific.size() ? fixed : scientific;
    return Put(first, last, (negative ? "-" : "") + shorter);
}

std::to_chars_result DoubleToChars(char* first, char* last, double value, int precision)
{
    char buffer[512];
    // The general format drops trailing zeros and turns to an exponent for large values: 1234567
    // at precision 6 gives 1.23457e+06.
    std::snprintf(buffer, sizeof buffer, "%.*g", precision, value);
    return Put(first, last, buffer);
}

#endif
