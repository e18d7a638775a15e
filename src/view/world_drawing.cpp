// Drawing the whole world, the idle-time step's redraw and the drawing of the
// commands that change the picture.
#include "view/world_drawing.h"

#include "animat/animat.h"
#include "base/draw_surface.h"
#include "glidon/human_glidon.h"
#include "view/animat_drawing.h"
#include "view/glidon_drawing.h"
#include "view/view_mapping.h"

namespace {

// Blanking the surface removes every image. An image recorded where the
// mapping no longer shows it (after a zoom or a resize) can no longer stand,
// so it is forgotten: otherwise its glidon would never be drawn again.
void ForgetHiddenImage(CDrawnGlidon& glidon, const DrawSurface& surface)
{
    WindowBox box;
    BoundingBox(glidon, box);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        glidon.m_isDrawn = 0;
    }
}

} // namespace

void DrawAll(CQuorvelDoc& doc, DrawSurface& surface, std::int16_t clear)
{
    if (clear) {
        surface.FillRect(WindowBox{0, 0, surface.DeviceWidth(), surface.DeviceHeight()}, kWhite);
    }
    doc.RecomputeMaxima();
    for (int i = 0; i < doc.m_count; ++i) {
        CAnimat& animat = *doc.m_animats[i];
        if (clear) {
            ForgetHiddenImage(animat, surface);
            // Nor is a visual field left to erase; erasing it would paint its
            // white arcs across the bodies drawn before it.
            animat.m_visionDrawn = 0;
        }
        Redraw(animat, surface, clear);
    }
    if (doc.HumanOn()) {
        if (clear) {
            ForgetHiddenImage(*doc.m_human, surface);
        }
        Redraw(*doc.m_human, surface, clear);
    }
    surface.SetPixel(WindowPoint{doc.m_glidonParams.centreX, doc.m_glidonParams.centreY}, kBlue);
}

void Redraw(CQuorvelDoc& doc, DrawSurface& surface, RedrawNeed need)
{
    if (need != RedrawNeed::kNone) {
        DrawAll(doc, surface, need == RedrawNeed::kCleared ? 1 : 0);
    }
}

bool AdvanceAndDraw(CQuorvelDoc& doc, DrawSurface& surface)
{
    const StepResult step = doc.Advance();
    if (step.redrawDue) {
        DrawAll(doc, surface, 0);
    }
    return step.ran;
}

void SimulationHuman(CQuorvelDoc& doc, DrawSurface& surface)
{
    if (doc.HumanOn()) {
        Erase(*doc.m_human, surface);
        doc.OnSimulationHuman();
        return;
    }
    doc.OnSimulationHuman();
    if (doc.HumanOn()) {
        Redraw(*doc.m_human, surface, 0);
    }
}
