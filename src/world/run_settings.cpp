/*
 * Lets a run look up, read, change and print settings by name through one list built on first use.
 * An entry's Get and Set go through its settings-table row, or straight to the world's
 * m_intercourse when it has none, and its kind picks how a value is printed.
 */
#include "world/run_settings.h"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <cstdint>

#include "base/number_text.h"
#include "world/quorvel_doc.h"
#include "world/settings_table.h"

namespace {
using Kind = RunSetting::Kind;
}

const std::vector<RunSetting>& RunSettings()
{
    // The list is constant once built, so pointers handed out by FindRunSetting stay good until
    // the program exits.
    static const std::vector<RunSetting> settings = [] {
        std::vector<RunSetting> all;
        // The settings the runner takes by name, then the initial mutation.
        for (const Setting& s : Settings()) {
            if (s.runnerColumn) {
                all.push_back(RunSetting{s.name, s.IsNumber() ? Kind::kNumber : Kind::kInteger, &s});
            }
        }
        const Setting* mutation = FindSetting("initialMutation");
        all.push_back(RunSetting{mutation->name, Kind::kInteger, mutation});
        all.push_back(RunSetting{"intercourse", Kind::kInteger, nullptr});
        return all;
    }();
    return settings;
}

double RunSetting::Get(const CQuorvelDoc& doc) const
{
    if (setting != nullptr) {
        return setting->Get(doc);
    }
    return doc.m_intercourse != 0 ? 1.0 : 0.0;
}

void RunSetting::Set(CQuorvelDoc& doc, double value) const
{
    if (setting != nullptr) {
        setting->Put(doc, value);
    } else {
        // Any non-zero value switches the option on: 0.5 is stored as 1 and reads back as 1.0.
        doc.m_intercourse = value != 0.0 ? 1 : 0;
    }
}

const RunSetting* FindRunSetting(std::string_view name)
{
    for (const RunSetting& setting : RunSettings()) {
        if (name == setting.name) {
            return &setting;
        }
    }
    return nullptr;
}

std::string SettingValueText(const RunSetting& setting, double value)
{
    char text[64];
    if (setting.kind == RunSetting::Kind::kInteger) {
        // The cast drops any fraction, so 2.9 prints as 2.
        return std::to_string(static_cast<long long>(value));
    }
    const auto result = DoubleToChars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

std::string SettingChangeText(std::int64_t cycle, const RunSetting& setting, double value)
{
    // Cycle 500 with intercourse at 1.0 gives 500:intercourse=1.
    return std::to_string(cycle) + ":" + setting.name + "=" + SettingValueText(setting, value);
}
