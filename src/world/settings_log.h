#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/run_settings.h"

class CQuorvelDoc;

// The changes of settings made while a world runs, each with the cycle it
// was made before (the world's counter then), in the form of a manifest's
// schedule cell: `CYCLE:NAME=VALUE;...`, each value the shortest text that
// reads back as the same number. quorvel-sim --at and a schedule made from
// the log make the same changes at the same cycles, so a run steered by hand
// can be run again without a window from the same start.
class SettingsLog {
public:
    struct Entry {
        std::int64_t cycle = 0;
        const RunSetting* setting = nullptr;
        double value = 0.0;
    };

    // Starts an empty log with the world's settings as they are now.
    void Start(const CQuorvelDoc& doc);
    // The population was replaced: a world that comes where there was none
    // (New, Open) starts the log again; a resized one goes on with it.
    void MembersReplaced(const CQuorvelDoc& doc);
    // The settings may have changed: each that did is logged.
    void SettingsChanged(const CQuorvelDoc& doc);

    const std::vector<Entry>& Entries() const { return m_entries; }
    // The log as a schedule cell (empty for no change).
    std::string Text() const;

private:
    std::vector<double> m_values; // as last seen, in the order of RunSettings()
    std::vector<Entry> m_entries;
    int m_count = 0;
};
