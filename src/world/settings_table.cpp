/*
 * Holds the table of settings and the code that reads, checks, formats and stores a value through
 * a row of it. A row's member pointer says which record holds the value, and AtPlace turns it into
 * a reference of the field's real type, so getting, storing and dialog exchange share one path.
 * Text goes through a one-field dialog form and a number through Check, so both are refused with
 * the dialog's messages. Put itself checks nothing: SetSetting looks up the name, validates, and
 * only then stores.
 */
#include "world/settings_table.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "animat/animat_params.h"
#include "base/world_limits.h"
#include "glidon/glidon_params.h"
#include "world/quorvel_doc.h"

namespace {

// Names for the flags and blanks of a row, so that the table reads without counting columns. The
// bounds of a kNoRange row are not looked at.
constexpr bool kRange = true;
constexpr bool kNoRange = false;
constexpr bool kColumn = true;
constexpr bool kNoColumn = false;
constexpr int kNoControl = 0;
constexpr int kNoOrder = -1;
constexpr double kNone = 0.0;

using G = GlidonParams;
using A = AnimatParams;
using enum SettingsDialog;

// One row per setting: name, place, kind, range, dialog, control, shown
// offset, place in the dialog's exchange, runner column. The dialogs' own
// orders of exchange are those of their fields on the screen.
const Setting kSettings[] = {
    {"radius", &G::radius, FieldKind::Double, kRange, 0.0, 0.25, Glidon, IDC_RADIUS, 0, 8, kColumn},
    {"impact", &G::impact, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_IMPACT, 0, 7, kColumn},
    {"repulsion", &G::repulsion, FieldKind::Double, kNoRange, kNone, kNone, None, kNoControl, 0, kNoOrder,
     kNoColumn},
    {"drag", &G::drag, FieldKind::Double, kRange, 0.0, 1.0, Glidon, IDC_DRAG, 0, 1, kColumn},
    {"batteryDrain", &G::batteryDrain, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_BATTERY_DRAIN, 0, 0,
     kColumn},
    {"gravity", &G::gravity, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_GRAVITY, 0, 4, kColumn},
    {"thrustDrain", &G::thrustDrain, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_THRUST_DRAIN, 0, 2,
     kColumn},
    {"thrust", &G::thrust, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_THRUST, 0, 5, kColumn},
    {"turnDrain", &G::turnDrain, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_TURN_DRAIN, 0, 3, kColumn},
    {"turn", &G::turn, FieldKind::Double, kNoRange, kNone, kNone, Glidon, IDC_TURN, 0, 6, kColumn},
    {"nodeCount", &A::nodeCount, FieldKind::Int16, kRange, kLeastNodes, kMostNodes, Animat, IDC_HIDDEN_NODES,
     -kFixedNodes, 3, kNoColumn},
    {"initialMutation", &A::initialMutation, FieldKind::Int32, kRange, kRandomMutation, kMostGeneWord, Animat,
     IDC_FIXED_MUTATION, 0, 0, kNoColumn},
    {"visualRange", &A::visualRange, FieldKind::Double, kRange, 0.0, 10.0, Animat, IDC_VISUAL_RANGE, 0, 1, kColumn},
    {"breedingAge", &A::breedingAge, FieldKind::Int32, kRange, 0, 99999, Animat, IDC_BREEDING_AGE, 0, 4, kColumn},
    {"brainDrain", &A::brainDrain, FieldKind::Double, kNoRange, kNone, kNone, Animat, IDC_BRAIN_DRAIN, 0, 5,
     kColumn},
};

// Only the relative order counts, so gaps are harmless: the Animat rows use 0, 1, 3, 4 and 5.
std::vector<const Setting*> InExchangeOrder(SettingsDialog dialog)
{
    std::vector<const Setting*> settings;
    for (const Setting& s : kSettings) {
        // Rows without a dialog carry None themselves, so asking for None would match them without
        // the second test. It also keeps their kNoOrder out of the sort.
        if (s.dialog == dialog && dialog != None) {
            settings.push_back(&s);
        }
    }
    std::stable_sort(settings.begin(), settings.end(),
                     [](const Setting* a, const Setting* b) { return a->dialogOrder < b->dialogOrder; });
    return settings;
}

// The value of the setting in whichever record holds it; null records are
// left alone.
template <class Visit>
void AtPlace(const SettingPlace& place, GlidonParams* glidon, AnimatParams* animat, Visit visit)
{
    std::visit(
        [&](auto member) {
            using Member = decltype(member);
            // The one kind of GlidonParams member in the variant; whatever else it holds belongs
            // to AnimatParams. A GlidonParams member of another type would need its own branch, or
            // the else branch would not compile.
            if constexpr (std::is_same_v<Member, double GlidonParams::*>) {
                if (glidon != nullptr) {
                    visit(glidon->*member);
                }
            } else {
                if (animat != nullptr) {
                    visit(animat->*member);
                }
            }
        },
        place);
}

// The exchange of one value with its field, in shown units.
void ExchangeValue(DataExchange& dx, int control, int /*offset*/, double& value)
{
    // The offset is ignored here, so a double setting must keep a shownOffset of 0, as the rows
    // above do.
    dx.Double(control, value);
}

void ExchangeValue(DataExchange& dx, int control, int offset, std::int16_t& value)
{
    // Asked before the exchange, since afterwards a failure of this field could not be told from
    // that of an earlier one. When an earlier field has failed, the value is left as it was.
    const bool reached = !dx.Failed();
    // The field works on a shifted copy: with 8 fixed nodes, a node count of 20 is shown as 12,
    // and 15 typed in is stored as 15 + 8 = 23.
    auto shown = static_cast<std::int16_t>(value + offset);
    dx.Int16(control, shown);
    // A value read but out of range is kept, as the field's own member would be.
    if (dx.Saving() && reached) {
        value = static_cast<std::int16_t>(shown - offset);
    }
}

void ExchangeValue(DataExchange& dx, int control, int offset, std::int32_t& value)
{
    // The same rule as for 16 bits: saving writes back only if no earlier field had failed.
    const bool reached = !dx.Failed();
    std::int32_t shown = value + offset;
    dx.Int32(control, shown);
    if (dx.Saving() && reached) {
        value = shown - offset;
    }
}

DialogField FieldOf(const Setting& s, int offset)
{
    DialogField field;
    switch (s.kind) {
    case FieldKind::Int16:
        field = IntField16(s.control);
        break;
    case FieldKind::Int32:
        field = IntField32(s.control);
        break;
    default:
        field = NumberField(s.control);
        break;
    }
    // The bounds move with the value, so the field compares and reports in shown units. Parse
    // passes an offset of 0 and so stays in the setting's own units.
    return s.hasRange ? WithRange(field, s.low + offset, s.high + offset) : field;
}

} // namespace

// Works by the distance from the table's start, so it holds only for a row of kSettings itself,
// not for a copy of a Setting.
int Setting::Index() const { return static_cast<int>(this - kSettings); }

double Setting::Get(const GlidonParams& glidon, const AnimatParams& animat) const
{
    double result = 0.0;
    // The casts let reading share AtPlace with writing; the visitor only reads, so the const
    // records stay unchanged. Both pointers are set, so one branch fills the result.
    AtPlace(place, const_cast<GlidonParams*>(&glidon), const_cast<AnimatParams*>(&animat),
            [&result](auto& value) { result = static_cast<double>(value); });
    return result;
}

double Setting::Get(const CQuorvelDoc& doc) const { return Get(doc.m_glidonParams, doc.m_animatParams); }

void Setting::Put(GlidonParams& glidon, AnimatParams& animat, double value) const
{
    // The cast to an integer field drops a fraction (12.7 becomes 12) and is undefined beyond the
    // field's width, which is why the value must have passed Check or Parse first.
    AtPlace(place, &glidon, &animat, [value](auto& field) { field = static_cast<std::remove_reference_t<decltype(field)>>(value); });
}

void Setting::Put(CQuorvelDoc& doc, double value) const { Put(doc.m_glidonParams, doc.m_animatParams, value); }

std::optional<double> Setting::Parse(std::string_view text, std::string& message) const
{
    // A form of a single field, made and read with the same control id, so a setting that no
    // dialog edits takes the same path with id 0.
    DialogForm form({FieldOf(*this, 0)});
    form.Fields()[0].text = std::string(text);
    DataExchange dx(form, true);
    double value = 0.0;
    // The variable must have the width of the setting, so that the exchange reads the text as an
    // integer of that size; the result is then widened to double without loss.
    if (kind == FieldKind::Int16) {
        std::int16_t v = 0;
        dx.Int16(control, v);
        value = v;
    } else if (kind == FieldKind::Int32) {
        std::int32_t v = 0;
        dx.Int32(control, v);
        value = v;
    } else {
        dx.Double(control, value);
    }
    if (dx.Failed()) {
        message = dx.Failure()->message;
        return std::nullopt;
    }
    return value;
}

bool Setting::Check(double value, std::string& message) const
{
    if (kind == FieldKind::Double) {
        // The dialog's field takes no infinity and no NaN.
        if (!std::isfinite(value)) {
            message = kEnterNumber;
            return false;
        }
        // Both bounds are allowed: drag takes 0 and 1 but not 1.01.
        if (hasRange && !(value >= low && value <= high)) {
            message = NumberRangeMessage(low, high);
            return false;
        }
        return true;
    }
    const double widest = kind == FieldKind::Int16 ? 32767.0 : 2147483647.0;
    // A NaN fails the comparison with its own floor, and an infinity, which equals its floor,
    // fails the width test. For 16 bits the values let through are -32768 to 32767.
    if (!(value == std::floor(value)) || value > widest || value < -widest - 1.0) {
        message = kEnterInteger;
        return false;
    }
    // Comes after the width test, so 1e12 for an integer setting gets the message for a bad
    // integer, not the one for the range.
    if (hasRange && (value < low || value > high)) {
        message = IntegerRangeMessage(static_cast<std::int32_t>(low), static_cast<std::int32_t>(high));
        return false;
    }
    return true;
}

std::string Setting::Format(double value) const
{
    return IsNumber() ? FormatDouble(value) : FormatInteger(static_cast<std::int32_t>(value));
}

DialogField Setting::Field() const { return FieldOf(*this, shownOffset); }

void Setting::Exchange(DataExchange& dx, GlidonParams& glidon, AnimatParams& animat) const
{
    // The type of the field picks the ExchangeValue overload, and with it whether the offset
    // applies.
    AtPlace(place, &glidon, &animat, [&](auto& value) { ExchangeValue(dx, control, shownOffset, value); });
}

void Setting::Exchange(DataExchange& dx, GlidonParams& glidon) const
{
    AtPlace(place, &glidon, nullptr, [&](auto& value) { ExchangeValue(dx, control, shownOffset, value); });
}

void Setting::Exchange(DataExchange& dx, AnimatParams& animat) const
{
    AtPlace(place, nullptr, &animat, [&](auto& value) { ExchangeValue(dx, control, shownOffset, value); });
}

std::span<const Setting> Settings() { return kSettings; }

const Setting* FindSetting(std::string_view name)
{
    for (const Setting& s : kSettings) {
        if (name == s.name) {
            return &s;
        }
    }
    return nullptr;
}

std::span<const Setting* const> DialogSettings(SettingsDialog dialog)
{
    // Each list is built once, at the first call, and lives until the program ends, so the spans
    // returned stay valid. They point at rows of kSettings, so Index() works on them.
    static const std::vector<const Setting*> glidon = InExchangeOrder(Glidon);
    static const std::vector<const Setting*> animat = InExchangeOrder(Animat);
    if (dialog == Glidon) {
        return glidon;
    }
    if (dialog == Animat) {
        return animat;
    }
    return {};
}

bool SetSetting(CQuorvelDoc& doc, std::string_view name, double value, std::string& message)
{
    const Setting* s = FindSetting(name);
    if (s == nullptr) {
        message = "no setting named '" + std::string(name) + "'";
        return false;
    }
    // Nothing is stored until the check has passed, so a refused value leaves the world as it was.
    if (!s->Check(value, message)) {
        return false;
    }
    s->Put(doc, value);
    return true;
}

bool SetSetting(CQuorvelDoc& doc, std::string_view name, std::string_view text, std::string& message)
{
    const Setting* s = FindSetting(name);
    if (s == nullptr) {
        message = "no setting named '" + std::string(name) + "'";
        return false;
    }
    // Parse has already applied the width and the range, so Check is not needed before Put.
    const std::optional<double> value = s->Parse(text, message);
    if (!value) {
        return false;
    }
    s->Put(doc, *value);
    return true;
}
