/*
 * Turns text such as 500:drag=2 into a list of setting changes and applies them to a running
 * world. AddCell splits a cell into entries, AddAssignment splits NAME=VALUE, and both end in Add,
 * which checks the parts and keeps the list ordered by cycle. MakeDueChanges then walks that list
 * with an index that only moves forward, so all changes have to be added before the first call to
 * it.
 */
#include "cli/settings_schedule.h"

#include <algorithm>
#include <optional>

#include "base/parse_integer.h"
#include "world/quorvel_doc.h"
#include "world/settings_table.h"

namespace {

std::string Names()
{
    std::string names;
    for (const RunSetting& s : RunSettings()) {
        names += (names.empty() ? "" : ", ") + std::string(s.name);
    }
    return names;
}

} // namespace

// A setting with a table entry is read by that entry's Parse; one without is a switch that takes
// exactly 0 or 1. The value is written only on success.
bool ReadSettingValue(const RunSetting& setting, std::string_view text, double& value, std::string& error)
{
    if (setting.setting != nullptr) {
        std::string message;
        const std::optional<double> read = setting.setting->Parse(text, message);
        if (!read) {
            error = message + " (not '" + std::string(text) + "')";
            return false;
        }
        value = *read;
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
    // The first change with a later cycle is the place to insert, so equal cycles keep the order
    // given: adding 5 to 2, 5, 9 puts it after the old 5.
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
        // Without a further semicolon find gives npos, which min cuts to the cell's end. A
        // trailing semicolon is accepted, but an empty entry between two is an error.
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
        text += (text.empty() ? "" : ";") + SettingChangeText(c.cycle, *c.setting, c.value);
    }
    return text;
}

bool SettingsSchedule::MakeDueChanges(CQuorvelDoc& doc)
{
    bool made = false;
    // A world loaded at cycle 800 with changes at 0 and 500 gets both in the first call, the later
    // one last.
    while (m_next < m_changes.size() && m_changes[m_next].cycle <= doc.m_cycle) {
        m_changes[m_next].setting->Set(doc, m_changes[m_next].value);
        m_next++;
        made = true;
    }
    if (made) {
        // One notice covers all the changes made in this call.
        doc.NotifySettingsChanged();
    }
    return made;
}
