#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class CQuorvelDoc;
struct Setting;

// The settings a run may change between two cycles, by the names that the
// manifest's columns, quorvel-sim --at and the desktop program's settings
// log use: the physics of Glidon Properties (radius, impact, drag,
// batteryDrain, gravity, thrustDrain, thrust, turnDrain, turn), the animat
// settings of Animat Properties that a running world may change
// (visualRange, breedingAge, brainDrain, initialMutation: -1 for random) and
// the Intercourse option (0 or 1). The brain's node count is fixed while
// animats live. Each is held as a double; the integers exactly. All but the
// Intercourse option are rows of the settings table (world/settings_table.h).
struct RunSetting {
    enum class Kind { kNumber, kInteger };
    const char* name;
    Kind kind;
    // The table's row; null for the Intercourse option.
    const Setting* setting;

    double Get(const CQuorvelDoc& doc) const;
    void Set(CQuorvelDoc& doc, double value) const;
};

const std::vector<RunSetting>& RunSettings();
// The setting of that name; null for a name that is not one.
const RunSetting* FindRunSetting(std::string_view name);
// The shortest text that reads back as the same value (an integer without
// a decimal point).
std::string SettingValueText(const RunSetting& setting, double value);
// One change as a schedule writes it: CYCLE:NAME=VALUE.
std::string SettingChangeText(std::int64_t cycle, const RunSetting& setting, double value);
