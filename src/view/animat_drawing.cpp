/*
 * Redraws an animat so that its visual sectors stay with its body. The sectors recorded in vision
 * are first painted over in white, then the body goes through the glidon Redraw, which may move
 * the record in drawn, and last the new sector geometry is stored and, if wanted, drawn in grey.
 * The order matters because erasing needs the old geometry together with the old place of the
 * body. DrawVision passes the three recorded sectors to DrawSector, which draws a sector whole or
 * not at all.
 */
#include <cmath>

#include "base/correct_trig.h"
#include "animat/animat.h"
#include "glidon/glidon_params.h"
#include "base/draw_surface.h"
#include "view/animat_drawing.h"
#include "view/drawn_glidon.h"
#include "view/drawn_vision.h"
#include "view/glidon_drawing.h"
#include "view/view_mapping.h"

// An animat is drawn as its body plus, when shown, the dotted outlines of
// its three visual sectors: right peripheral, centre and left peripheral.

void Redraw(const CAnimat& animat, CDrawnGlidon& drawn, DrawnVision& vision, const GlidonParams& params,
            const ColourMaxima& maxima, DrawSurface& surface, std::int16_t force)
{
    if (vision.m_visionDrawn) {
        DrawVision(drawn, vision, params, surface, 0);
    }
    Redraw(animat, drawn, params, maxima, surface, force);

    // The heading comes from the record, not the animat, so the sectors fit the body as drawn even
    // when its Redraw returned early.
    const double h = drawn.m_drawnHeading;
    const double o = animat.m_peripheralOffset;
    const double p = animat.m_peripheralWidth;
    const double c = animat.m_centreWidth;
    vision.m_sectorRange[0] = animat.m_peripheralRange;
    vision.m_sectorRange[1] = animat.m_centreRange;
    // With h = 0, o = 0.5 and p = 1 the right sector runs from 1.5 to 0.5 and the left from -0.5
    // to -1.5.
    vision.m_sectorEnd[0] = o + h;
    vision.m_sectorStart[0] = p + vision.m_sectorEnd[0];
    vision.m_sectorStart[1] = h + 0.5 * c;
    vision.m_sectorEnd[1] = h - 0.5 * c;
    vision.m_sectorStart[2] = h - o;
    vision.m_sectorEnd[2] = vision.m_sectorStart[2] - p;

    if (animat.m_showVision) {
        vision.m_visionDrawn = DrawVision(drawn, vision, params, surface, 1) ? 1 : 0;
    } else {
        vision.m_visionDrawn = 0;
    }
}

bool DrawVision(const CDrawnGlidon& drawn, const DrawnVision& vision, const GlidonParams& params,
                DrawSurface& surface, std::int16_t show)
{
    surface.SelectPen(PenStyle::Dotted, show ? kGrey : kWhite);
    bool drawnAny = false;
    for (int i = 0; i < 3; ++i) {
        // DrawSector stands left of the || so that it runs for each sector; the other way round,
        // the first success would skip the rest.
        drawnAny = DrawSector(drawn, params, surface, vision.m_sectorRange[i % 2], vision.m_sectorStart[i],
                              vision.m_sectorEnd[i])
            || drawnAny;
    }
    surface.RestorePen();
    return drawnAny;
}

bool DrawSector(const CDrawnGlidon& drawn, const GlidonParams& params, DrawSurface& surface, double range,
                double start, double end)
{
    const double x = drawn.m_drawnX;
    const double y = drawn.m_drawnY;
    const WindowBox box = CircleBox(params, x, y, range);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        return false;
    }
    WindowPoint startPoint;
    WindowPoint endPoint;
    // Both ends are checked before anything is drawn, so a refused sector leaves no stray lines.
    const bool startInRange = WorldToWindowChecked(params, x + range * CorrectSin(start), y + range * CorrectCos(start), startPoint);
    const bool endInRange = WorldToWindowChecked(params, x + range * CorrectSin(end), y + range * CorrectCos(end), endPoint);
    if (!startInRange || !endInRange) {
        return false;
    }
    surface.Arc(box, startPoint, endPoint);
    surface.MoveTo(startPoint);
    surface.LineTo(drawn.m_drawnPoint);
    surface.LineTo(endPoint);
    return true;
}
