#include <cmath>

#include "animat/animat.h"
#include "glidon/glidon_params.h"
#include "view/draw_surface.h"
#include "view/view_mapping.h"

// An animat is drawn as its body plus, when shown, the dotted outlines of
// its three visual sectors: right peripheral, centre and left peripheral.

void CAnimat::Redraw(DrawSurface& surface, std::int16_t force)
{
    if (m_visionDrawn) {
        DrawVision(surface, 0);
    }
    CDrawnGlidon::Redraw(surface, force);

    const double h = m_drawnHeading;
    const double o = m_peripheralOffset;
    const double p = m_peripheralWidth;
    const double c = m_centreWidth;
    m_sectorRange[0] = m_peripheralRange;
    m_sectorRange[1] = m_centreRange;
    m_sectorEnd[0] = o + h;
    m_sectorStart[0] = p + m_sectorEnd[0];
    m_sectorStart[1] = h + 0.5 * c;
    m_sectorEnd[1] = h - 0.5 * c;
    m_sectorStart[2] = h - o;
    m_sectorEnd[2] = m_sectorStart[2] - p;

    if (m_showVision) {
        m_visionDrawn = DrawVision(surface, 1) ? 1 : 0;
    } else {
        m_visionDrawn = 0;
    }
}

bool CAnimat::DrawVision(DrawSurface& surface, std::int16_t show)
{
    surface.SelectPen(PenStyle::Dotted, show ? kGrey : kWhite);
    bool drawn = false;
    for (int i = 0; i < 3; ++i) {
        drawn = DrawSector(surface, m_sectorRange[i % 2], m_sectorStart[i], m_sectorEnd[i]) || drawn;
    }
    surface.RestorePen();
    return drawn;
}

bool CAnimat::DrawSector(DrawSurface& surface, double range, double start, double end)
{
    const GlidonParams& params = *m_pDrawParams;
    const double x = m_drawnX;
    const double y = m_drawnY;
    const WindowBox box = CircleBox(params, x, y, range);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        return false;
    }
    WindowPoint startPoint;
    WindowPoint endPoint;
    const bool startInRange = WorldToWindowChecked(params, x + range * std::sin(start), y + range * std::cos(start), startPoint);
    const bool endInRange = WorldToWindowChecked(params, x + range * std::sin(end), y + range * std::cos(end), endPoint);
    if (!startInRange || !endInRange) {
        return false;
    }
    surface.Arc(box, startPoint, endPoint);
    surface.MoveTo(startPoint);
    surface.LineTo(m_drawnPoint);
    surface.LineTo(endPoint);
    return true;
}
