#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/correct_trig.h"
#include "base/double_bits.h"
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

bool Same(double a, double b)
{
    return DoubleBits(a) == DoubleBits(b);
}

// The arrow's points and the bounding box of the glidon drawn at x, y with
// the heading, from the memo where it was worked out from the very same.
const CDrawnGlidon::ShapeMemo& ShapeAt(CDrawnGlidon& glidon, double x, double y, double heading)
{
    const GlidonParams& params = *glidon.m_pDrawParams;
    auto matches = [&](const CDrawnGlidon::ShapeMemo& m) {
        return m.known && Same(m.x, x) && Same(m.y, y) && Same(m.heading, heading) && Same(m.radius, params.radius)
            && Same(m.scale, params.scale) && m.centreX == params.centreX && m.centreY == params.centreY;
    };
    for (const CDrawnGlidon::ShapeMemo& m : glidon.m_shapeMemo) {
        if (matches(m)) {
            return m;
        }
    }
    // The image standing on the surface is erased from the other memo, so
    // that one is kept.
    const CDrawnGlidon::ShapeMemo& first = glidon.m_shapeMemo[0];
    const bool firstDrawn = first.known && Same(first.x, glidon.m_drawnX) && Same(first.y, glidon.m_drawnY)
        && Same(first.heading, glidon.m_drawnHeading);
    CDrawnGlidon::ShapeMemo& m = glidon.m_shapeMemo[firstDrawn ? 1 : 0];
    m.known = false;
    m.x = x;
    m.y = y;
    m.heading = heading;
    m.radius = params.radius;
    m.scale = params.scale;
    m.centreX = params.centreX;
    m.centreY = params.centreY;
    m.box = CircleBox(params, x, y, params.radius);
    const double r = params.radius;
    for (int i = 0; i < 3; ++i) {
        const int k = 1 - i;
        const double bearing = heading + 2.5 * k;
        m.arrow[i] = WorldToWindow(params, x + r * CorrectSin(bearing), y + r * CorrectCos(bearing));
    }
    m.known = true;
    return m;
}

// The shape at the recorded state.
const CDrawnGlidon::ShapeMemo& DrawnShape(CDrawnGlidon& glidon)
{
    return ShapeAt(glidon, glidon.m_drawnX, glidon.m_drawnY, glidon.m_drawnHeading);
}

Colour ColourByStyle(const CDrawnGlidon& glidon)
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

Colour CurrentColour(CDrawnGlidon& glidon)
{
    const GlidonParams& params = *glidon.m_pDrawParams;
    CDrawnGlidon::ColourMemo& m = glidon.m_colourMemo;
    if (m.known && Same(m.energy, glidon.m_energy) && Same(m.maxEnergy, params.maxEnergy) && m.age == glidon.m_age
        && m.maxAge == params.maxAge && m.style == params.style && m.highlight == glidon.m_highlight
        && m.family == glidon.m_familyColour) {
        return m.colour;
    }
    m.energy = glidon.m_energy;
    m.maxEnergy = params.maxEnergy;
    m.age = glidon.m_age;
    m.maxAge = params.maxAge;
    m.style = params.style;
    m.highlight = glidon.m_highlight;
    m.family = glidon.m_familyColour;
    m.colour = ColourByStyle(glidon);
    m.known = true;
    return m.colour;
}

} // namespace

void PrepareRedraw(CDrawnGlidon& glidon)
{
    CurrentColour(glidon);
    if (!IsDotStyle(glidon.m_pDrawParams->style)) {
        ShapeAt(glidon, glidon.m_x, glidon.m_y, glidon.m_heading);
    }
}

void ArrowPoints(const CDrawnGlidon& glidon, WindowPoint points[3])
{
    const GlidonParams& params = *glidon.m_pDrawParams;
    const double r = params.radius;
    for (int i = 0; i < 3; ++i) {
        const int k = 1 - i;
        const double bearing = glidon.m_drawnHeading + 2.5 * k;
        points[i] = WorldToWindow(params, glidon.m_drawnX + r * CorrectSin(bearing), glidon.m_drawnY + r * CorrectCos(bearing));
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
    const CDrawnGlidon::ShapeMemo& shape = DrawnShape(glidon);
    const WindowBox& box = shape.box;
    if (!ShapeVisible(surface, box)) {
        return;
    }
    const WindowPoint* arrow = shape.arrow;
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
    const CDrawnGlidon::ShapeMemo& shape = DrawnShape(glidon);
    const WindowBox& box = shape.box;
    if (!ShapeVisible(surface, box)) {
        return glidon.m_isDrawn == 0;
    }
    const WindowPoint* arrow = shape.arrow;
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
