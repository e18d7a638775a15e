#include <cmath>

#include "base/correct_trig.h"
#include "animat/animat.h"
#include "glidon/glidon_params.h"
#include "base/draw_surface.h"
#include "view/animat_drawing.h"
#include "view/glidon_drawing.h"
#include "view/view_mapping.h"

// An animat is drawn as its body plus, when shown, the dotted outlines of
// its three visual sectors: right peripheral, centre and left peripheral.

void Redraw(CAnimat& animat, DrawSurface& surface, std::int16_t force)
{
    if (animat.m_visionDrawn) {
        DrawVision(animat, surface, 0);
    }
    Redraw(static_cast<CDrawnGlidon&>(animat), surface, force);

    const double h = animat.m_drawnHeading;
    const double o = animat.m_peripheralOffset;
    const double p = animat.m_peripheralWidth;
    const double c = animat.m_centreWidth;
    animat.m_sectorRange[0] = animat.m_peripheralRange;
    animat.m_sectorRange[1] = animat.m_centreRange;
    animat.m_sectorEnd[0] = o + h;
    animat.m_sectorStart[0] = p + animat.m_sectorEnd[0];
    animat.m_sectorStart[1] = h + 0.5 * c;
    animat.m_sectorEnd[1] = h - 0.5 * c;
    animat.m_sectorStart[2] = h - o;
    animat.m_sectorEnd[2] = animat.m_sectorStart[2] - p;

    if (animat.m_showVision) {
        animat.m_visionDrawn = DrawVision(animat, surface, 1) ? 1 : 0;
    } else {
        animat.m_visionDrawn = 0;
    }
}

bool DrawVision(CAnimat& animat, DrawSurface& surface, std::int16_t show)
{
    surface.SelectPen(PenStyle::Dotted, show ? kGrey : kWhite);
    bool drawn = false;
    for (int i = 0; i < 3; ++i) {
        drawn = DrawSector(animat, surface, animat.m_sectorRange[i % 2], animat.m_sectorStart[i], animat.m_sectorEnd[i]) || drawn;
    }
    surface.RestorePen();
    return drawn;
}

bool DrawSector(CAnimat& animat, DrawSurface& surface, double range, double start, double end)
{
    const GlidonParams& params = *animat.m_pDrawParams;
    const double x = animat.m_drawnX;
    const double y = animat.m_drawnY;
    const WindowBox box = CircleBox(params, x, y, range);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        return false;
    }
    WindowPoint startPoint;
    WindowPoint endPoint;
    const bool startInRange = WorldToWindowChecked(params, x + range * CorrectSin(start), y + range * CorrectCos(start), startPoint);
    const bool endInRange = WorldToWindowChecked(params, x + range * CorrectSin(end), y + range * CorrectCos(end), endPoint);
    if (!startInRange || !endInRange) {
        return false;
    }
    surface.Arc(box, startPoint, endPoint);
    surface.MoveTo(startPoint);
    surface.LineTo(animat.m_drawnPoint);
    surface.LineTo(endPoint);
    return true;
}
