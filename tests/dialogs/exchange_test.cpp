// Text forms of the dialog fields: what the fields show and what they accept.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "base/dialog_exchange.h"

namespace {

// Checks the conversions between dialog field texts and values in both directions. Tables drive
// the parsing of integers and numbers and the formatting of doubles, with an empty optional
// standing for a text that must be refused. Another test closes the circle by parsing formatted
// doubles back, and the rest pin the float form, the wording of the range messages and the
// narrowing to float. The tests share no state, so their order does not matter.
struct IntegerCase {
    const char* text;
    // Width of the signed integer that has to hold the value: 32768 is refused at 16 bits although
    // 32 bits would hold it.
    int bits;
    std::optional<std::int32_t> value;
};

class ParseIntegerTest : public ::testing::TestWithParam<IntegerCase> {};

TEST_P(ParseIntegerTest, AcceptsDecimalIntegersOfTheFieldWidthOnly)
{
    const IntegerCase& c = GetParam();
    // Comparing optionals keeps a parsed zero apart from a refusal: "-0" has to give 0, "" has to
    // give nothing.
    EXPECT_EQ(ParseInteger(c.text, c.bits), c.value) << '"' << c.text << '"';
}

// The limits come in pairs, the last value that fits and its neighbour that does not, such as
// -32768 and -32769. The long row of nines is beyond 64 bits too, so a wider accumulator alone
// does not catch it.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseIntegerTest,
    ::testing::Values(IntegerCase{"42", 32, 42}, IntegerCase{"  42 \t", 32, 42}, IntegerCase{"\t-7", 32, -7},
                      IntegerCase{"+5", 32, 5}, IntegerCase{"-0", 32, 0}, IntegerCase{"007", 16, 7},
                      IntegerCase{"", 32, std::nullopt}, IntegerCase{"   ", 32, std::nullopt},
                      IntegerCase{"4x", 32, std::nullopt}, IntegerCase{"4.0", 32, std::nullopt},
                      IntegerCase{"1e3", 32, std::nullopt}, IntegerCase{"- 5", 32, std::nullopt},
                      IntegerCase{"+-5", 32, std::nullopt}, IntegerCase{"1 2", 32, std::nullopt},
                      IntegerCase{"32767", 16, 32767}, IntegerCase{"32768", 16, std::nullopt},
                      IntegerCase{"-32768", 16, -32768}, IntegerCase{"-32769", 16, std::nullopt},
                      IntegerCase{"2147483647", 32, 2147483647}, IntegerCase{"2147483648", 32, std::nullopt},
                      IntegerCase{"-2147483648", 32, std::numeric_limits<std::int32_t>::min()},
                      IntegerCase{"-2147483649", 32, std::nullopt},
                      IntegerCase{"99999999999999999999999", 32, std::nullopt}));

struct NumberCase {
    const char* text;
    std::optional<double> value;
};

class ParseNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ParseNumberTest, AcceptsANumberAfterBlanksWithOnlyBlanksAfterIt)
{
    const NumberCase& c = GetParam();
    // The comparison is exact, so a text must give the same double as the literal beside it.
    EXPECT_EQ(ParseNumber(c.text), c.value) << '"' << c.text << '"';
}

// Several refused texts are ones strtod would take: 0x10, nan and inf as a whole, and the leading
// 1 of "1,5" and "1e". The last one, 1e999, is well formed but beyond the largest double.
INSTANTIATE_TEST_SUITE_P(
    Texts, ParseNumberTest,
    ::testing::Values(NumberCase{"0.5", 0.5}, NumberCase{"  .5", 0.5}, NumberCase{"1.", 1.0},
                      NumberCase{"-0.1", -0.1}, NumberCase{"1e-05", 1e-05}, NumberCase{"2E3 \t", 2000.0},
                      NumberCase{"+3", 3.0}, NumberCase{"7", 7.0}, NumberCase{"", std::nullopt},
                      NumberCase{"   ", std::nullopt}, NumberCase{"abc", std::nullopt},
                      NumberCase{"1,5", std::nullopt}, NumberCase{"1e", std::nullopt},
                      NumberCase{".", std::nullopt}, NumberCase{"-", std::nullopt},
                      NumberCase{"0x10", std::nullopt}, NumberCase{"nan", std::nullopt},
                      NumberCase{"inf", std::nullopt}, NumberCase{"1 2", std::nullopt},
                      NumberCase{"1e999", std::nullopt}));

struct FormatCase {
    double value;
    const char* text;
};

class FormatDoubleTest : public ::testing::TestWithParam<FormatCase> {};

// The general format drops trailing zeros and turns to an exponent below 1e-04 or once the digits
// before the point exceed fifteen. So 0.0001 stays plain and 0.00001 becomes 1e-05, while
// 123456789012345 still fits and 1e15 does not.
TEST_P(FormatDoubleTest, GeneralFormatWithFifteenDigits)
{
    EXPECT_EQ(FormatDouble(GetParam().value), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Values, FormatDoubleTest,
    ::testing::Values(FormatCase{0.00001, "1e-05"}, FormatCase{0.0001, "0.0001"}, FormatCase{0.00075, "0.00075"},
                      FormatCase{0.2, "0.2"}, FormatCase{0.25, "0.25"}, FormatCase{1.0, "1"}, FormatCase{0.0, "0"},
                      FormatCase{-0.1, "-0.1"}, FormatCase{768.0, "768"}, FormatCase{1e15, "1e+15"},
                      FormatCase{123456789012345.0, "123456789012345"}));

TEST(FormatDouble, ValuesFifteenDigitsDoNotHoldReadBackExactly)
{
    // Near the largest double, fifteen digits round up past it, to a text
    // that is no double at all.
    for (double value : {1.0 / 3.0, 0.1 + 0.2, 0.7346219834756123, 2.0 / 3.0 * 1e-7, 5e-324,
                         std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
                         std::nextafter(std::numeric_limits<double>::max(), 0.0)}) {
        std::optional<double> back = ParseNumber(FormatDouble(value));
        // An assertion rather than an expectation, because the next line dereferences the
        // optional.
        ASSERT_TRUE(back) << FormatDouble(value);
        EXPECT_EQ(*back, value) << FormatDouble(value);
    }
    // Compares "0." and fifteen digits, 17 characters, and leaves open which digits follow for the
    // exact round trip.
    EXPECT_EQ(FormatDouble(1.0 / 3.0).substr(0, 17), "0.333333333333333");
}

TEST(FormatFloat, SixSignificantDigits)
{
    // The product is about 3.05180e-05 at six digits; the trailing zero is dropped.
    EXPECT_EQ(FormatFloat(static_cast<float>(2 * 1.5259021896696422e-05)), "3.0518e-05");
    EXPECT_EQ(FormatFloat(1.0f), "1");
    // Seven digits before the point are more than six, hence the exponent and the rounding to
    // 1.23457.
    EXPECT_EQ(FormatFloat(1234567.5f), "1.23457e+06");
    EXPECT_EQ(FormatFloat(0.0f), "0");
}

TEST(RangeMessages, CarryTheBounds)
{
    EXPECT_EQ(IntegerRangeMessage(3, 1000), "Please enter an integer between 3 and 1000.");
    EXPECT_EQ(IntegerRangeMessage(-1, 65535), "Please enter an integer between -1 and 65535.");
    EXPECT_EQ(NumberRangeMessage(0.0, 0.25), "Please enter a number between 0 and 0.25.");
}

// Converting a double beyond the float range by a plain cast is undefined in C++, so such values
// must be clamped first. NaN has to pass through unclamped, and needs isnan because it compares
// unequal even to itself.
TEST(ToSingle, SaturatesFiniteValuesBeyondTheFloatRange)
{
    EXPECT_EQ(ToSingle(1e300), std::numeric_limits<float>::max());
    EXPECT_EQ(ToSingle(-1e300), std::numeric_limits<float>::lowest());
    EXPECT_EQ(ToSingle(0.5), 0.5f);
    EXPECT_TRUE(std::isnan(ToSingle(std::nan(""))));
}

} // namespace
