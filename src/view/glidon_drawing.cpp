#include <cmath>

#include "glidon/fixed_width.h"
#include "glidon/glidon_params.h"
#include "base/draw_surface.h"
#include "glidon/drawn_glidon.h"
#include "view/glidon_colour.h"
#include "view/glidon_drawing.h"
#include "view/view_mapping.h"

// Incremental drawing of one glidon: it remembers its last image, paints it
// over in white (or leaves a grey trail mark) and paints itself anew only
// when its window point, colour or, with arrows, heading changed.

namespace {

bool IsDotStyle(std::int16_t style) { return (style & (STYLE_ARROW | STYLE_CIRCLE)) == 0; }

// Visible on the surface and within the range of the drawing calls.
bool ShapeVisible(const DrawSurface& surface, const WindowBox& box)
{
    return InDrawingRange(box) && surface.BoxVisible(box);
}

// An arc with equal start and end points is the whole ellipse.
void CircleOutline(DrawSurface& surface, const WindowBox& box)
{
    const WindowPoint corner{static_cast<std::int16_t>(box.left), static_cast<std::int16_t>(box.top)};
    surface.Arc(box, corner, corner);
}

// The filled shapes of the solid style (also used to erase): triangle, disc,
// or circle outline with a triangle.
void FilledShape(DrawSurface& surface, std::int16_t style, const WindowBox& box,
                 const WindowPoint arrow[3])
{
    const bool arrowShape = (style & STYLE_ARROW) != 0;
    const bool circleShape = (style & STYLE_CIRCLE) != 0;
    if (arrowShape && circleShape) {
        CircleOutline(surface, box);
        surface.Polygon(arrow, 3);
    } else if (arrowShape) {
        surface.Polygon(arrow, 3);
    } else if (circleShape) {
        surface.Ellipse(box);
    }
}

Colour CurrentColour(const CDrawnGlidon& glidon)
{
    if (glidon.m_highlight) {
        return kBlue;
    }
    if (glidon.m_familyColour != kNoColour && glidon.m_energy > 0.0) {
        return glidon.m_familyColour;
    }
    const GlidonParams& params = *glidon.m_pDrawParams;
    const double energyFraction = glidon.m_energy / params.maxEnergy;
    const double ageFraction = (glidon.m_age + 1.0) / WrapAdd32(params.maxAge, 1);
    return GlidonColour(params.style, ageFraction, energyFraction);
}

} // namespace

void ArrowPoints(const CDrawnGlidon& glidon, WindowPoint points[3])
{
    const GlidonParams& params = *glidon.m_pDrawParams;
    const double r = params.radius;
    for (int i = 0; i < 3; ++i) {
        const int k = 1 - i;
        const double bearing = glidon.m_drawnHeading + 2.5 * k;
        points[i] = WorldToWindow(params, glidon.m_drawnX + r * std::sin(bearing), glidon.m_drawnY + r * std::cos(bearing));
    }
}

void BoundingBox(const CDrawnGlidon& glidon, WindowBox& box)
{
    box = CircleBox(*glidon.m_pDrawParams, glidon.m_drawnX, glidon.m_drawnY, glidon.m_pDrawParams->radius);
}

void Paint(CDrawnGlidon& glidon, DrawSurface& surface)
{
    const std::int16_t style = glidon.m_pDrawParams->style;
    glidon.m_isDrawn = 0;
    if (IsDotStyle(style)) {
        if (!surface.PointVisible(glidon.m_drawnPoint)) {
            return;
        }
        surface.SetPixel(glidon.m_drawnPoint, kRed);
        glidon.m_isDrawn = 1;
        return;
    }
    WindowBox box;
    BoundingBox(glidon, box);
    if (!ShapeVisible(surface, box)) {
        return;
    }
    WindowPoint arrow[3];
    ArrowPoints(glidon, arrow);
    const bool solid = (style & STYLE_SOLID) != 0;
    surface.SelectPen(PenStyle::Solid, solid ? kBlack : glidon.m_drawnColour);
    if (solid) {
        surface.SelectBrush(glidon.m_drawnColour);
        FilledShape(surface, style, box, arrow);
        surface.RestoreBrush();
    } else {
        if (style & STYLE_CIRCLE) {
            CircleOutline(surface, box);
        }
        if (style & STYLE_ARROW) {
            surface.Polyline(arrow, 3);
        }
    }
    surface.RestorePen();
    glidon.m_isDrawn = 1;
}

bool Erase(CDrawnGlidon& glidon, DrawSurface& surface)
{
    const std::int16_t style = glidon.m_pDrawParams->style;
    const bool trails = (style & STYLE_TRAILS) != 0;
    if (IsDotStyle(style)) {
        surface.SetPixel(glidon.m_drawnPoint, trails ? kGrey : kWhite);
        glidon.m_isDrawn = 0;
        return true;
    }
    WindowBox box;
    BoundingBox(glidon, box);
    if (!ShapeVisible(surface, box)) {
        return glidon.m_isDrawn == 0;
    }
    WindowPoint arrow[3];
    ArrowPoints(glidon, arrow);
    surface.SelectPen(PenStyle::Solid, kWhite);
    if ((style & (STYLE_SOLID | STYLE_TRAILS)) == 0) {
        if (style & STYLE_ARROW) {
            surface.Polyline(arrow, 3);
        }
        if (style & STYLE_CIRCLE) {
            CircleOutline(surface, box);
        }
    } else {
        surface.SelectBrush(kWhite);
        FilledShape(surface, style, box, arrow);
        surface.RestoreBrush();
    }
    if (trails) {
        surface.SelectPen(PenStyle::Solid, kGrey);
        surface.Polyline(arrow, 3);
        surface.RestorePen();
    }
    surface.RestorePen();
    glidon.m_isDrawn = 0;
    return true;
}

void Redraw(CDrawnGlidon& glidon, DrawSurface& surface, std::int16_t force)
{
    const GlidonParams& params = *glidon.m_pDrawParams;
    const WindowPoint point = WorldToWindow(params, glidon.m_x, glidon.m_y);
    const Colour colour = CurrentColour(glidon);
    if (!(force && glidon.m_isDrawn == 1)) {
        const bool headingKept = (params.style & STYLE_ARROW) == 0 || glidon.m_heading == glidon.m_drawnHeading;
        if (point == glidon.m_drawnPoint && colour == glidon.m_drawnColour && headingKept) {
            return;
        }
    }
    if (!Erase(glidon, surface)) {
        return;
    }
    glidon.m_drawnX = glidon.m_x;
    glidon.m_drawnY = glidon.m_y;
    glidon.m_drawnPoint = point;
    glidon.m_drawnHeading = glidon.m_heading;
    glidon.m_drawnColour = colour;
    Paint(glidon, surface);
}
