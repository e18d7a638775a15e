#include "cli/settings_schedule.h"

#include <algorithm>
#include <optional>

#include "animat/animat_params.h"
#include "base/parse_integer.h"
#include "view/animat_dialogs.h"
#include "view/glidon_dialogs.h"
#include "world/quorvel_doc.h"

namespace {

struct GlidonField {
    const char* name;
    int control;
    double GlidonPropertiesData::*member;
};

const GlidonField kGlidonFields[] = {
    {"radius", IDC_RADIUS, &GlidonPropertiesData::m_radius},
    {"impact", IDC_IMPACT, &GlidonPropertiesData::m_impact},
    {"drag", IDC_DRAG, &GlidonPropertiesData::m_drag},
    {"batteryDrain", IDC_BATTERY_DRAIN, &GlidonPropertiesData::m_batteryDrain},
    {"gravity", IDC_GRAVITY, &GlidonPropertiesData::m_gravity},
    {"thrustDrain", IDC_THRUST_DRAIN, &GlidonPropertiesData::m_thrustDrain},
    {"thrust", IDC_THRUST, &GlidonPropertiesData::m_thrust},
    {"turnDrain", IDC_TURN_DRAIN, &GlidonPropertiesData::m_turnDrain},
    {"turn", IDC_TURN, &GlidonPropertiesData::m_turn},
};

struct AnimatField {
    const char* name;
    int control;
    double (*value)(const AnimatPropertiesData& dlg);
};

const AnimatField kAnimatFields[] = {
    {"visualRange", IDC_VISUAL_RANGE, [](const AnimatPropertiesData& d) { return d.m_visualRange; }},
    {"breedingAge", IDC_BREEDING_AGE, [](const AnimatPropertiesData& d) { return double(d.m_breedingAge); }},
    {"brainDrain", IDC_BRAIN_DRAIN, [](const AnimatPropertiesData& d) { return d.m_brainDrain; }},
    {"initialMutation", IDC_FIXED_MUTATION, [](const AnimatPropertiesData& d) { return double(d.m_fixedMutation); }},
};

template <typename Field, std::size_t N> const Field* FindField(const Field (&fields)[N], std::string_view name)
{
    for (const Field& f : fields) {
        if (name == f.name) return &f;
    }
    return nullptr;
}

// The field of a dialog shown with the defaults, given the text, read back.
template <typename Dialog>
bool ReadThroughDialog(Dialog& dlg, int control, std::string_view text, std::string& error)
{
    dlg.Show();
    dlg.form.Field(control).text = std::string(text);
    if (const std::optional<ExchangeFailure> failure = dlg.Accept()) {
        error = failure->message + " (not '" + std::string(text) + "')";
        return false;
    }
    return true;
}

std::string Names()
{
    std::string names;
    for (const RunSetting& s : RunSettings()) {
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    }
    return names;
}

} // namespace

bool ReadSettingValue(const RunSetting& setting, std::string_view text, double& value, std::string& error)
{
    if (const GlidonField* field = FindField(kGlidonFields, setting.name)) {
        GlidonPropertiesData dlg;
        if (!ReadThroughDialog(dlg, field->control, text, error)) {
            return false;
        }
        value = dlg.*field->member;
        return true;
    }
    if (const AnimatField* field = FindField(kAnimatFields, setting.name)) {
        AnimatParams params{};
        params.SetDefaults();
        AnimatPropertiesData dlg;
        dlg.Load(params);
        if (!ReadThroughDialog(dlg, field->control, text, error)) {
            return false;
        }
        value = field->value(dlg);
        return true;
    }
    if (text == "0" || text == "1") {
        value = text == "1" ? 1.0 : 0.0;
        return true;
    }
    error = "must be 0 or 1, not '" + std::string(text) + "'";
    return false;
}

bool SettingsSchedule::Add(std::string_view cycle, std::string_view name, std::string_view value, std::string& error)
{
    const ParsedInteger when = ParseInteger(cycle, 0, INT32_MAX);
    if (when.status != ParsedInteger::kOk) {
        error = "the cycle must be an integer between 0 and 2147483647, not '" + std::string(cycle) + "'";
        return false;
    }
    SettingChange change;
    change.cycle = when.value;
    change.setting = FindRunSetting(name);
    if (change.setting == nullptr) {
        error = "'" + std::string(name) + "' is not a setting a run can change (" + Names() + ")";
        return false;
    }
    std::string message;
    if (!ReadSettingValue(*change.setting, value, change.value, message)) {
        error = std::string(name) + ": " + message;
        return false;
    }
    const auto at = std::upper_bound(m_changes.begin(), m_changes.end(), change.cycle,
                                     [](std::int64_t c, const SettingChange& s) { return c < s.cycle; });
    m_changes.insert(at, change);
    return true;
}

bool SettingsSchedule::AddAssignment(std::string_view cycle, std::string_view assignment, std::string& error)
{
    const std::size_t eq = assignment.find('=');
    if (eq == std::string_view::npos) {
        error = "needs NAME=VALUE, not '" + std::string(assignment) + "'";
        return false;
    }
    return Add(cycle, assignment.substr(0, eq), assignment.substr(eq + 1), error);
}

bool SettingsSchedule::AddCell(std::string_view cell, std::string& error)
{
    int entry = 0;
    while (!cell.empty()) {
        const std::size_t end = std::min(cell.find(';'), cell.size());
        const std::string_view text = cell.substr(0, end);
        cell = end < cell.size() ? cell.substr(end + 1) : std::string_view();
        entry++;
        const std::size_t colon = text.find(':');
        std::string message;
        if (colon == std::string_view::npos) {
            message = "needs CYCLE:NAME=VALUE";
        } else if (AddAssignment(text.substr(0, colon), text.substr(colon + 1), message)) {
            continue;
        }
        error = "entry " + std::to_string(entry) + " '" + std::string(text) + "': " + message;
        return false;
    }
    return true;
}

std::string SettingsSchedule::Text() const
{
    std::string text;
    for (const SettingChange& c : m_changes) {
        text += (text.empty() ? "" : ";") + std::to_string(c.cycle) + ":" + c.setting->name + "=" +
                SettingValueText(*c.setting, c.value);
    }
    return text;
}

bool SettingsSchedule::MakeDueChanges(CQuorvelDoc& doc)
{
    bool made = false;
    while (m_next < m_changes.size() && m_changes[m_next].cycle <= doc.m_cycle) {
        m_changes[m_next].setting->set(doc, m_changes[m_next].value);
        m_next++;
        made = true;
    }
    if (made) {
        doc.NotifySettingsChanged();
    }
    return made;
}
