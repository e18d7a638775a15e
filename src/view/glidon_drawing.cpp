/*
 * Draws single glidons incrementally from the record in CDrawnGlidon. Redraw compares the glidon
 * with its record, calls Erase while the record still describes the old image, then updates the
 * record and calls Paint, which works from the record alone. Shapes and colours go through memos
 * in that same record, so an image is usually erased with the points it was painted with.
 * PrepareRedraw can fill the memos beforehand without touching a surface.
 */
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/correct_trig.h"
#include "base/double_bits.h"
#include "glidon/fixed_width.h"
#include "glidon/glidon_params.h"
#include "base/draw_surface.h"
#include "glidon/glidon.h"
#include "view/colour_maxima.h"
#include "view/drawn_glidon.h"
#include "view/glidon_colour.h"
#include "view/glidon_drawing.h"
#include "view/view_mapping.h"

// Incremental drawing of one glidon: its record remembers its last image, paints it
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
    // With neither bit set nothing is drawn; Paint and Erase deal with dots before they get here.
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
    // Comparing bits is stricter than ==: 0.0 and -0.0 count as different, while a NaN matches the
    // same NaN. A memo is therefore reused only for identical input.
    return DoubleBits(a) == DoubleBits(b);
}

// The arrow's points and the bounding box of the glidon drawn at x, y with
// the heading, from the memo where it was worked out from the very same.
const CDrawnGlidon::ShapeMemo& ShapeAt(CDrawnGlidon& drawn, const GlidonParams& params, double x, double y,
                                       double heading)
{
    // The scale and centre belong to the key because the stored points are window points, which go
    // stale when the view is moved or zoomed.
    auto matches = [&](const CDrawnGlidon::ShapeMemo& m) {
        return m.known && Same(m.x, x) && Same(m.y, y) && Same(m.heading, heading) && Same(m.radius, params.radius)
            && Same(m.scale, params.scale) && m.centreX == params.centreX && m.centreY == params.centreY;
    };
    for (const CDrawnGlidon::ShapeMemo& m : drawn.m_shapeMemo) {
        if (matches(m)) {
            return m;
        }
    }
    // The image standing on the surface is erased from the other memo, so
    // that one is kept.
    const CDrawnGlidon::ShapeMemo& first = drawn.m_shapeMemo[0];
    // For a glidon going from A to B to C: with A drawn from slot 0, B goes to slot 1; once B is
    // the recorded place, C overwrites A in slot 0.
    const bool firstDrawn = first.known && Same(first.x, drawn.m_drawnX) && Same(first.y, drawn.m_drawnY)
        && Same(first.heading, drawn.m_drawnHeading);
    CDrawnGlidon::ShapeMemo& m = drawn.m_shapeMemo[firstDrawn ? 1 : 0];
    // The memo counts as unknown until its box and arrow are filled in, so a half-written one
    // cannot match.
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
        // k runs 1, 0, -1, so the points lie at heading + 2.5, heading and heading - 2.5. The tip
        // is the middle point: a polyline through them is an open arrowhead, and a polygon closes
        // it to a triangle.
        const int k = 1 - i;
        const double bearing = heading + 2.5 * k;
        m.arrow[i] = WorldToWindow(params, x + r * CorrectSin(bearing), y + r * CorrectCos(bearing));
    }
    m.known = true;
    return m;
}

// The shape at the recorded state.
const CDrawnGlidon::ShapeMemo& DrawnShape(CDrawnGlidon& drawn, const GlidonParams& params)
{
    // The reference points into drawn's own memos, and a later ShapeAt call with other input may
    // overwrite it.
    return ShapeAt(drawn, params, drawn.m_drawnX, drawn.m_drawnY, drawn.m_drawnHeading);
}

Colour ColourByStyle(const CGlidon& glidon, const CDrawnGlidon& drawn, const GlidonParams& params,
                     const ColourMaxima& maxima)
{
    // Highlight wins over the family colour, and the family colour over the style. A glidon
    // without positive energy skips its family colour, so negative energy still shows as white.
    if (drawn.m_highlight) {
        return kBlue;
    }
    if (drawn.m_familyColour != kNoColour && glidon.m_energy > 0.0) {
        return drawn.m_familyColour;
    }
    // Zero over zero gives NaN here, which GlidonColour takes as no energy.
    const double energyFraction = glidon.m_energy / maxima.maxEnergy;
    // Adding 1 to both ages keeps the fraction above zero for a newborn: age 0 with a maximum of 9
    // gives 0.1.
    const double ageFraction = (glidon.m_age + 1.0) / WrapAdd32(maxima.maxAge, 1);
    return GlidonColour(params.style, ageFraction, energyFraction);
}

Colour CurrentColour(const CGlidon& glidon, CDrawnGlidon& drawn, const GlidonParams& params,
                     const ColourMaxima& maxima)
{
    CDrawnGlidon::ColourMemo& m = drawn.m_colourMemo;
    // The key holds every value ColourByStyle reads. If that function comes to depend on something
    // more, it must be added here and to the stores below, or old colours will be reused.
    if (m.known && Same(m.energy, glidon.m_energy) && Same(m.maxEnergy, maxima.maxEnergy) && m.age == glidon.m_age
        && m.maxAge == maxima.maxAge && m.style == params.style && m.highlight == drawn.m_highlight
        && m.family == drawn.m_familyColour) {
        return m.colour;
    }
    m.energy = glidon.m_energy;
    m.maxEnergy = maxima.maxEnergy;
    m.age = glidon.m_age;
    m.maxAge = maxima.maxAge;
    m.style = params.style;
    m.highlight = drawn.m_highlight;
    m.family = drawn.m_familyColour;
    m.colour = ColourByStyle(glidon, drawn, params, maxima);
    m.known = true;
    return m.colour;
}

} // namespace

// Called for its effect on the memos; the results are dropped. A following Redraw with the same
// input finds them ready. Dots need no shape, since they are painted and erased as a single pixel.
void PrepareRedraw(const CGlidon& glidon, CDrawnGlidon& drawn, const GlidonParams& params,
                   const ColourMaxima& maxima)
{
    CurrentColour(glidon, drawn, params, maxima);
    if (!IsDotStyle(params.style)) {
        ShapeAt(drawn, params, glidon.m_x, glidon.m_y, glidon.m_heading);
    }
}

// Works out the same three points as ShapeAt does for the recorded state, but neither reads nor
// fills a memo.
void ArrowPoints(const CDrawnGlidon& drawn, const GlidonParams& params, WindowPoint points[3])
{
    const double r = params.radius;
    for (int i = 0; i < 3; ++i) {
        const int k = 1 - i;
        const double bearing = drawn.m_drawnHeading + 2.5 * k;
        points[i] = WorldToWindow(params, drawn.m_drawnX + r * CorrectSin(bearing), drawn.m_drawnY + r * CorrectCos(bearing));
    }
}

void BoundingBox(const CDrawnGlidon& drawn, const GlidonParams& params, WindowBox& box)
{
    box = CircleBox(params, drawn.m_drawnX, drawn.m_drawnY, params.radius);
}

void Paint(CDrawnGlidon& drawn, const GlidonParams& params, DrawSurface& surface)
{
    const std::int16_t style = params.style;
    // Cleared first, so that each early return below leaves the glidon marked as not drawn.
    drawn.m_isDrawn = 0;
    if (IsDotStyle(style)) {
        if (!surface.PointVisible(drawn.m_drawnPoint)) {
            return;
        }
        // A dot is red whatever m_drawnColour holds.
        surface.SetPixel(drawn.m_drawnPoint, kRed);
        drawn.m_isDrawn = 1;
        return;
    }
    const CDrawnGlidon::ShapeMemo& shape = DrawnShape(drawn, params);
    const WindowBox& box = shape.box;
    if (!ShapeVisible(surface, box)) {
        return;
    }
    const WindowPoint* arrow = shape.arrow;
    const bool solid = (style & STYLE_SOLID) != 0;
    // A solid shape has a black outline and carries its colour in the brush; otherwise the pen
    // carries the colour.
    surface.SelectPen(PenStyle::Solid, solid ? kBlack : drawn.m_drawnColour);
    if (solid) {
        surface.SelectBrush(drawn.m_drawnColour);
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
    drawn.m_isDrawn = 1;
}

// Returns false only when an image marked as drawn cannot be reached because its box is not
// visible now. Redraw then stops and leaves the record as it was, so the old image is still known.
// An image that was not drawn needs no erasing, which counts as success.
bool Erase(CDrawnGlidon& drawn, const GlidonParams& params, DrawSurface& surface)
{
    const std::int16_t style = params.style;
    const bool trails = (style & STYLE_TRAILS) != 0;
    if (IsDotStyle(style)) {
        surface.SetPixel(drawn.m_drawnPoint, trails ? kGrey : kWhite);
        drawn.m_isDrawn = 0;
        return true;
    }
    const CDrawnGlidon::ShapeMemo& shape = DrawnShape(drawn, params);
    const WindowBox& box = shape.box;
    if (!ShapeVisible(surface, box)) {
        return drawn.m_isDrawn == 0;
    }
    const WindowPoint* arrow = shape.arrow;
    surface.SelectPen(PenStyle::Solid, kWhite);
    // A plain outline is erased by tracing the same lines in white. Solid shapes have an inside to
    // clear, and with trails the filled shape is whitened too, before the grey mark goes on top.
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
        // The mark comes after the white, which would otherwise cover it. It is the open arrowhead
        // even when the style shows only a circle. This second SelectPen has its own RestorePen,
        // inside the pair for the white pen.
        surface.SelectPen(PenStyle::Solid, kGrey);
        surface.Polyline(arrow, 3);
        surface.RestorePen();
    }
    surface.RestorePen();
    drawn.m_isDrawn = 0;
    return true;
}

void Redraw(const CGlidon& glidon, CDrawnGlidon& drawn, const GlidonParams& params, const ColourMaxima& maxima,
            DrawSurface& surface, std::int16_t force)
{
    const WindowPoint point = WorldToWindow(params, glidon.m_x, glidon.m_y);
    const Colour colour = CurrentColour(glidon, drawn, params, maxima);
    // force skips the comparison only for a glidon that is marked as drawn; for others the change
    // test still decides.
    if (!(force && drawn.m_isDrawn == 1)) {
        // Without arrows a turn does not alter the picture, so a change of heading alone causes no
        // repaint and m_drawnHeading keeps its older value.
        const bool headingKept = (params.style & STYLE_ARROW) == 0 || glidon.m_heading == drawn.m_drawnHeading;
        if (point == drawn.m_drawnPoint && colour == drawn.m_drawnColour && headingKept) {
            return;
        }
    }
    // Must come before the record is updated, because Erase finds the old image through it.
    if (!Erase(drawn, params, surface)) {
        return;
    }
    // Paint takes place, heading and colour from the record, so all of them are stored before it
    // is called.
    drawn.m_drawnX = glidon.m_x;
    drawn.m_drawnY = glidon.m_y;
    drawn.m_drawnPoint = point;
    drawn.m_drawnHeading = glidon.m_heading;
    drawn.m_drawnColour = colour;
    Paint(drawn, params, surface);
}
