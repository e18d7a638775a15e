/*
 * Paints a brain as a network of nodes and links. ShowBrain turns the brain into a BrainPicture
 * and asks for a repaint only if that differs from the one held, and paintEvent then works from
 * m_picture alone. NodeCentre and NodeRadius scale the picture to the current widget size, so a
 * resize needs no new picture. Links are painted first and nodes over them, which hides the link
 * ends inside the circles.
 */
#include "brain_view.h"

#include <algorithm>
#include <cmath>

#include <QPainter>
#include <QPainterPath>

#include "animat/brain.h"

namespace {

// The roles of the input and output nodes, in node order.
const char* const kInputNames[] = {QT_TRANSLATE_NOOP("BrainView", "left"), QT_TRANSLATE_NOOP("BrainView", "centre"),
                                   QT_TRANSLATE_NOOP("BrainView", "right"), QT_TRANSLATE_NOOP("BrainView", "energy")};
// The order must match ThinkAndMove, where output 0 minus output 1 is the turn and output 2 minus
// output 3 the thrust.
const char* const kOutputNames[] = {QT_TRANSLATE_NOOP("BrainView", "turn cw"),
                                    QT_TRANSLATE_NOOP("BrainView", "turn ccw"),
                                    QT_TRANSLATE_NOOP("BrainView", "forward"),
                                    QT_TRANSLATE_NOOP("BrainView", "back")};

QColor LinkColour(std::int16_t weight, bool carrying)
{
    // Weight -32768 gives exactly 1.0; 16384 gives 0.5, and so an alpha of 145 while the source is
    // dark.
    const double strength = std::min(1.0, std::abs(static_cast<int>(weight)) / 32768.0);
    const int alpha = carrying ? 255 : static_cast<int>(90 + 110 * strength);
    if (weight >= 0) {
        return QColor(20, static_cast<int>(110 + 90 * strength), 40, alpha);
    }
    return QColor(static_cast<int>(130 + 110 * strength), 30, 30, alpha);
}

} // namespace

BrainView::BrainView(QWidget* parent) : QWidget(parent)
{
    // Qt no longer clears the background, so paintEvent has to fill the whole widget before
    // anything else, even with no brain to show.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BrainView::ShowBrain(const CBrain* brain)
{
    BrainPicture picture = brain == nullptr ? BrainPicture{} : PictureOfBrain(*brain);
    if (picture == m_picture) {
        return; // nothing to paint anew
    }
    m_picture = std::move(picture);
    update();
}

QRectF BrainView::Area() const
{
    // Room for the labels beside the input and output columns.
    return QRectF(rect()).adjusted(46, 8, -58, -8);
}

double BrainView::NodeRadius() const
{
    int hidden = 0;
    for (const BrainPicture::Node& n : m_picture.nodes) {
        hidden += n.role == BrainPicture::Role::Hidden ? 1 : 0;
    }
    // Above 12 hidden nodes the count is halved, rounding up: 12 make 12 rows, but 13 make 7. The
    // minimum of 4 matches the input and output columns and avoids dividing by zero.
    const int rows = std::max(4, hidden > 12 ? (hidden + 1) / 2 : hidden);
    // With an area 204 high, 12 rows give a radius of 5.44, while 4 rows give 16.32, cut to 14.
    return std::clamp(Area().height() / rows * 0.32, 3.0, 14.0);
}

QPointF BrainView::NodeCentre(int i) const
{
    const QRectF area = Area();
    if (i < 0 || i >= static_cast<int>(m_picture.nodes.size())) {
        // An index out of range gets the middle of the area, so a caller may ask even while the
        // picture is empty.
        return area.center();
    }
    const BrainPicture::Node& n = m_picture.nodes[static_cast<std::size_t>(i)];
    return QPointF(area.left() + n.x * area.width(), area.top() + n.y * area.height());
}

void BrainView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(250, 250, 246));
    if (m_picture.nodes.empty()) {
        painter.setPen(Qt::gray);
        painter.drawText(rect(), Qt::AlignCenter, tr("No animat selected"));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    // Taken once, as each call counts the hidden nodes again.
    const double r = NodeRadius();

    // Links under the nodes: straight from left to right, bowed for the links
    // that run back, a loop for a node's link from itself.
    for (const BrainPicture::Link& link : m_picture.links) {
        QPen pen(LinkColour(link.weight, link.sourceLit), LinkWidth(link.weight));
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        const QPointF a = NodeCentre(link.source);
        const QPointF b = NodeCentre(link.target);
        QPainterPath path(a);
        if (link.source == link.target) {
            // The curve leaves and re-enters the node's centre and peaks 2.25 radii above it,
            // three quarters of the control points' height, so the loop shows clear of the circle.
            path.cubicTo(a + QPointF(-2.5 * r, -3 * r), a + QPointF(2.5 * r, -3 * r), a);
        } else if (b.x() > a.x() + 1) {
            // Only for a target more than one pixel to the right; links within a column take the
            // bowed branch.
            path.lineTo(b);
        } else {
            const QPointF mid = (a + b) / 2;
            const QPointF d = b - a;
            // Swapping the two ends flips this normal, so a pair of bowed links running both ways
            // between two nodes bends to opposite sides.
            const QPointF normal(-d.y(), d.x());
            // At least 1, so that two nodes on the same spot do not cause a division by zero.
            const double length = std::max(1.0, std::hypot(normal.x(), normal.y()));
            // For a length of 100 the control point lies 35 off the middle, and the curve itself
            // bows half as far, 17.5.
            path.quadTo(mid + normal / length * (20 + 0.15 * length), b);
        }
        painter.drawPath(path);
    }

    QFont small = font();
    // A font sized in pixels reports a point size of -1; the lower bound turns that into 6.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() * 0.85));
    painter.setFont(small);
    for (int i = 0; i < static_cast<int>(m_picture.nodes.size()); ++i) {
        const BrainPicture::Node& n = m_picture.nodes[static_cast<std::size_t>(i)];
        const QPointF c = NodeCentre(i);
        painter.setPen(QPen(Qt::black, 1.2));
        painter.setBrush(n.lit ? LitColour() : DarkColour());
        painter.drawEllipse(c, r, r);
        painter.setPen(Qt::black);
        // The bound keeps the index inside the four-entry name tables; further nodes are drawn
        // without a label.
        if (n.role == BrainPicture::Role::Input && n.indexInRole < 4) {
            painter.drawText(QRectF(0, c.y() - 10, c.x() - r - 3, 20), Qt::AlignRight | Qt::AlignVCenter,
                             tr(kInputNames[n.indexInRole]));
        } else if (n.role == BrainPicture::Role::Output && n.indexInRole < 4) {
            painter.drawText(QRectF(c.x() + r + 3, c.y() - 10, width() - c.x() - r - 3, 20),
                             Qt::AlignLeft | Qt::AlignVCenter, tr(kOutputNames[n.indexInRole]));
        }
    }
}
