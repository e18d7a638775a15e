#pragma once
#include <cstdint>
#include <vector>

#include "base/window_geometry.h"
#include "view/colour_maxima.h"
#include "view/drawn_glidon.h"
#include "view/drawn_vision.h"
#include "world/world_observer.h"

class CQuorvelDoc;
struct GlidonParams;

// What one view remembers of the world it draws, between frames: for each
// member, where and how it was last drawn and its visual field as last
// drawn, in plain arrays indexed like the population; the same for the human
// glidon; and the colour scale of the last full draw. The world holds none
// of it. The picture watches its world to keep the arrays in step: a member
// bred in place keeps its record (its next redraw erases the old image), a
// member that takes the place of a removed one brings its record along, and
// members that join start from the record of a glidon never drawn.
//
// A picture must not outlive its world.
class WorldPicture : private WorldObserver {
public:
    explicit WorldPicture(CQuorvelDoc& doc);
    ~WorldPicture() override;
    WorldPicture(const WorldPicture&) = delete;
    WorldPicture& operator=(const WorldPicture&) = delete;

    CQuorvelDoc& Doc() const { return m_doc; }
    // The world's record whose display part (mapping, style, radius) the
    // glidons are drawn with.
    GlidonParams& DrawParams() const { return m_drawParams; }

    // The records of member index and of the human glidon.
    CDrawnGlidon& Drawn(int index);
    DrawnVision& Vision(int index);
    CDrawnGlidon& HumanDrawn() { return m_humanDrawn; }
    const CDrawnGlidon& HumanDrawn() const { return m_humanDrawn; }
    // One record for each member, those that joined since starting afresh.
    void KeepInStep();

    // The colour scale: reset and worked out again over the members in
    // order, then the human glidon, at the start of every full draw.
    ColourMaxima m_maxima;
    void RecomputeMaxima();

    // The member drawn nearest to the window point (by where each was last
    // drawn, the lowest index winning ties) and its distance in pixels; -1,
    // with distance untouched, for an empty world.
    int FindNearest(WindowPoint point, double& distance);

    // Per member, indexed like the population (KeepInStep first).
    std::vector<CDrawnGlidon> m_drawn;
    std::vector<DrawnVision> m_vision;

private:
    void OnMembersReplaced() override;
    void OnMemberRemoved(int index) override;
    void OnNewWorld() override;
    void OnRunStateChanged() override;

    CQuorvelDoc& m_doc;
    GlidonParams& m_drawParams;
    CDrawnGlidon m_humanDrawn;
};
