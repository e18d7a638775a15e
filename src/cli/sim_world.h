#pragma once
#include <optional>
#include <string>

#include "cli/sim_options.h"

class CQuorvelDoc;

// Settings of the two records that replace the world's own: before a new
// world is built (as the Welcome dialog's settings buttons would set them),
// or after a world is loaded. An empty entry keeps what the world has.
struct WorldSettings {
    // Physics (GlidonParams).
    std::optional<double> radius;
    std::optional<double> impact;
    std::optional<double> drag;
    std::optional<double> batteryDrain;
    std::optional<double> gravity;
    std::optional<double> thrustDrain;
    std::optional<double> thrust;
    std::optional<double> turnDrain;
    std::optional<double> turn;
    // Animats (AnimatParams).
    std::optional<double> visualRange;
    std::optional<std::int32_t> breedingAge;
    std::optional<double> brainDrain;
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
// One cycle through the same step as the desktop program, without drawing.
void AdvanceWorld(CQuorvelDoc& doc);
