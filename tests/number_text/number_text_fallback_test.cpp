// The C-library fallbacks of base/number_text (built here with
// QUORVEL_FLOAT_CHARCONV=0, as on emscripten) against std::to_chars and
// std::from_chars: the same text and the same doubles.
#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "base/number_text.h"

namespace {

// The text ends at the returned pointer, since no terminating null is counted on. 64 characters
// are ample: the longest shortest form of a double, such as -2.2250738585072014e-308, takes 24.
std::string Shortest(double d)
{
    char buf[64];
    const auto r = DoubleToChars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

std::string StdShortest(double d)
{
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, d);
    return std::string(buf, r.ptr);
}

TEST(NumberTextFallback, WritesWhatToCharsWrites)
{
    std::mt19937_64 rng(11);
    const double cases[] = {0.0, -0.0, 1.0, 0.1, 1e21, 1e22, 123456789012345680.0, 5.960464477539063e-08,
                            0x1p-1074, 1.7976931348623157e308, 2.2250738585072014e-308, 1e-5, 1e-4, 100.0};
    for (double d : cases) {
        EXPECT_EQ(Shortest(d), StdShortest(d));
        EXPECT_EQ(Shortest(-d), StdShortest(-d));
    }
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // Random bits mostly give huge or tiny magnitudes. Every third value is instead a whole
        // number below 100000 over a power of two up to 2^19, such as 5/8 = 0.625, so that plain
        // decimal notation is tried too.
        if (i % 3 == 0) {
            d = static_cast<double>(rng() % 100000) / static_cast<double>(1u << (rng() % 20));
        }
        // Only a NaN differs from itself; infinities go on to the comparison.
        if (d != d) {
            continue;
        }
        ASSERT_EQ(Shortest(d), StdShortest(d));
        // From 1 to 17 significant digits; 17 are enough to tell any two doubles apart.
        const int precision = 1 + static_cast<int>(rng() % 17);
        char a[64], b[64];
        const auto ra = DoubleToChars(a, a + sizeof a, d, precision);
        const auto rb = std::to_chars(b, b + sizeof b, d, std::chars_format::general, precision);
        ASSERT_EQ(std::string(a, ra.ptr), std::string(b, rb.ptr)) << precision;
    }
}

TEST(NumberTextFallback, ReadsWhatFromCharsReads)
{
    const char* cases[] = {"1e5x", "-.5", "+1", "inf", "-infinity", "nan(abc)", "1e", "1.e3", ".e3", "0x10",
                           "  1", "1e999", "1e-999", "2.00798477464057e-308", "-0", "12.5e-3", "", "-", "."};
    for (const char* text : cases) {
        double mine = 7.0, theirs = 7.0;
        const auto m = DoubleFromChars(text, text + std::strlen(text), mine);
        const auto t = std::from_chars(text, text + std::strlen(text), theirs);
        // Both pointers go into the same text, so equal ones mean the same number of characters
        // was taken: "1e5x" stops at the x, "0x10" after the 0.
        EXPECT_EQ(m.ptr, t.ptr) << text;
        EXPECT_EQ(m.ec, t.ec) << text;
        // After an error, as for "+1" or "1e999", only the pointer and the error code are
        // compared.
        if (t.ec == std::errc()) {
            // Comparing bytes tells -0 from 0, which == would not; NaNs match whatever their bits.
            EXPECT_EQ(std::memcmp(&mine, &theirs, sizeof mine) == 0 || (mine != mine && theirs != theirs), true)
                << text;
        }
    }
    std::mt19937_64 rng(12);
    for (int i = 0; i < 100000; ++i) {
        std::uint64_t bits = rng();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        const std::string text = StdShortest(d);
        double back = 0.0;
        const auto r = DoubleFromChars(text.data(), text.data() + text.size(), back);
        ASSERT_EQ(r.ec, std::errc()) << text;
        // The text of a NaN must still be read without error, but its value cannot be compared
        // with ==.
        if (d == d) {
            ASSERT_EQ(back, d) << text;
        }
    }
}

} // namespace
