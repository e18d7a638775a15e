#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/sim_options.h"

class CQuorvelDoc;
struct Setting;

// Settings of the two records that replace the world's own: before a new
// world is built (as the Welcome dialog's settings buttons would set them),
// or after a world is loaded. A setting not given keeps what the world has.
// Settings are those of world/settings_table.h, checked before they are
// given here.
struct WorldSettings {
    void Set(const Setting& setting, double value);
    // The same by the setting's name; false for a name that is not one.
    bool Set(std::string_view name, double value);
    std::optional<double> Of(const Setting& setting) const;
    // The value given for the setting of this name, if any.
    std::optional<double> Of(std::string_view name) const;

    // By the setting's index in the table.
    std::vector<std::optional<double>> values;
};

// The world the runner's options give: the generator seeded, then a new world
// as New makes it once the Welcome dialog is accepted, or the file opened as
// Open does on a freshly started program. The settings are applied before a
// new world is built and after a load. False with the system's message (or
// the reader's) when the file cannot be loaded.
bool PrepareWorld(CQuorvelDoc& doc, const SimOptions& options, const WorldSettings& settings,
                  std::string& error);

// Lets the world run: the next AdvanceWorld steps it.
void StartWorld(CQuorvelDoc& doc);
// One cycle through the same step as the desktop program, without drawing
// (the runner has no drawing code at all).
void AdvanceWorld(CQuorvelDoc& doc);
