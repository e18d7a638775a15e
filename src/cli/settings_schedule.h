#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "world/run_settings.h"

class CQuorvelDoc;

// Scheduled changes of settings: `--at CYCLE NAME=VALUE` and the manifest's
// schedule cell, `CYCLE:NAME=VALUE;CYCLE:NAME=VALUE...`. A change is made
// between two cycles, before the cycle whose number (the world's counter
// while it runs) is CYCLE, exactly as if the run had been stopped there,
// saved, and continued with the setting changed. A change whose cycle the
// world has already passed (a loaded world, a run that carries on from a
// checkpoint) is made before the first cycle, so the setting is what the
// schedule says by then; changes at the same cycle are made in the order
// given.
struct SettingChange {
    std::int64_t cycle = 0;
    const RunSetting* setting = nullptr;
    double value = 0.0;
};

class SettingsSchedule {
public:
    // Adds one change after reading its value as the settings dialog reads
    // it; false with the dialog's message (or one naming what is wrong).
    bool Add(std::string_view cycle, std::string_view name, std::string_view value, std::string& error);
    // --at's NAME=VALUE.
    bool AddAssignment(std::string_view cycle, std::string_view assignment, std::string& error);
    // A whole schedule cell; each fault names the entry.
    bool AddCell(std::string_view cell, std::string& error);

    bool Empty() const { return m_changes.empty(); }
    const std::vector<SettingChange>& Changes() const { return m_changes; }
    // The schedule as a cell, in order of cycle.
    std::string Text() const;

    // Makes every change due by the world's counter that is not yet made;
    // true when one was. Call before each cycle, and once after the last.
    bool MakeDueChanges(CQuorvelDoc& doc);

private:
    std::vector<SettingChange> m_changes; // ordered by cycle, stable
    std::size_t m_next = 0;
};

// Reads a setting's value as the Glidon or Animat Properties dialog reads
// its field (0 or 1 for intercourse); false with the dialog's message.
bool ReadSettingValue(const RunSetting& setting, std::string_view text, double& value, std::string& error);
