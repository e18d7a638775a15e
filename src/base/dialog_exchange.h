#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Toolkit-free data exchange of the dialogs: every dialog keeps its fields as
// texts (edits) and ticks (check boxes); one exchange routine per dialog moves
// its members into the fields when it opens and reads them back, validated, on
// OK. A desktop dialog only copies the fields to and from its controls.

enum class FieldKind : std::uint8_t { Int16, Int32, Double, Float, Check, UInt32 };

// One control of a dialog. Edits hold text, check boxes a tick. An optional
// range is checked when the field is read back (bounds included).
struct DialogField {
    int id = 0;
    FieldKind kind = FieldKind::Double;
    bool enabled = true;
    bool hasRange = false;
    double low = 0.0;
    double high = 0.0;
    std::string text;
    bool checked = false;
    // A double is shown with at most 15 significant digits; the value it
    // was shown for is kept, and given back when the text was left as shown,
    // so that confirming a dialog without an edit never changes a value.
    bool keepsExact = false;
    double exact = 0.0;
    std::string shown;
};

// The first field that refused its text, with the message for the user.
struct ExchangeFailure {
    int id = 0;
    std::string message;
};

// The fields of one dialog, in the order they were declared.
class DialogForm {
public:
    DialogForm() = default;
    explicit DialogForm(std::vector<DialogField> fields) : m_fields(std::move(fields)) {}

    // The field with the control id; throws std::out_of_range for an unknown id.
    DialogField& Field(int id);
    const DialogField& Field(int id) const;
    bool Has(int id) const;
    std::vector<DialogField>& Fields() { return m_fields; }
    const std::vector<DialogField>& Fields() const { return m_fields; }

private:
    std::vector<DialogField> m_fields;
};

// Field constructors for the dialogs' field lists.
DialogField IntField16(int id);
DialogField IntField32(int id);
DialogField UIntField32(int id); // 0 .. 4294967295
DialogField NumberField(int id);
DialogField FloatField(int id);
DialogField CheckField(int id);
DialogField WithRange(DialogField field, double low, double high);
DialogField Disabled(DialogField field);

// One pass of a dialog's exchange routine, in one direction. Once a field has
// failed, the rest of the pass does nothing, so no later member is touched.
class DataExchange {
public:
    DataExchange(DialogForm& form, bool save) : m_form(form), m_save(save) {}

    bool Saving() const { return m_save; }
    bool Failed() const { return m_failure.has_value(); }
    const std::optional<ExchangeFailure>& Failure() const { return m_failure; }

    void Int16(int id, std::int16_t& value);
    void Int32(int id, std::int32_t& value);
    void UInt32(int id, std::uint32_t& value);
    void Double(int id, double& value);
    void Float(int id, float& value);
    void Check(int id, std::int16_t& value);

private:
    DialogField* Begin(int id);
    void Fail(int id, std::string message);
    void CheckIntRange(const DialogField& field, std::int32_t value);
    void CheckNumberRange(const DialogField& field, double value);
    template <typename T> void Integer(int id, T& value);
    template <typename T> void Number(int id, T& value);

    DialogForm& m_form;
    bool m_save;
    std::optional<ExchangeFailure> m_failure;
};

// The base of every dialog's exchange data: the fields and the routine that
// binds them to the members.
class DialogData {
public:
    virtual ~DialogData() = default;

    DialogForm form;

    // Writes every member into its field (as a dialog does when it opens).
    void Show();
    // Reads the fields back in exchange order; the first failure stops it.
    std::optional<ExchangeFailure> Accept();

protected:
    explicit DialogData(std::vector<DialogField> fields) : form(std::move(fields)) {}
    DialogData(const DialogData&) = default;
    DialogData& operator=(const DialogData&) = default;

    virtual void DoDataExchange(DataExchange& dx) = 0;
};

// Text forms of the fields: the general number format with up to 15
// significant digits for doubles and 6 for floats, decimal for integers.
std::string FormatDouble(double value);
// A double as a field shows it: the general format with at most 15
// significant digits (the field keeps the exact value it was shown for).
std::string ShownDouble(double value);
std::string FormatFloat(float value);
std::string FormatInteger(std::int32_t value);

// Parsing as the fields do; nullopt when the text is refused. Blanks (spaces
// and tabs) may surround an integer and follow a number.
std::optional<std::int32_t> ParseInteger(std::string_view text, int bits);
std::optional<double> ParseNumber(std::string_view text);

// The validation messages, with the bounds filled in.
extern const char* const kEnterInteger;
extern const char* const kEnterNumber;
std::string IntegerRangeMessage(std::int32_t low, std::int32_t high);
std::string NumberRangeMessage(double low, double high);

// A double in single precision, saturated to the float range (NaN stays NaN).
float ToSingle(double value);
