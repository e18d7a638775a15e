#include "quorvel_view.h"

#include <algorithm>
#include <cmath>

#include <QDateTime>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWheelEvent>

#include "animat/animat.h"
#include "glidon/fixed_width.h"
#include "glidon/human_glidon.h"
#include "canvas/painter_surface.h"
#include "view/pick_and_edit.h"
#include "view/view_mapping.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"

namespace {

// The zoom level Reset returns to; panning needs a closer look than that.
constexpr std::int16_t kResetZoom = 1;

// The canvas shows again at the next paint once something was drawn on it.
void ScheduleRepaint(void* view) { static_cast<QWidget*>(view)->update(); }

std::int16_t ClampThrust(int thrust)
{
    if (thrust < -1) {
        return -1;
    }
    if (thrust > 1) {
        return 1;
    }
    return static_cast<std::int16_t>(thrust);
}

WindowPoint ToWindowPoint(QPoint p)
{
    return WindowPoint{SaturateToInt16(p.x()), SaturateToInt16(p.y())};
}

// A window coordinate of the world's centre, within the 16-bit range.
std::int16_t CentreCoordinate(std::int64_t v)
{
    return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v));
}

} // namespace

CQuorvelView::CQuorvelView(CQuorvelDoc& doc, DialogHost& host, QWidget* parent)
    : QWidget(parent), m_doc(doc), m_picture(doc), m_host(host)
{
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 48);
}

CQuorvelView::~CQuorvelView() = default;

QSize CQuorvelView::CanvasPixels() const
{
    return (QSizeF(size()) * devicePixelRatioF()).toSize().expandedTo(QSize(1, 1));
}

bool CQuorvelView::CanvasFits() const
{
    return m_canvas.size() == CanvasPixels() && m_canvas.devicePixelRatio() == devicePixelRatioF();
}

void CQuorvelView::EnsureCanvas()
{
    if (!CanvasFits()) {
        m_canvas = QImage(CanvasPixels(), QImage::Format_RGB32);
        m_canvas.setDevicePixelRatio(devicePixelRatioF());
        m_canvas.fill(Qt::white);
    }
}

// A canvas that no longer fits the window (its size or the screen's pixel
// ratio changed without a resize) is made anew and drawn whole, as a repaint
// of the window would, before anything is drawn on it incrementally.
void CQuorvelView::PrepareClientSurface()
{
    if (m_openSurfaces == 0 && !CanvasFits()) {
        RedrawCanvas();
    }
}

void CQuorvelView::OnDraw(DrawSurface& surface)
{
    m_doc.m_glidonParams.FitToWindow(WindowRect{0, 0, SaturateToInt16(width()), SaturateToInt16(height())});
    ApplyPan();
    DrawAll(m_picture, surface, 1);
}

bool CQuorvelView::MayPan() const { return m_doc.m_glidonParams.zoom > kResetZoom; }

void CQuorvelView::PanTo(double x, double y)
{
    const double scale = m_doc.m_glidonParams.scale;
    const double reach = scale > 0.0 ? 16000.0 / scale : 0.0;
    m_panX = std::isfinite(x) ? std::clamp(x, -reach, reach) : 0.0;
    m_panY = std::isfinite(y) ? std::clamp(y, -reach, reach) : 0.0;
    m_placed = true;
}

// The centre FitToWindow set, moved so that the pan point stands there.
void CQuorvelView::ApplyPan()
{
    if (!MayPan() && !m_placed) {
        m_panX = 0.0;
        m_panY = 0.0;
        return;
    }
    GlidonParams& params = m_doc.m_glidonParams;
    auto shifted = [](std::int16_t centre, double by) {
        const double v = centre - std::trunc(by);
        return static_cast<std::int16_t>(std::clamp(v, -32768.0, 32767.0));
    };
    params.centreX = shifted(params.centreX, m_panX * params.scale);
    params.centreY = shifted(params.centreY, -m_panY * params.scale);
}

// Dragging moves the picture with the pointer. The pan point stays within a
// world unit of the origin (well beyond where gravity lets glidons go), and
// within the reach of the window's 16-bit coordinates.
void CQuorvelView::PanBy(QPoint drag)
{
    const double scale = m_doc.m_glidonParams.scale;
    if (!(scale > 0.0)) {
        return;
    }
    const double reach = std::min(1.0, 16000.0 / scale);
    m_panX = std::clamp(m_panXFrom - drag.x() / scale, -reach, reach);
    m_panY = std::clamp(m_panYFrom + drag.y() / scale, -reach, reach);
    RedrawCanvas();
}

void CQuorvelView::FollowZoom()
{
    // The user's zoom keeps a pan only where a pan may be dragged.
    m_placed = false;
    if (IsPanned()) {
        RedrawCanvas();
    }
}

void CQuorvelView::RedrawCanvas()
{
    if (m_openSurfaces > 0) {
        m_redrawPending = true;
        return;
    }
    EnsureCanvas();
    {
        PainterSurface surface(&m_canvas, width(), height(), &m_drawing);
        OnDraw(surface);
    }
    update();
}

QRectF CQuorvelView::PlaceOnPage(QSizeF picture, QSizeF page)
{
    if (picture.isEmpty() || page.isEmpty()) {
        return QRectF();
    }
    // The view's own pixel scale where the picture fits, otherwise the
    // largest scale at which it fits whole.
    const double scale = std::min({1.0, page.width() / picture.width(), page.height() / picture.height()});
    const QSizeF placed = picture * scale;
    return QRectF(QPointF((page.width() - placed.width()) / 2, (page.height() - placed.height()) / 2), placed);
}

void CQuorvelView::DrawPage(QPainter& painter, int pageWidth, int pageHeight)
{
    // The page is filled white whatever its size; the world then keeps the
    // view window's mapping, drawn at one view pixel to one page unit where
    // the view fits on the page and scaled down to fit otherwise, centred.
    painter.fillRect(QRect(0, 0, pageWidth, pageHeight), Qt::white);
    const QRectF place = PlaceOnPage(QSizeF(width(), height()), QSizeF(pageWidth, pageHeight));
    if (place.isEmpty()) {
        return;
    }
    painter.save();
    painter.translate(place.topLeft());
    painter.scale(place.width() / width(), place.height() / height());
    {
        PainterSurface surface(&painter, width(), height());
        OnDraw(surface);
    }
    painter.restore();
}

void CQuorvelView::SurfaceClosed()
{
    --m_openSurfaces;
    if (m_openSurfaces == 0 && m_redrawPending) {
        m_redrawPending = false;
        RedrawCanvas();
    }
}

void CQuorvelView::WithClientSurface(const std::function<void(DrawSurface&)>& draw)
{
    PrepareClientSurface();
    ++m_openSurfaces;
    {
        PainterSurface surface(&m_canvas, width(), height(), &m_drawing);
        surface.SetOnFirstPaint(&ScheduleRepaint, this);
        draw(surface);
    }
    SurfaceClosed();
}

void CQuorvelView::DrawCommand(RedrawNeed need)
{
    if (need != RedrawNeed::kNone) {
        WithClientSurface([this, need](DrawSurface& surface) { Redraw(m_picture, surface, need); });
    }
}

std::int16_t CQuorvelView::IdleStep()
{
    if (m_drawNothing) {
        // Cycles back to back for a few milliseconds, drawing nothing, not
        // even the periodic redraw on a surface that shows nothing (drawing
        // leaves the world's bits alone, and the heartbeat draws the whole
        // world afresh); events are handled between two such passes.
        QElapsedTimer pass;
        pass.start();
        bool ran = false;
        while (m_doc.Advance().ran) {
            ran = true;
            if (!m_drawNothing || pass.elapsed() >= 10) {
                break;
            }
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        if (ran && m_drawNothing && m_heartbeatMs > 0 && now - m_lastHeartbeat >= m_heartbeatMs) {
            m_lastHeartbeat = now;
            RedrawCanvas();
            emit CycleDrawn();
        }
        return ran ? 1 : 0;
    }
    return AdvanceOnCanvas() ? 1 : 0;
}

bool CQuorvelView::AdvanceOnCanvas()
{
    PrepareClientSurface();
    ++m_openSurfaces;
    bool ran = false;
    bool drawn = false;
    {
        PainterSurface surface(&m_canvas, width(), height(), &m_drawing);
        surface.SetOnFirstPaint(&ScheduleRepaint, this);
        ran = AdvanceAndDraw(m_picture, surface);
        drawn = surface.Painted();
    }
    SurfaceClosed();
    if (drawn) {
        emit CycleDrawn();
    }
    return ran;
}

bool CQuorvelView::StepOnce()
{
    if (!m_doc.m_paused) {
        return false;
    }
    m_doc.m_paused = 0;
    bool ran = false;
    if (m_drawNothing) {
        ran = m_doc.Advance().ran;
    } else {
        ran = AdvanceOnCanvas();
    }
    m_doc.m_paused = 1;
    return ran;
}

void CQuorvelView::SetDrawNothing(bool on)
{
    if (m_drawNothing == on) {
        return;
    }
    m_drawNothing = on;
    m_lastHeartbeat = QDateTime::currentMSecsSinceEpoch();
    if (!on) {
        // What was run unseen is shown whole.
        RedrawCanvas();
    }
}

void CQuorvelView::CentreOn(double x, double y)
{
    GlidonParams& p = m_doc.m_glidonParams;
    const double px = x * p.scale;
    const double py = y * p.scale;
    if (!std::isfinite(px) || !std::isfinite(py)) {
        return;
    }
    p.centreX = CentreCoordinate(static_cast<std::int64_t>(width() / 2) - TruncToInt32(px));
    p.centreY = CentreCoordinate(static_cast<std::int64_t>(height() / 2) + TruncToInt32(py));
    WithClientSurface([this](DrawSurface& surface) { DrawAll(m_picture, surface, 1); });
}

void CQuorvelView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    if (m_canvas.isNull()) {
        painter.fillRect(event->rect(), Qt::white);
        return;
    }
    painter.drawImage(event->rect(), m_canvas,
                      QRectF(QPointF(event->rect().topLeft()) * m_canvas.devicePixelRatio(),
                             QSizeF(event->rect().size()) * m_canvas.devicePixelRatio()));
    PaintMarks(painter);
}

void CQuorvelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    RedrawCanvas();
}

void CQuorvelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    RedrawCanvas();
}

void CQuorvelView::mouseMoveEvent(QMouseEvent* event)
{
    if (m_panning) {
        PanBy(event->position().toPoint() - m_panFrom);
    }
    if (m_doc.HumanOn()) {
        const WindowPoint p = ToWindowPoint(event->position().toPoint());
        m_doc.m_human->m_targetX = WorldXOf(m_doc.m_glidonParams, p.x);
        m_doc.m_human->m_targetY = WorldYOf(m_doc.m_glidonParams, p.y);
    }
    QWidget::mouseMoveEvent(event);
}

void CQuorvelView::ChangeThrust(int by)
{
    if (m_doc.HumanOn()) {
        m_doc.m_human->m_thrust = ClampThrust(m_doc.m_human->m_thrust + by);
    }
}

// Left forward, right backward: holding both cancels out.
void CQuorvelView::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        emit LeftPressed(event->position().toPoint());
        ChangeThrust(+1);
    } else if (event->button() == Qt::RightButton) {
        ChangeThrust(-1);
    } else if (event->button() == Qt::MiddleButton && MayPan()) {
        m_placed = false;
        m_panning = true;
        m_panFrom = event->position().toPoint();
        m_panXFrom = m_panX;
        m_panYFrom = m_panY;
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(event);
}

void CQuorvelView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        ChangeThrust(-1);
    } else if (event->button() == Qt::RightButton) {
        ChangeThrust(+1);
    } else if (event->button() == Qt::MiddleButton && m_panning) {
        m_panning = false;
        unsetCursor();
    }
    QWidget::mouseReleaseEvent(event);
}

// A double-click arrives as press, release, double-click, release. The
// double-click stands in for the second press and leaves the thrust alone.
void CQuorvelView::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        OnLButtonDblClk(event->position().toPoint());
    }
    event->accept();
}

// A notch (120 eighths of a degree) away from the user zooms in, towards the
// user out, as Page Up and Page Down do; finer wheels add up to notches.
void CQuorvelView::wheelEvent(QWheelEvent* event)
{
    m_wheelRest += event->angleDelta().y();
    while (m_wheelRest >= 120) {
        m_wheelRest -= 120;
        emit ZoomInRequested();
    }
    while (m_wheelRest <= -120) {
        m_wheelRest += 120;
        emit ZoomOutRequested();
    }
    event->accept();
}

void CQuorvelView::OnLButtonDblClk(QPoint point)
{
    const bool mayPick = !(m_doc.HumanOn()) || m_doc.m_paused;
    if (!mayPick) {
        return;
    }
    emit Picking(point);
    const WindowPoint p = ToWindowPoint(point);
    WithClientSurface([this, p](DrawSurface& surface) { PickAndEdit(m_picture, p, surface, m_host); });
    RedrawCanvas();
}

namespace {

// Where a glidon stands in the picture: where it was last drawn, or where
// the mapping puts it when it is not drawn (or has no record yet).
bool PictureSpot(const CGlidon& glidon, const CDrawnGlidon* drawn, const GlidonParams& params, QPointF& spot)
{
    if (drawn != nullptr && drawn->m_isDrawn) {
        spot = QPointF(drawn->m_drawnPoint.x, drawn->m_drawnPoint.y);
        return true;
    }
    WindowPoint p;
    if (!WorldToWindowChecked(params, glidon.m_x, glidon.m_y, p)) {
        return false;
    }
    spot = QPointF(p.x, p.y);
    return true;
}

double MarkRadius(const GlidonParams& params)
{
    const double body = params.radius * params.scale;
    return std::clamp(std::isfinite(body) ? body + 6.0 : 8.0, 8.0, 200.0);
}

} // namespace

void CQuorvelView::SetMarkedMember(int index)
{
    if (m_marked != index) {
        m_marked = index;
        update();
    }
}

bool CQuorvelView::MarkRing(QPointF& centre, double& radius) const
{
    if (m_marked < 0 || m_marked >= m_doc.m_count) {
        return false;
    }
    const auto marked = static_cast<std::size_t>(m_marked);
    const CDrawnGlidon* drawn = marked < m_picture.m_drawn.size() ? &m_picture.m_drawn[marked] : nullptr;
    if (!PictureSpot(*m_doc.m_animats[m_marked], drawn, m_doc.m_glidonParams, centre)) {
        return false;
    }
    radius = MarkRadius(m_doc.m_glidonParams);
    return rect().adjusted(-radius, -radius, radius, radius).contains(centre.toPoint());
}

void CQuorvelView::PaintMarks(QPainter& painter) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    QPointF centre;
    double radius = 0.0;
    if (MarkRing(centre, radius)) {
        // A dark ring under a bright one shows on white and on any colour.
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0, 0, 0, 160), 4.0));
        painter.drawEllipse(centre, radius, radius);
        painter.setPen(QPen(QColor(255, 0, 200), 2.0));
        painter.drawEllipse(centre, radius, radius);
    }
    if (m_doc.HumanOn()) {
        QPointF spot;
        if (PictureSpot(*m_doc.m_human, &m_picture.HumanDrawn(), m_doc.m_glidonParams, spot)) {
            // The user's own glidon: a square of dashes around it.
            const double r = MarkRadius(m_doc.m_glidonParams);
            QPen pen(QColor(255, 120, 0), 2.0, Qt::DashLine);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(QRectF(spot.x() - r, spot.y() - r, 2 * r, 2 * r));
            painter.drawText(QPointF(spot.x() + r + 3, spot.y() - r), tr("you"));
        }
    }
}

void CQuorvelView::VisibleWorld(double& left, double& bottom, double& right, double& top) const
{
    const GlidonParams& p = m_doc.m_glidonParams;
    left = WorldXOf(p, 0);
    right = WorldXOf(p, SaturateToInt16(width()));
    top = WorldYOf(p, 0);
    bottom = WorldYOf(p, SaturateToInt16(height()));
}

bool CQuorvelView::ZoomTo(double x, double y, std::int16_t zoom)
{
    if (!std::isfinite(x) || !std::isfinite(y)) {
        return false;
    }
    GlidonParams& params = m_doc.m_glidonParams;
    params.zoom = std::clamp<std::int16_t>(zoom, -40, 40);
    params.FitToWindow(WindowRect{0, 0, SaturateToInt16(width()), SaturateToInt16(height())});
    PanTo(x, y);
    RedrawCanvas();
    m_doc.NotifySettingsChanged();
    return true;
}

bool CQuorvelView::ZoomToFit()
{
    double left = 0.0;
    double right = 0.0;
    double bottom = 0.0;
    double top = 0.0;
    bool any = false;
    auto take = [&](const CGlidon& g) {
        if (!std::isfinite(g.m_x) || !std::isfinite(g.m_y)) {
            return;
        }
        left = any ? std::min(left, g.m_x) : g.m_x;
        right = any ? std::max(right, g.m_x) : g.m_x;
        bottom = any ? std::min(bottom, g.m_y) : g.m_y;
        top = any ? std::max(top, g.m_y) : g.m_y;
        any = true;
    };
    for (int i = 0; i < m_doc.m_count; ++i) {
        take(*m_doc.m_animats[i]);
    }
    if (m_doc.HumanOn()) {
        take(*m_doc.m_human);
    }
    if (!any || width() < 16 || height() < 16) {
        return false;
    }
    const GlidonParams& params = m_doc.m_glidonParams;
    // Half the box, with a body's radius around every member and a margin
    // of a few pixels inside the window's edges.
    const double reach = std::isfinite(params.radius) ? std::fabs(params.radius) : 0.0;
    const double halfWidth = (right - left) / 2 + reach;
    const double halfHeight = (top - bottom) / 2 + reach;
    const double roomX = width() / 2.0 - 12.0;
    const double roomY = height() / 2.0 - 12.0;
    const int size = std::min(width(), height());
    std::int16_t zoom = -40;
    for (int z = 40; z >= -40; --z) {
        const double scale = std::pow(2.0, z * 0.25) * size;
        if (halfWidth * scale <= roomX && halfHeight * scale <= roomY && (right + reach) * scale < 16000.0
            && (top + reach) * scale < 16000.0 && -(left - reach) * scale < 16000.0
            && -(bottom - reach) * scale < 16000.0) {
            zoom = static_cast<std::int16_t>(z);
            break;
        }
    }
    return ZoomTo((left + right) / 2, (bottom + top) / 2, zoom);
}
