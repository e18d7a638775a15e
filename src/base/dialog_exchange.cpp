/*
 * Moves values between a dialog's variables and the fields of its form, and checks what was typed.
 * One DoDataExchange serves both directions: Show runs it with saving off, which fills the fields,
 * and Accept with saving on, which reads them back. Each exchange method gets its field through
 * Begin, which gives none once a failure is recorded, so the first bad field in call order is the
 * one reported and those after it are left alone. The parsing and formatting functions below do
 * the work on the text.
 */
#include "base/dialog_exchange.h"

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <limits>
#include <stdexcept>
#include <system_error>
#include <type_traits>

#include "base/number_text.h"
#include "base/parse_integer.h"

const char* const kEnterInteger = "Please enter an integer.";
const char* const kEnterNumber = "Please enter a number.";

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

std::size_t SkipBlanks(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsBlank(text[i])) {
        ++i;
    }
    return i;
}

std::size_t SkipDigits(std::string_view text, std::size_t i)
{
    while (i < text.size() && IsDigit(text[i])) {
        ++i;
    }
    return i;
}

// Length of the decimal number at the start of the text:
// [sign] digits [. [digits]] | [sign] . digits, then [e|E [sign] digits].
// 0 when there is none.
std::size_t ScanDecimal(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    std::size_t intEnd = SkipDigits(text, i);
    bool digits = intEnd > i;
    i = intEnd;
    if (i < text.size() && text[i] == '.') {
        std::size_t fracEnd = SkipDigits(text, i + 1);
        digits = digits || fracEnd > i + 1;
        i = fracEnd;
    }
    // A sign or a point alone is no number, while "5." and ".5" both are.
    if (!digits) {
        return 0;
    }
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) {
            ++j;
        }
        std::size_t expEnd = SkipDigits(text, j);
        // An exponent counts only with digits after it: of "1e+" just the "1" is taken, and
        // ParseNumber then refuses the text for the "e+" left over.
        if (expEnd > j) {
            i = expEnd;
        }
    }
    return i;
}

// Floats are written as the double they are exactly: the same text.
std::string ToChars(double value, int precision)
{
    char buffer[64];
    auto result = DoubleToChars(buffer, buffer + sizeof buffer, value, precision);
    return std::string(buffer, result.ptr);
}

} // namespace

// The first field with the id wins. An unknown id throws, since it is a mistake in the program and
// not in what was typed.
DialogField& DialogForm::Field(int id)
{
    for (DialogField& field : m_fields) {
        if (field.id == id) {
            return field;
        }
    }
    throw std::out_of_range("no dialog field " + std::to_string(id));
}

const DialogField& DialogForm::Field(int id) const
{
    // The cast lets both versions share one search, which itself changes nothing in the form.
    return const_cast<DialogForm*>(this)->Field(id);
}

bool DialogForm::Has(int id) const
{
    for (const DialogField& field : m_fields) {
        if (field.id == id) {
            return true;
        }
    }
    return false;
}

static DialogField MakeField(int id, FieldKind kind)
{
    DialogField field;
    field.id = id;
    // The kind is only recorded here: the exchange below goes by the method called for the field,
    // not by this.
    field.kind = kind;
    return field;
}

DialogField IntField16(int id) { return MakeField(id, FieldKind::Int16); }
DialogField IntField32(int id) { return MakeField(id, FieldKind::Int32); }
DialogField UIntField32(int id) { return MakeField(id, FieldKind::UInt32); }
DialogField NumberField(int id) { return MakeField(id, FieldKind::Double); }
DialogField FloatField(int id) { return MakeField(id, FieldKind::Float); }
DialogField CheckField(int id) { return MakeField(id, FieldKind::Check); }

// Both bounds belong to the range. The field is taken and returned by value, so calls nest, as in
// Disabled(WithRange(IntField32(7), 1, 10)).
DialogField WithRange(DialogField field, double low, double high)
{
    field.hasRange = true;
    field.low = low;
    field.high = high;
    return field;
}

DialogField Disabled(DialogField field)
{
    field.enabled = false;
    return field;
}

// Up to 15 significant digits; a value that 15 digits do not give back
// exactly gets the few more it needs, so that confirming a dialog without an
// edit never changes a value.
std::string FormatDouble(double value)
{
    std::string text = ToChars(value, 15);
    // Each turn tests the text made before it and lengthens it if it fails. 0.1 stops at 15
    // digits; 0.1 + 0.2 is "0.3" with 15 and 16 digits and ends as 0.30000000000000004. The text
    // of 17 digits needs no test, as 17 always identify a double.
    for (int precision = 16; precision <= 17; ++precision) {
        // A text that reads back as no double (near the largest, fifteen
        // digits round past it) needs more digits as well.
        std::optional<double> back = ParseNumber(text);
        if ((back && *back == value) || !std::isfinite(value)) {
            break;
        }
        text = ToChars(value, precision);
    }
    return text;
}

// This text may read back as a slightly different double, so Number keeps the exact value beside
// it.
std::string ShownDouble(double value)
{
    return ToChars(value, 15);
}

std::string FormatFloat(float value)
{
    return ToChars(value, 6);
}

std::string FormatInteger(std::int32_t value)
{
    return std::to_string(value);
}

// Blanks around the number are ignored. The width sets the limits: 16 bits give -32768 to 32767.
// It may be at most 32, or the cast of the result could lose bits. A number too large for the
// width gives nothing, just as a text that is no number does.
std::optional<std::int32_t> ParseInteger(std::string_view text, int bits)
{
    const std::size_t first = SkipBlanks(text, 0);
    std::size_t last = text.size();
    while (last > first && IsBlank(text[last - 1])) {
        --last;
    }
    const std::int64_t limit = std::int64_t{1} << (bits - 1);
    const ParsedInteger parsed = ParseInteger(text.substr(first, last - first), -limit, limit - 1);
    if (parsed.status != ParsedInteger::kOk) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(parsed.value);
}

std::optional<double> ParseNumber(std::string_view text)
{
    std::size_t start = SkipBlanks(text, 0);
    std::string_view rest = text.substr(start);
    std::size_t length = ScanDecimal(rest);
    // Only blanks may follow the number, so "12 " is accepted and "12 kg" refused.
    if (length == 0 || SkipBlanks(rest, length) != rest.size()) {
        return std::nullopt;
    }
    // from_chars takes no leading '+'.
    std::string_view number = rest.substr(0, length);
    if (number.front() == '+') {
        number.remove_prefix(1);
    }
    double value = 0.0;
    auto result = DoubleFromChars(number.data(), number.data() + number.size(), value);
    if (result.ec != std::errc() || result.ptr != number.data() + number.size()) {
        return std::nullopt; // beyond the range of a double
    }
    return value;
}

std::string IntegerRangeMessage(std::int32_t low, std::int32_t high)
{
    return "Please enter an integer between " + FormatInteger(low) + " and " + FormatInteger(high) + ".";
}

std::string NumberRangeMessage(double low, double high)
{
    return "Please enter a number between " + FormatDouble(low) + " and " + FormatDouble(high) + ".";
}

// Finite values beyond a float's range become its largest or lowest value, as converting them
// directly would be undefined: 1e39 gives the largest float. Infinities and NaN pass through to
// the cast.
float ToSingle(double value)
{
    constexpr double kMax = std::numeric_limits<float>::max();
    if (value > kMax && value != std::numeric_limits<double>::infinity()) {
        return std::numeric_limits<float>::max();
    }
    if (value < -kMax && value != -std::numeric_limits<double>::infinity()) {
        return std::numeric_limits<float>::lowest();
    }
    return static_cast<float>(value);
}

DialogField* DataExchange::Begin(int id)
{
    if (m_failure) {
        return nullptr;
    }
    return &m_form.Field(id);
}

void DataExchange::Fail(int id, std::string message)
{
    m_failure = ExchangeFailure{id, std::move(message)};
}

void DataExchange::CheckIntRange(const DialogField& field, std::int32_t value)
{
    // An int32 converts to double exactly, so the comparison is exact. The bounds are cast back
    // for the message and must therefore be whole numbers within int32.
    if (field.hasRange && (value < field.low || value > field.high)) {
        Fail(field.id, IntegerRangeMessage(static_cast<std::int32_t>(field.low),
                                           static_cast<std::int32_t>(field.high)));
    }
}

void DataExchange::CheckNumberRange(const DialogField& field, double value)
{
    // Written as a negation so that a NaN, for which both comparisons are false, fails the check.
    if (field.hasRange && !(value >= field.low && value <= field.high)) {
        Fail(field.id, NumberRangeMessage(field.low, field.high));
    }
}

// An integer field of the member's width: shown in decimal, read back as a
// decimal integer that fits, then range-checked.
template <typename T>
void DataExchange::Integer(int id, T& value)
{
    DialogField* field = Begin(id);
    if (!field) {
        return;
    }
    if (!m_save) {
        field->text = FormatInteger(value);
        return;
    }
    // The member's size gives the width, 16 or 32 bits. A number that does not fit it gets the
    // same message as a text that is no integer.
    const std::optional<std::int32_t> parsed = ParseInteger(field->text, 8 * static_cast<int>(sizeof(T)));
    if (!parsed) {
        Fail(id, kEnterInteger);
        return;
    }
    // Stored before the range check: after a range failure the member holds the refused number,
    // whereas a text that does not parse leaves it as it was.
    value = static_cast<T>(*parsed);
    CheckIntRange(*field, value);
}

// A double or single-precision field: shown in the general format of its
// precision, read back as a number the member can hold, then range-checked.
template <typename T>
void DataExchange::Number(int id, T& value)
{
    DialogField* field = Begin(id);
    if (!field) {
        return;
    }
    if (!m_save) {
        if constexpr (std::is_same_v<T, float>) {
            field->text = FormatFloat(value);
        } else {
            field->text = ShownDouble(value);
            // The text has only 15 digits, so the exact value and the text shown for it are kept
            // for the way back.
            field->keepsExact = true;
            field->exact = value;
            field->shown = field->text;
        }
        return;
    }
    // An unedited text returns the exact value, not the rounded one: 0.1 + 0.2 is shown as "0.3"
    // but comes back as 0.30000000000000004. This also brings back an infinity, whose text
    // ParseNumber would refuse. The range is still checked.
    if (field->keepsExact && field->text == field->shown) {
        value = static_cast<T>(field->exact);
        CheckNumberRange(*field, value);
        return;
    }
    const std::optional<double> parsed = ParseNumber(field->text);
    // For a float, 1e39 parses as a double but is refused here, before the narrowing cast below.
    if (!parsed || std::fabs(*parsed) > std::numeric_limits<T>::max()) {
        Fail(id, kEnterNumber);
        return;
    }
    value = static_cast<T>(*parsed);
    CheckNumberRange(*field, value);
}

void DataExchange::Int16(int id, std::int16_t& value) { Integer(id, value); }
void DataExchange::Int32(int id, std::int32_t& value) { Integer(id, value); }

void DataExchange::UInt32(int id, std::uint32_t& value)
{
    DialogField* field = Begin(id);
    if (!field) {
        return;
    }
    if (!m_save) {
        field->text = std::to_string(value);
        return;
    }
    // Trims and parses by itself because the 32-bit ParseInteger above stops at 2147483647, half
    // of what this field holds.
    const std::size_t first = SkipBlanks(field->text, 0);
    std::size_t last = field->text.size();
    while (last > first && IsBlank(field->text[last - 1])) {
        --last;
    }
    const ParsedInteger parsed =
        ParseInteger(std::string_view(field->text).substr(first, last - first), 0, 4294967295LL);
    // Unlike Integer, a text that is no integer and a number out of bounds get different messages.
    if (parsed.status == ParsedInteger::kNotAnInteger) {
        Fail(id, kEnterInteger);
        return;
    }
    if (parsed.status != ParsedInteger::kOk) {
        Fail(id, "Please enter an integer between 0 and 4294967295.");
        return;
    }
    value = static_cast<std::uint32_t>(parsed.value);
}
void DataExchange::Double(int id, double& value) { Number(id, value); }
void DataExchange::Float(int id, float& value) { Number(id, value); }

void DataExchange::Check(int id, std::int16_t& value)
{
    DialogField* field = Begin(id);
    if (!field) {
        return;
    }
    if (m_save) {
        // A checked box is saved as 1 whatever nonzero value it was shown from: 5 comes back as 1.
        value = field->checked ? 1 : 0;
    } else {
        field->checked = value != 0;
    }
}

void DialogData::Show()
{
    DataExchange dx(form, false);
    DoDataExchange(dx);
}

// An empty result means that every exchange succeeded. On a failure, the members exchanged before
// the bad field already hold their new values.
std::optional<ExchangeFailure> DialogData::Accept()
{
    DataExchange dx(form, true);
    DoDataExchange(dx);
    return dx.Failure();
}
