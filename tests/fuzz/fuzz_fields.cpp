// Any texts typed into the dialogs' fields: the parsers accept only what the
// field can hold, every refusal carries one of the validation messages, and
// an accepted dialog shown again and confirmed without an edit keeps its
// values.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "view/animat_dialogs.h"
#include "fuzz_check.h"
#include "view/glidon_dialogs.h"
#include "base/dialog_exchange.h"
#include "view/welcome_data.h"

namespace {

bool SameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// The parsers on one text, each against what it promises.
void CheckParsers(std::string_view text)
{
    for (const int bits : {16, 32}) {
        if (const auto value = ParseInteger(text, bits)) {
            const std::int64_t limit = std::int64_t{1} << (bits - 1);
            FUZZ_CHECK(*value >= -limit && *value < limit);
            FUZZ_CHECK(ParseInteger(FormatInteger(*value), bits) == value);
        }
    }
    if (const auto value = ParseNumber(text)) {
        FUZZ_CHECK(std::isfinite(*value));
        const auto back = ParseNumber(FormatDouble(*value));
        FUZZ_CHECK(back.has_value() && SameBits(*back, *value));
        // A float shows six digits: the text it shows reads back as a float
        // that shows the same text.
        const std::string shown = FormatFloat(ToSingle(*value));
        const auto singleBack = ParseNumber(shown);
        FUZZ_CHECK(singleBack.has_value() && FormatFloat(ToSingle(*singleBack)) == shown);
    }
}

bool IsValidationMessage(const std::string& message)
{
    return message == kEnterInteger || message == kEnterNumber ||
           message.starts_with("Please enter an integer between ") ||
           message.starts_with("Please enter a number between ");
}

std::vector<std::string> Texts(const DialogData& data)
{
    std::vector<std::string> texts;
    for (const DialogField& field : data.form.Fields()) {
        texts.push_back(field.kind == FieldKind::Check ? (field.checked ? "1" : "0") : field.text);
    }
    return texts;
}

std::unique_ptr<DialogData> MakeDialog(std::uint8_t which)
{
    switch (which % 5) {
    case 0: return std::make_unique<GlidonPropertiesData>();
    case 1: return std::make_unique<EditGlidonData>();
    case 2: return std::make_unique<AnimatPropertiesData>();
    case 3: return std::make_unique<WelcomeData>();
    default: return std::make_unique<EditAnimatData>();
    }
}

} // namespace

// The first byte chooses the dialog and its ticks; the rest, split at line
// ends, are the texts of its edit fields in order.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    std::vector<std::string_view> texts;
    for (std::size_t start = 0;;) {
        const std::size_t end = input.find('\n', start);
        texts.push_back(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            break;
        }
        start = end + 1;
    }
    for (const std::string_view text : texts) {
        CheckParsers(text);
    }

    std::unique_ptr<DialogData> dialog = MakeDialog(data[0]);
    dialog->Show();
    std::size_t next = 0;
    int tick = 0;
    for (DialogField& field : dialog->form.Fields()) {
        if (field.kind == FieldKind::Check) {
            field.checked = ((data[0] >> (3 + tick++ % 5)) & 1) != 0;
        } else if (next < texts.size()) {
            field.text = std::string(texts[next++]);
        }
    }
    const auto failure = dialog->Accept();
    if (failure) {
        FUZZ_CHECK(dialog->form.Has(failure->id));
        FUZZ_CHECK(IsValidationMessage(failure->message));
        return 0;
    }
    for (const DialogField& field : dialog->form.Fields()) {
        if (!field.hasRange || field.kind == FieldKind::Check) {
            continue;
        }
        std::optional<double> value;
        if (field.kind == FieldKind::Int16 || field.kind == FieldKind::Int32) {
            if (const auto n = ParseInteger(field.text, field.kind == FieldKind::Int16 ? 16 : 32)) {
                value = *n;
            }
        } else {
            value = ParseNumber(field.text);
        }
        FUZZ_CHECK(value.has_value() && *value >= field.low && *value <= field.high);
    }
    dialog->Show();
    const std::vector<std::string> shown = Texts(*dialog);
    FUZZ_CHECK(!dialog->Accept().has_value());
    dialog->Show();
    FUZZ_CHECK(Texts(*dialog) == shown);
    return 0;
}
