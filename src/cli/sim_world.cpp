// The world of a headless run, built and stepped in one place, so that every
// form of the runner gives the same world for the same options.
#include "cli/sim_world.h"

#include "io/archive_error.h"
#include "io/document_files.h"
#include "io/world_file_length.h"
#include "world/quorvel_doc.h"
#include "world/settings_table.h"

void WorldSettings::Set(const Setting& setting, double value)
{
    const auto at = static_cast<std::size_t>(setting.Index());
    if (values.size() <= at) {
        values.resize(Settings().size());
    }
    values[at] = value;
}

std::optional<double> WorldSettings::Of(const Setting& setting) const
{
    const auto at = static_cast<std::size_t>(setting.Index());
    return at < values.size() ? values[at] : std::nullopt;
}

bool WorldSettings::Set(std::string_view name, double value)
{
    const Setting* setting = FindSetting(name);
    if (setting != nullptr) {
        Set(*setting, value);
    }
    return setting != nullptr;
}

std::optional<double> WorldSettings::Of(std::string_view name) const
{
    const Setting* setting = FindSetting(name);
    return setting != nullptr ? Of(*setting) : std::nullopt;
}

namespace {

void ApplySettings(CQuorvelDoc& doc, const WorldSettings& settings)
{
    for (const Setting& s : Settings()) {
        if (const std::optional<double> value = settings.Of(s)) {
            s.Put(doc, *value);
        }
    }
}

// The world as New makes it once the Welcome dialog is accepted with the
// options given.
void BuildNewWorld(CQuorvelDoc& doc, const SimOptions& options)
{
    doc.m_intercourse = options.intercourse ? 1 : 0;
    doc.m_animatParams.nodeCount = options.nodes;
    doc.m_animatParams.initialMutation = options.initialMutation;
    doc.NewWorld(options.population);
}

} // namespace

bool PrepareWorld(CQuorvelDoc& doc, const SimOptions& options, const WorldSettings& settings,
                  std::string& error)
{
    doc.m_random.state = options.seed;
    if (options.load) {
        // A file too short for its members is refused before they are built
        // (the load would refuse it only after building them all).
        if (!WorldFileHoldsItsMembers(options.loadPath)) {
            error = kUnexpectedFileFormat;
            return false;
        }
        if (!OnOpenDocument(doc, options.loadPath, error)) {
            return false;
        }
        ApplySettings(doc, settings);
        return true;
    }
    ApplySettings(doc, settings);
    BuildNewWorld(doc, options);
    return true;
}

void StartWorld(CQuorvelDoc& doc)
{
    doc.m_paused = 0;
}

void AdvanceWorld(CQuorvelDoc& doc)
{
    // The desktop program's step without its drawing: what the drawing
    // changes (the colour-scale maxima, where each glidon was last drawn) is
    // neither saved nor reported, so the world steps as it does there.
    doc.Advance();
}
