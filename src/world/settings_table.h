#pragma once
// The world's settings, each described once: the physics settings of
// GlidonParams and the animat settings of AnimatParams, by name, with where
// each lives, its range and the message a refused value gets, and the
// dialog control that edits it.
//
// Everything that handles settings by name reads this table: the dialogs'
// data exchange (view/glidon_dialogs.cpp, view/animat_dialogs.cpp), the
// runner's settings and the manifest's columns (cli/sim_world.cpp,
// cli/manifest.cpp), the summary's parameters (cli/run_row.cpp) and the
// count of settings that are not finite (world/non_finite.cpp). A new
// setting is one more row in settings_table.cpp. The ".sim" file keeps its
// own order of fields (io/serialize.cpp), which this table does not change.
//
//     const Setting* drag = FindSetting("drag");
//     std::string message;
//     if (!SetSetting(doc, "drag", "0.2", message)) { ... message ... }
//     for (const Setting& s : Settings()) { ... s.name, s.Get(doc) ... }
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "base/dialog_exchange.h"

struct AnimatParams;
struct GlidonParams;
class CQuorvelDoc;

// Control ids of the settings' fields in Glidon Properties.
enum : int {
    IDC_RADIUS = 124,
    IDC_BATTERY_DRAIN = 125,
    IDC_DRAG = 126,
    IDC_GRAVITY = 127,
    IDC_THRUST = 128,
    IDC_TURN = 129,
    IDC_TURN_DRAIN = 130,
    IDC_THRUST_DRAIN = 131,
    IDC_IMPACT = 133,
};

// Control ids of the settings' fields in Animat Properties.
enum : int {
    IDC_HIDDEN_NODES = 138,
    IDC_VISUAL_RANGE = 142,
    IDC_FIXED_MUTATION = 145,
    IDC_BREEDING_AGE = 146,
    IDC_BRAIN_DRAIN = 168,
};

// The dialog that edits a setting.
enum class SettingsDialog : std::uint8_t { None, Glidon, Animat };

// Where a setting lives: a field of one of the world's two records.
using SettingPlace = std::variant<double GlidonParams::*, double AnimatParams::*, std::int16_t AnimatParams::*,
                                  std::int32_t AnimatParams::*>;

struct Setting {
    // The name, as the record, the runner and the manifest spell it.
    const char* name;
    SettingPlace place;
    // A number (double) or an integer of 16 or 32 bits.
    FieldKind kind;
    // The values allowed, bounds included, in the setting's own units.
    bool hasRange;
    double low;
    double high;
    // The dialog and its field's control id (none: 0). The field shows the
    // value plus shownOffset (Hidden Nodes shows the node count less the 8
    // fixed nodes), and dialogOrder is its place in the dialog's exchange,
    // which decides which refused field is named first.
    SettingsDialog dialog;
    int control;
    int shownOffset;
    int dialogOrder;
    // Whether the runner takes it by this name (a manifest column); the node
    // count and the initial mutation are the runner's options instead.
    bool runnerColumn;

    // Its place in Settings().
    int Index() const;
    bool IsNumber() const { return kind == FieldKind::Double; }

    double Get(const GlidonParams& glidon, const AnimatParams& animat) const;
    double Get(const CQuorvelDoc& doc) const;
    // Stores a value already checked (an integer setting takes it as an
    // integer of its width).
    void Put(GlidonParams& glidon, AnimatParams& animat, double value) const;
    void Put(CQuorvelDoc& doc, double value) const;

    // The value a text gives, read as the setting's dialog field reads it
    // (an integer setting takes only integers) and checked against the
    // range; nullopt with the dialog's message ("Please enter a number
    // between 0 and 1." and the like) when it is refused.
    std::optional<double> Parse(std::string_view text, std::string& message) const;
    // Checks a value as the dialog field would: a finite number, or an
    // integer of the setting's width, within the range; with the dialog's
    // message when it is refused.
    bool Check(double value, std::string& message) const;
    // A value as the dialogs write it (in the setting's own units).
    std::string Format(double value) const;

    // The dialog's field for it (in shown units) and the exchange of its
    // value, in whichever of the two records holds it, with that field.
    DialogField Field() const;
    void Exchange(DataExchange& dx, GlidonParams& glidon, AnimatParams& animat) const;
    // The same with one record: a setting of the other record is skipped.
    void Exchange(DataExchange& dx, GlidonParams& glidon) const;
    void Exchange(DataExchange& dx, AnimatParams& animat) const;
};

// Every setting, physics first, in the order the manifest's columns and the
// summary list them.
std::span<const Setting> Settings();
// The setting of this name; null when there is none.
const Setting* FindSetting(std::string_view name);
// The settings a dialog edits, in its order of exchange.
std::span<const Setting* const> DialogSettings(SettingsDialog dialog);

// Sets a setting of the world by name, from a value or from a text; false,
// with the world unchanged and the message ("no setting named 'x'" or the
// dialog's message), when it is refused.
bool SetSetting(CQuorvelDoc& doc, std::string_view name, double value, std::string& message);
bool SetSetting(CQuorvelDoc& doc, std::string_view name, std::string_view text, std::string& message);
