/*
 * Passes each drawing call on to a recorder and works out at the same time what the call would do
 * to the image, without writing to it. Begin sets the piece to the state the drawing started in;
 * pen, brush and move calls advance that state, and shapes read it. Shape asks for a finished
 * stamp: AddStamp files it under the bands it touches, while LeaveToPainter notes a call with a
 * snapshot of the state. Begin must come first, since it sets the pointers the other methods use.
 * The received count goes up last in each call, so during a call it is that call's zero-based
 * number.
 */
#include "canvas/piece_planner.h"

#include <algorithm>

#include "canvas/painter_geometry.h"

namespace {

// How far beyond its points or box a shape drawn by the painter may set
// pixels: an aliased pen of width 1 sets at most one pixel beyond them;
// one more for safety.
constexpr int kPainterReach = 2;

// The pixels spanned by the points, edges included; empty for no points.
QRect Around(const QPoint* points, int count)
{
    if (count < 1) {
        return QRect();
    }
    int left = points[0].x();
    int top = points[0].y();
    int right = left;
    int bottom = top;
    for (int i = 1; i < count; ++i) {
        left = std::min(left, points[i].x());
        top = std::min(top, points[i].y());
        right = std::max(right, points[i].x());
        bottom = std::max(bottom, points[i].y());
    }
    // QRect built from two points includes both, so a single point gives a 1 x 1 box and not an
    // empty one.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace

void PiecePlanner::Begin(const PlanStart& start, DrawSurface& recorder, PlannedPiece& out)
{
    // Only the address is kept, so start, recorder and out must outlive the planning.
    m_start = &start;
    m_recorder = &recorder;
    m_out = &out;
    out.bands.resize(static_cast<std::size_t>(start.bands));
    for (std::vector<PlannedStamp>& band : out.bands) {
        // The bands are emptied one by one, not dropped, so their memory serves the next drawing.
        band.clear();
    }
    out.stampCount = 0;
    out.calls.clear();
    out.end = start.state;
    out.current = start.current;
    out.moved = false;
    out.lineBeforeMove = false;
    out.opens = false;
    out.stamped = 0;
    out.received = 0;
}

void PiecePlanner::AddStamp(PlannedStamp stamp)
{
    // Every band gets a copy with the same seq, and seq rises within each band, which lets
    // MakePainterCalls find the later stamps by binary search. With 20 rows a band, a stamp on
    // rows 18 to 21 goes into bands 0 and 1.
    stamp.seq = m_out->stampCount++;
    const int last = m_start->BandOf(stamp.bottom);
    for (int b = m_start->BandOf(stamp.top); b <= last; ++b) {
        m_out->bands[static_cast<std::size_t>(b)].push_back(stamp);
    }
}

void PiecePlanner::LeaveToPainter(const QRect& reach)
{
    PlannedCall call;
    call.call = m_out->received;
    // Stamps with a seq below this count came before the call; those from it on must be written
    // again over the painter's pixels.
    call.before = m_out->stampCount;
    call.pen = m_out->end.pen;
    call.brush = m_out->end.brush;
    call.current = m_out->current;
    // An empty reach leaves the box empty: the call is still made later, but no stamps are written
    // again after it.
    if (!reach.isEmpty()) {
        const QRect canvas(0, 0, m_start->target.width, m_start->target.height);
        call.box = reach.adjusted(-kPainterReach, -kPainterReach, kPainterReach, kPainterReach) & canvas;
    }
    m_out->calls.push_back(call);
}

void PiecePlanner::SetPixel(WindowPoint p, Colour c)
{
    m_recorder->SetPixel(p, c);
    if (Planning() && PointVisible(p)) {
        m_out->opens = true;
        // The surface's extent may be larger than the image, so a visible point can lie outside
        // the pixels. It still opens the painter, but gives no stamp.
        if (p.x < m_start->target.width && p.y < m_start->target.height) {
            PlannedStamp pixel;
            pixel.placed = ShapeStamps::Placed{PlannedStamp::kPixel, p.x, p.y};
            pixel.pen = ToRgb(c);
            pixel.left = pixel.right = p.x;
            pixel.top = pixel.bottom = p.y;
            AddStamp(pixel);
        }
    }
    ++m_out->received;
}

// The queries go straight to the recorder and leave received alone.
bool PiecePlanner::PointVisible(WindowPoint p) const { return m_recorder->PointVisible(p); }

bool PiecePlanner::BoxVisible(const WindowBox& box) const { return m_recorder->BoxVisible(box); }

int PiecePlanner::DeviceWidth() const { return m_recorder->DeviceWidth(); }

int PiecePlanner::DeviceHeight() const { return m_recorder->DeviceHeight(); }

void PiecePlanner::SelectPen(PenStyle style, Colour c)
{
    m_recorder->SelectPen(style, c);
    m_out->opens = true;
    m_out->end.SelectPen(style, c);
    ++m_out->received;
}

void PiecePlanner::RestorePen()
{
    m_recorder->RestorePen();
    // A restore with nothing to bring back changes no pen, so it does not count as opening the
    // painter.
    if (m_out->end.RestorePen()) {
        m_out->opens = true;
    }
    ++m_out->received;
}

void PiecePlanner::SelectBrush(Colour c)
{
    m_recorder->SelectBrush(c);
    m_out->opens = true;
    m_out->end.SelectBrush(c);
    ++m_out->received;
}

void PiecePlanner::RestoreBrush()
{
    m_recorder->RestoreBrush();
    if (m_out->end.RestoreBrush()) {
        m_out->opens = true;
    }
    ++m_out->received;
}

// A shape goes to the stamps when it has one in place and would be drawn
// from it; otherwise the painter draws it, from a stamp it makes then if
// the shape can have one.
void PiecePlanner::Shape(ShapeStamps::Kind kind, const QPoint* points, int count, const QRect& rect)
{
    m_out->opens = true;
    const PenState& state = m_out->end;
    ShapeStamps::Placed placed;
    const ShapeStamps::Shape shape{kind, points, count, rect};
    if (state.pen.style == PenStyle::Solid
        && m_start->stamps->Lookup(m_start->target, shape, placed) == ShapeStamps::Look::Stamped) {
        const QRect extent = m_start->stamps->Extent(placed);
        PlannedStamp stamp;
        stamp.placed = placed;
        stamp.pen = ToRgb(state.pen.colour);
        stamp.brush = ToRgb(state.brush.colour);
        stamp.left = extent.left();
        stamp.top = extent.top();
        stamp.right = extent.right();
        stamp.bottom = extent.bottom();
        AddStamp(stamp);
        ++m_out->stamped;
    } else if (points != nullptr) {
        LeaveToPainter(Around(points, count));
    } else if (rect.width() < 0 || rect.height() < 0) {
        // A negative width or height gives no usable bounds, so the whole canvas is taken as the
        // reach.
        LeaveToPainter(QRect(0, 0, m_start->target.width, m_start->target.height));
    } else {
        // An outline reaches one pixel past the rectangle: at left 10 with width 5 the QRect ends
        // at 14, the outline at 15. The extra pixel also keeps a rectangle of width 0 from
        // counting as empty.
        LeaveToPainter(rect.adjusted(0, 0, 1, 1));
    }
}

void PiecePlanner::Polyline(const WindowPoint* points, int count)
{
    m_recorder->Polyline(points, count);
    if (Planning()) {
        QPoint qpoints[kMaxShapePoints];
        const int n = ToQPoints(points, count, qpoints);
        Shape(ShapeStamps::Kind::Polyline, qpoints, n, QRect());
    }
    ++m_out->received;
}

void PiecePlanner::Polygon(const WindowPoint* points, int count)
{
    m_recorder->Polygon(points, count);
    if (Planning()) {
        QPoint qpoints[kMaxShapePoints];
        const int n = ToQPoints(points, count, qpoints);
        Shape(ShapeStamps::Kind::Polygon, qpoints, n, QRect());
    }
    ++m_out->received;
}

void PiecePlanner::Ellipse(const WindowBox& box)
{
    m_recorder->Ellipse(box);
    if (Planning()) {
        Shape(ShapeStamps::Kind::Ellipse, nullptr, 0, InscribedRect(box));
    }
    ++m_out->received;
}

void PiecePlanner::Arc(const WindowBox& box, WindowPoint start, WindowPoint end)
{
    m_recorder->Arc(box, start, end);
    if (Planning()) {
        // Equal ends mean the full outline, which can have a stamp. Any other arc goes to the
        // painter, with the whole ellipse's box as its reach.
        if (start == end) {
            Shape(ShapeStamps::Kind::EllipseOutline, nullptr, 0, InscribedRect(box));
        } else {
            m_out->opens = true;
            const QRect rect = InscribedRect(box);
            LeaveToPainter(rect.width() < 0 || rect.height() < 0
                               ? QRect(0, 0, m_start->target.width, m_start->target.height)
                               : rect.adjusted(0, 0, 1, 1));
        }
    }
    ++m_out->received;
}

void PiecePlanner::MoveTo(WindowPoint p)
{
    m_recorder->MoveTo(p);
    m_out->current = ToQPoint(p);
    // The painter stays closed, since moving draws nothing.
    m_out->moved = true;
    ++m_out->received;
}

void PiecePlanner::LineTo(WindowPoint p)
{
    m_recorder->LineTo(p);
    if (Planning()) {
        m_out->opens = true;
        // The line starts at the point the whole drawing began with, which is wrong if an earlier
        // piece moved it. PlansStand turns the plans down for this in any piece but the first.
        if (!m_out->moved) {
            m_out->lineBeforeMove = true;
        }
        const QPoint ends[2] = {m_out->current, ToQPoint(p)};
        LeaveToPainter(Around(ends, 2));
    }
    m_out->current = ToQPoint(p);
    m_out->moved = true;
    ++m_out->received;
}

void PiecePlanner::FillRect(const WindowBox& box, Colour c)
{
    m_recorder->FillRect(box, c);
    if (Planning()) {
        m_out->opens = true;
        // The right and bottom edges are exclusive: a box from 10 to 15 covers columns 10 to 14. A
        // box without width or height becomes an empty reach.
        LeaveToPainter(QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1)));
    }
    ++m_out->received;
}
