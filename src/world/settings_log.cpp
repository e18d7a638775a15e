/*
 * Keeps a snapshot of the values RunSettings() reads from the world and, at each later look, logs
 * those whose bits differ, then makes the new values the base for the next look.
 */
#include "world/settings_log.h"

#include "base/double_bits.h"
#include "world/quorvel_doc.h"

namespace {

std::vector<double> ValuesOf(const CQuorvelDoc& doc)
{
    std::vector<double> values;
    for (const RunSetting& setting : RunSettings()) {
        values.push_back(setting.Get(doc));
    }
    return values;
}

} // namespace

void SettingsLog::Start(const CQuorvelDoc& doc)
{
    m_values = ValuesOf(doc);
    m_entries.clear();
    m_count = doc.m_count;
}

void SettingsLog::MembersReplaced(const CQuorvelDoc& doc)
{
    // A resize from 50 members to 80 keeps the log; a count of 0 before or after restarts it.
    if (m_count == 0 || doc.m_count == 0) {
        Start(doc);
    }
    m_count = doc.m_count;
}

void SettingsLog::SettingsChanged(const CQuorvelDoc& doc)
{
    const std::vector<double> now = ValuesOf(doc);
    const std::vector<RunSetting>& settings = RunSettings();
    // Before the first Start the snapshot is empty, so this call logs nothing and only takes one.
    for (std::size_t i = 0; i < settings.size() && i < m_values.size(); ++i) {
        // Bit for bit, so that a NaN read from a file is no change each time.
        if (DoubleBits(now[i]) != DoubleBits(m_values[i])) {
            m_entries.push_back(Entry{doc.m_cycle, &settings[i], now[i]});
        }
    }
    m_values = now;
}

std::string SettingsLog::Text() const
{
    std::string text;
    for (const Entry& e : m_entries) {
        text += (text.empty() ? "" : ";") + SettingChangeText(e.cycle, *e.setting, e.value);
    }
    return text;
}
