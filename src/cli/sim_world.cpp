// The world of a headless run, built and stepped in one place, so that every
// form of the runner gives the same world for the same options.
#include "cli/sim_world.h"

#include "base/null_surface.h"
#include "glidon/random.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "world/quorvel_doc.h"

namespace {

void ApplySettings(CQuorvelDoc& doc, const WorldSettings& s)
{
    GlidonParams& g = doc.m_glidonParams;
    AnimatParams& a = doc.m_animatParams;
    if (s.radius) g.radius = *s.radius;
    if (s.impact) g.impact = *s.impact;
    if (s.drag) g.drag = *s.drag;
    if (s.batteryDrain) g.batteryDrain = *s.batteryDrain;
    if (s.gravity) g.gravity = *s.gravity;
    if (s.thrustDrain) g.thrustDrain = *s.thrustDrain;
    if (s.thrust) g.thrust = *s.thrust;
    if (s.turnDrain) g.turnDrain = *s.turnDrain;
    if (s.turn) g.turn = *s.turn;
    if (s.visualRange) a.visualRange = *s.visualRange;
    if (s.breedingAge) a.breedingAge = *s.breedingAge;
    if (s.brainDrain) a.brainDrain = *s.brainDrain;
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
    SetRandomState(options.seed);
    if (options.load) {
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
    // Drawn on a surface that shows nothing, as before, so that the drawing
    // records and the colour-scale maxima stay those of the desktop program.
    NullSurface surface;
    AdvanceAndDraw(doc, surface);
}
