#include "animat/animat.h"
#include "glidon/human_glidon.h"
#include "view/draw_surface.h"
#include "view/view_mapping.h"
#include "world/quorvel_doc.h"

namespace {

// Blanking the surface removes every image. An image recorded where the
// mapping no longer shows it (after a zoom or a resize) can no longer stand,
// so it is forgotten: otherwise its glidon would never be drawn again.
void ForgetHiddenImage(CDrawnGlidon& glidon, const DrawSurface& surface)
{
    WindowBox box;
    glidon.BoundingBox(box);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        glidon.m_isDrawn = 0;
    }
}

} // namespace

void CQuorvelDoc::RecomputeMaxima()
{
    m_glidonParams.maxEnergy = 0.0;
    m_glidonParams.maxAge = 0;
    for (int i = 0; i < m_count; ++i) {
        m_glidonParams.UpdateMaxima(m_animats[i]->m_energy, m_animats[i]->m_age);
    }
    if (m_humanOn && m_human != nullptr) {
        m_glidonParams.UpdateMaxima(m_human->m_energy, m_human->m_age);
    }
}

void CQuorvelDoc::DrawAll(DrawSurface& surface, std::int16_t clear)
{
    if (clear) {
        surface.FillRect(WindowBox{0, 0, surface.DeviceWidth(), surface.DeviceHeight()}, kWhite);
    }
    RecomputeMaxima();
    for (int i = 0; i < m_count; ++i) {
        CAnimat& animat = *m_animats[i];
        if (clear) {
            ForgetHiddenImage(animat, surface);
            // Nor is a visual field left to erase; erasing it would paint its
            // white arcs across the bodies drawn before it.
            animat.m_visionDrawn = 0;
        }
        animat.Redraw(surface, clear);
    }
    if (m_humanOn && m_human != nullptr) {
        if (clear) {
            ForgetHiddenImage(*m_human, surface);
        }
        m_human->Redraw(surface, clear);
    }
    surface.SetPixel(WindowPoint{m_glidonParams.centreX, m_glidonParams.centreY}, kBlue);
}

void CQuorvelDoc::RedrawAll(std::int16_t clear)
{
    DocumentView* view = GetView();
    if (view == nullptr) {
        return;
    }
    view->WithClientSurface([this, clear](DrawSurface& surface) { DrawAll(surface, clear); });
}
