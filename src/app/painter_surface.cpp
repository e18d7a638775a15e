/*
 * Carries out drawing calls either by writing into an image's memory through the stamps or through
 * a QPainter. Painter() is the gate: its first call opens a painter if none was given, finds out
 * whether direct writing is possible, sets the clip and the starting pen and brush, and runs the
 * callback. Selecting a pen or brush only records the wish; WithPen and WithPenAndBrush pass it on
 * when a shape falls to the painter. Shapes that may be stamped therefore call Painter() before
 * they ask DirectPen(), whose answer is not known earlier.
 */
#include "painter_surface.h"

#include <algorithm>
#include <cmath>

#include <QImage>
#include <QPaintDevice>

namespace {

QPoint ToQPoint(WindowPoint p) { return QPoint(p.x, p.y); }

// The angle of a point seen from the centre of a box, in sixteenths of a
// degree anticlockwise from three o'clock, as QPainter::drawArc counts.
double ArcAngle(const QRectF& box, WindowPoint p)
{
    // Window y grows downwards, so dy is taken the other way round. For a box centred on (20, 20),
    // the point (20, 10) gives dx 0 and dy 10, a quarter turn: 90 * 16 = 1440. Points below the
    // centre give negative angles.
    const double dx = p.x - box.center().x();
    const double dy = box.center().y() - p.y;
    return std::atan2(dy, dx) * (180.0 * 16.0 / 3.14159265358979323846);
}

// The box of an ellipse inscribed in a window box whose right and bottom are
// exclusive: QPainter's outline covers one pixel more than the rectangle.
QRect InscribedRect(const WindowBox& box)
{
    // A box from 10 to 21 becomes a width of 10, whose outline covers pixels 10 to 20 and leaves
    // 21 alone.
    return QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
}

// The opaque pixel of a program colour in a 32-bit image.
QRgb ToRgb(Colour c) { return qRgb(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c))); }

} // namespace

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

PainterSurface::PainterSurface(QPaintDevice* device, int width, int height, ShapeStamps* stamps)
    : m_device(device), m_stamps(stamps), m_width(width), m_height(height)
{
}

PainterSurface::PainterSurface(QPainter* painter, int width, int height)
    : m_painter(painter), m_width(width), m_height(height)
{
    m_painter->save();
}

PainterSurface::~PainterSurface()
{
    // A painter opened here is ended, a borrowed one only gets back the state saved in the
    // constructor; if a device was never drawn on, there is no painter to close.
    if (m_painter == &m_ownPainter) {
        m_ownPainter.end();
    } else if (m_painter != nullptr) {
        m_painter->restore();
    }
}

void PainterSurface::SetOnFirstPaint(void (*callback)(void*), void* context)
{
    m_onFirstPaint = callback;
    m_onFirstPaintContext = context;
}

QPainter& PainterSurface::Painter()
{
    if (m_painter == nullptr) {
        m_ownPainter.begin(m_device);
        m_painter = &m_ownPainter;
        FindDirectPixels();
    }
    if (!m_painted) {
        // Set before the callback runs, so that a callback which draws on this surface does not
        // start the setup again.
        m_painted = true;
        m_painter->setRenderHint(QPainter::Antialiasing, false);
        m_painter->setClipRect(QRect(0, 0, m_width, m_height));
        // This pen and brush must equal the defaults of m_painterPen and m_painterBrush; if they
        // differed, WithPen would skip a change the painter needs.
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
    // The transform must be the identity because direct writing takes logical coordinates as pixel
    // positions.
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
    m_target.width = std::min(m_width, image.width());
    m_target.height = std::min(m_height, image.height());
}

void PainterSurface::SetPixel(WindowPoint p, Colour c)
{
    if (!PointVisible(p)) {
        return;
    }
    // Called even when the pixel goes straight to memory: it opens the image, fills m_target and
    // runs the first-paint callback.
    QPainter& painter = Painter();
    if (Direct()) {
        if (p.x < m_target.width && p.y < m_target.height) {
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
    return box.left < box.right && box.top < box.bottom && box.left < m_width && box.top < m_height
        && box.right > 0 && box.bottom > 0;
}

// The ninth nested selection finds the stack full and is only counted: restoring it keeps its pen,
// and the next restore brings back m_pens[7], the pen from before the eighth. Selecting counts as
// painting, even if no shape follows.
void PainterSurface::SelectPen(PenStyle style, Colour c)
{
    Painter();
    if (m_penDepth < kStackDepth) {
        m_pens[m_penDepth] = m_pen;
    }
    ++m_penDepth;
    m_pen = PenWanted{style, c};
}

void PainterSurface::RestorePen()
{
    if (m_penDepth == 0) {
        return;
    }
    --m_penDepth;
    if (m_penDepth < kStackDepth) {
        Painter();
        m_pen = m_pens[m_penDepth];
    }
}

void PainterSurface::SelectBrush(Colour c)
{
    Painter();
    if (m_brushDepth < kStackDepth) {
        m_brushes[m_brushDepth] = m_brush;
    }
    ++m_brushDepth;
    m_brush = BrushWanted{c};
}

void PainterSurface::RestoreBrush()
{
    if (m_brushDepth == 0) {
        return;
    }
    --m_brushDepth;
    if (m_brushDepth < kStackDepth) {
        Painter();
        m_brush = m_brushes[m_brushDepth];
    }
}

QPainter& PainterSurface::WithPen()
{
    QPainter& painter = Painter();
    if (!(m_painterPen == m_pen)) {
        painter.setPen(QPen(ToQColor(m_pen.colour), 1, m_pen.style == PenStyle::Dotted ? Qt::DotLine : Qt::SolidLine));
        m_painterPen = m_pen;
    }
    return painter;
}

QPainter& PainterSurface::WithPenAndBrush()
{
    QPainter& painter = WithPen();
    // The flag is false after Arc has put NoBrush on the painter without updating m_painterBrush;
    // comparing colours alone could then leave the shape unfilled.
    if (!m_painterBrushKnown || !(m_painterBrush == m_brush)) {
        painter.setBrush(ToQColor(m_brush.colour));
        m_painterBrush = m_brush;
        m_painterBrushKnown = true;
    }
    return painter;
}

void PainterSurface::Polyline(const WindowPoint* points, int count)
{
    QPoint qpoints[8];
    // At most eight points are used; further ones are dropped.
    const int n = count < 8 ? count : 8;
    for (int i = 0; i < n; ++i) {
        qpoints[i] = ToQPoint(points[i]);
    }
    Painter();
    // The stamps can decline a shape by returning false, and the painter then draws it; dotted
    // pens go to the painter at once.
    if (DirectPen() && m_stamps->Polyline(m_target, qpoints, n, ToRgb(m_pen.colour))) {
        return;
    }
    WithPen().drawPolyline(qpoints, n);
}

void PainterSurface::Polygon(const WindowPoint* points, int count)
{
    QPoint qpoints[8];
    const int n = count < 8 ? count : 8;
    for (int i = 0; i < n; ++i) {
        qpoints[i] = ToQPoint(points[i]);
    }
    Painter();
    if (DirectPen() && m_stamps->Polygon(m_target, qpoints, n, ToRgb(m_pen.colour), ToRgb(m_brush.colour))) {
        return;
    }
    WithPenAndBrush().drawPolygon(qpoints, n);
}

void PainterSurface::Ellipse(const WindowBox& box)
{
    const QRect rect = InscribedRect(box);
    Painter();
    if (DirectPen() && m_stamps->Ellipse(m_target, rect, ToRgb(m_pen.colour), ToRgb(m_brush.colour))) {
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
        Painter();
        if (DirectPen() && m_stamps->EllipseOutline(m_target, rect, ToRgb(m_pen.colour))) {
            return;
        }
        QPainter& painter = WithPen();
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(rect);
        m_painterBrushKnown = false;
        return;
    }
    // Kept in floating point because QRect::center() rounds to whole pixels: a width of 5 from 0
    // has its centre at 2.5.
    const QRectF centreBox(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
    const double from = ArcAngle(centreBox, start);
    double span = ArcAngle(centreBox, end) - from;
    // The arc runs anticlockwise, so the span must be positive. From 1440 (top) to -1440 (bottom)
    // it is -2880 at first and 2880 after one turn of 5760 is added. Two distinct points on the
    // same ray give 0, hence a full turn.
    while (span <= 0.0) {
        span += 360.0 * 16.0;
    }
    WithPen().drawArc(rect, static_cast<int>(std::lround(from)), static_cast<int>(std::lround(span)));
}

void PainterSurface::MoveTo(WindowPoint p) { m_current = ToQPoint(p); }

void PainterSurface::LineTo(WindowPoint p)
{
    const QPoint to = ToQPoint(p);
    WithPen().drawLine(m_current, to);
    m_current = to;
}

void PainterSurface::FillRect(const WindowBox& box, Colour c)
{
    Painter().fillRect(QRect(box.left, box.top, box.right - box.left, box.bottom - box.top), ToQColor(c));
}

// The canvas's rows under the box are fetched for writing, both ends of
// each, which covers the small shapes the stamps draw.
void PainterSurface::WillDraw(const WindowBox& box)
{
    if (!Direct()) {
        return;
    }
    const int left = std::max(box.left, 0);
    // The last column inside the box, not one past it, so that the second prefetch of a row
    // touches a pixel that may be drawn.
    const int right = std::min(box.right, m_target.width) - 1;
    const int top = std::max(box.top, 0);
    const int bottom = std::min(box.bottom, m_target.height);
    if (left > right) {
        return;
    }
    for (int y = top; y < bottom; ++y) {
        const std::uint8_t* row = m_target.bits + y * m_target.bytesPerLine;
        __builtin_prefetch(row + 4 * left, 1);
        __builtin_prefetch(row + 4 * right, 1);
    }
}
