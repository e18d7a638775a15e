/*
 * Draws shapes on a paint device or on a borrowed QPainter. Everything goes through Painter(),
 * which opens the device at the first use and does the one-time setup. Pen and brush choices are
 * kept in m_state and reach the QPainter only when WithPen or WithPenAndBrush finds that it holds
 * something else. Polylines, polygons and ellipses first try Stamp, which writes straight into the
 * pixels of a suitable image, and fall back to QPainter when it returns false.
 */
#include "canvas/painter_surface.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPaintDevice>

#include "base/prefetch.h"
#include "canvas/painter_geometry.h"

namespace {

// The angle of a point seen from the centre of a box, in sixteenths of a
// degree anticlockwise from three o'clock, as QPainter::drawArc counts.
double ArcAngle(const QRectF& box, WindowPoint p)
{
    // Window y grows downwards, so dy is reversed to make angles run anticlockwise: a point
    // straight above the centre gives 90 degrees, or 1440.
    const double dx = p.x - box.center().x();
    const double dy = box.center().y() - p.y;
    return std::atan2(dy, dx) * (180.0 * 16.0 / 3.14159265358979323846);
}

} // namespace

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

// Nothing is opened here; the device stays untouched until the first paint and, like the cache,
// must outlive the surface.
PainterSurface::PainterSurface(QPaintDevice* device, int width, int height, DrawingCache* cache)
    : m_device(device), m_cache(cache), m_stamps(cache != nullptr ? &cache->stamps : nullptr), m_width(width),
      m_height(height)
{
}

PainterSurface::PainterSurface(QPainter* painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{
    // Paired with the restore in the destructor, so the borrowed painter gets its own pen, brush
    // and clip back.
    m_painter->save();
}

PainterSurface::~PainterSurface()
{
    // The address tells an own painter, which is ended, from a borrowed one, which is restored. A
    // null pointer means that the device was never painted on.
    if (m_painter == &m_ownPainter) {
        m_ownPainter.end();
    } else if (m_painter != nullptr) {
        m_painter->restore();
    }
}

// Must be called before the first paint, since Painter() runs the callback only once, during its
// setup.
void PainterSurface::SetOnFirstPaint(void (*callback)(void*), void* context)
{
    m_onFirstPaint = callback;
    m_onFirstPaintContext = context;
}

void PainterSurface::Open()
{
    // A borrowed painter is set from the start, so the search for direct pixels happens only for a
    // painter opened here.
    if (m_painter == nullptr) {
        m_ownPainter.begin(m_device);
        m_painter = &m_ownPainter;
        FindDirectPixels();
    }
}

QPainter& PainterSurface::Painter()
{
    Open();
    if (!m_painted) {
        // Set before the callback runs, so that a callback which paints through this surface does
        // not enter the setup again.
        m_painted = true;
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setClipRect(QRect(0, 0, m_width, m_height));
        m_painter->setPen(QPen(Qt::black, 1));
        m_painter->setBrush(Qt::white);
        if (m_onFirstPaint != nullptr) {
            m_onFirstPaint(m_onFirstPaintContext);
        }
    }
    return *m_painter;
}

// The painter, opened on an image, has made the image's pixels its own (a
// shared image is copied then); the stamps write into the same memory, which
// is read here without a second detach.
void PainterSurface::FindDirectPixels()
{
    m_target = ShapeStamps::Target{};
    // Direct writes bypass the painter's transform, so they would land in the wrong place unless
    // it is the identity.
    if (m_stamps == nullptr || m_device == nullptr || m_device->devType() != QInternal::Image
        || !m_ownPainter.isActive() || !m_ownPainter.deviceTransform().isIdentity()) {
        return;
    }
    const QImage& image = *static_cast<QImage*>(m_device);
    if (!ShapeStamps::CanDrawOn(image.format())) {
        return;
    }
    m_target.bits = const_cast<std::uint8_t*>(image.constBits());
    m_target.bytesPerLine = image.bytesPerLine();
    // The smaller of surface and image, because direct writes are not held back by the painter's
    // clip.
    m_target.width = std::min(m_width, image.width());
    m_target.height = std::min(m_height, image.height());
}

void PainterSurface::SetPixel(WindowPoint p, Colour c)
{
    // A point outside returns before Painter(), and so neither opens the device nor fires the
    // first-paint callback.
    if (!PointVisible(p)) {
        return;
    }
    QPainter& painter = Painter();
    if (Direct()) {
        if (p.x < m_target.width && p.y < m_target.height) {
            // Rows are found by bytesPerLine, which may include padding; within a row a pixel
            // takes four bytes, so x = 3 lies 12 bytes in.
            reinterpret_cast<QRgb*>(m_target.bits + p.y * m_target.bytesPerLine)[p.x] = ToRgb(c);
        }
        return;
    }
    painter.fillRect(QRect(p.x, p.y, 1, 1), ToQColor(c));
}

bool PainterSurface::PointVisible(WindowPoint p) const
{
    return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height;
}

bool PainterSurface::BoxVisible(const WindowBox& box) const
{
    // Right and bottom are exclusive: a box ending at 0 is outside, one ending at 1 covers column
    // 0, and an empty or inverted box is not visible.
    return box.left < box.right && box.top < box.bottom && box.left < m_width && box.top < m_height
        && box.right > 0 && box.bottom > 0;
}

void PainterSurface::SelectPen(PenStyle style, Colour c)
{
    // Choosing a pen already counts as the first paint, although the QPainter receives the pen
    // only in WithPen.
    Painter();
    m_state.SelectPen(style, c);
}

void PainterSurface::RestorePen()
{
    if (m_state.RestorePen()) {
        Painter();
    }
}

void PainterSurface::SelectBrush(Colour c)
{
    Painter();
    m_state.SelectBrush(c);
}

void PainterSurface::RestoreBrush()
{
    if (m_state.RestoreBrush()) {
        Painter();
    }
}

QPainter& PainterSurface::WithPen()
{
    QPainter& painter = Painter();
    const PenState::Pen& pen = m_state.pen;
    if (!(m_painterPen == pen)) {
        painter.setPen(QPen(ToQColor(pen.colour), 1, pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine));
        m_painterPen = pen;
    }
    return painter;
}

QPainter& PainterSurface::WithPenAndBrush()
{
    QPainter& painter = WithPen();
    // The flag is false when the painter's brush is no longer m_painterBrush, as after Arc has set
    // NoBrush.
    if (!m_painterBrushKnown || !(m_painterBrush == m_state.brush)) {
        painter.setBrush(ToQColor(m_state.brush.colour));
        m_painterBrush = m_state.brush;
        m_painterBrushKnown = true;
    }
    return painter;
}

bool PainterSurface::Stamp(ShapeStamps::Kind kind, const QPoint* points, int count, const QRect& rect)
{
    // Comes first because opening the painter is what fills in m_target. On false nothing has been
    // stamped and the caller must draw the shape.
    Painter();
    return DirectPen()
        && m_stamps->Draw(m_target, ShapeStamps::Shape{kind, points, count, rect}, ToRgb(m_state.pen.colour),
                          ToRgb(m_state.brush.colour));
}

void PainterSurface::Polyline(const WindowPoint* points, int count)
{
    // A fixed buffer on the stack; points beyond kMaxShapePoints are dropped by ToQPoints.
    QPoint qpoints[kMaxShapePoints];
    const int n = ToQPoints(points, count, qpoints);
    if (Stamp(ShapeStamps::Kind::Polyline, qpoints, n, QRect())) {
        return;
    }
    WithPen().drawPolyline(qpoints, n);
}

void PainterSurface::Polygon(const WindowPoint* points, int count)
{
    QPoint qpoints[kMaxShapePoints];
    const int n = ToQPoints(points, count, qpoints);
    if (Stamp(ShapeStamps::Kind::Polygon, qpoints, n, QRect())) {
        return;
    }
    WithPenAndBrush().drawPolygon(qpoints, n);
}

void PainterSurface::Ellipse(const WindowBox& box)
{
    const QRect rect = InscribedRect(box);
    if (Stamp(ShapeStamps::Kind::Ellipse, nullptr, 0, rect)) {
        return;
    }
    WithPenAndBrush().drawEllipse(rect);
}

void PainterSurface::Arc(const WindowBox& box, WindowPoint start, WindowPoint end)
{
    const QRect rect = InscribedRect(box);
    if (start == end) {
        // The whole outline is the unfilled ellipse, on the very pixels of
        // Ellipse's outline: a disc painted over a circle outline (erasing
        // with trails, turning the outline solid) then leaves nothing of it.
        if (Stamp(ShapeStamps::Kind::EllipseOutline, nullptr, 0, rect)) {
            return;
        }
        QPainter& painter = WithPen();
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect);
        // The painter now has no brush; without this the next filled shape could skip setBrush and
        // come out hollow.
        m_painterBrushKnown = false;
        return;
    }
    // Kept in floating point for an exact centre: a box from 0 to 10 has it at 4.5, where QRect
    // would round to 4.
    const QRectF centreBox(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
    const double from = ArcAngle(centreBox, start);
    double span = ArcAngle(centreBox, end) - from;
    // The arc runs anticlockwise from start to end. From 170 to -170 degrees the difference is
    // -5440 sixteenths, and one full turn of 5760 makes it 320, or 20 degrees. Different points in
    // the same direction give 0 and so a full turn.
    while (span <= 0.0) {
        span += 360.0 * 16.0;
    }
    WithPen().drawArc(rect, static_cast<int>(std::lround(from)), static_cast<int>(std::lround(span)));
}

// Only notes the position; no painter is opened until LineTo, which moves the position on to its
// end so that calls can be chained.
void PainterSurface::MoveTo(WindowPoint p) { m_current = ToQPoint(p); }

void PainterSurface::LineTo(WindowPoint p)
{
    const QPoint to = ToQPoint(p);
    WithPen().drawLine(m_current, to);
    m_current = to;
}

void PainterSurface::FillRect(const WindowBox& box, Colour c)
{
    // No pixel is taken off as in InscribedRect, because fillRect covers exactly the given width
    // and height. It leaves the painter's pen and brush as they were.
    Painter().fillRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top), ToQColor(c));
}

// The canvas's rows under the box are fetched for writing, both ends of
// each, which covers the small shapes the stamps draw.
void PainterSurface::WillDraw(const WindowBox& box)
{
    // Asks without calling Painter(), so announcing a box does not count as a first paint.
    if (!Direct()) {
        return;
    }
    const int left = std::max(box.left, 0);
    const int right = std::min(box.right, m_target.width) - 1;
    const int top = std::max(box.top, 0);
    const int bottom = std::min(box.bottom, m_target.height);
    // A box wholly to one side ends up with left beyond right; one above or below simply gives the
    // loop no rows.
    if (left > right) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = m_target.bits + y * m_target.bytesPerLine;
        PrefetchForWrite(row + 4 * left);
        PrefetchForWrite(row + 4 * right);
    }
}
