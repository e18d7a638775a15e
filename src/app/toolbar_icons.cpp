/*
 * Draws the toolbar images and the program icon as vector shapes with QPainter, so one set of
 * coordinates serves several pixel sizes. ToolbarIcon asks Render for a pixmap at each scale
 * factor; Render scales the painter, and DrawImage picks the shape function that belongs to the
 * image. The shape functions set the pen and brush they need themselves, except Triangle, which
 * draws with those of its caller. ProgramIcon stands apart and works on a 32-unit grid of its own.
 */
#include "toolbar_icons.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

const QColor kInk(0, 0, 0);
const QColor kDarkGrey(96, 96, 96);
const QColor kTeal(0, 128, 128);
const QColor kYellow(255, 220, 64);
const QColor kScreen(0, 0, 128);

void Page(QPainter& p)
{
    QPolygonF outline;
    outline << QPointF(3, 1) << QPointF(10, 1) << QPointF(13, 4) << QPointF(13, 14) << QPointF(3, 14);
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(Qt::white);
    p.drawPolygon(outline);
    // The folded corner: these two edges close against the slanted side of the outline from (10,
    // 1) to (13, 4).
    p.drawPolyline(QPolygonF() << QPointF(10, 1) << QPointF(10, 4) << QPointF(13, 4));
}

void Folder(QPainter& p)
{
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(kYellow.darker(115));
    p.drawPolygon(QPolygonF() << QPointF(1, 3) << QPointF(5, 3) << QPointF(6, 4.5) << QPointF(12, 4.5)
                              << QPointF(12, 13) << QPointF(1, 13));
    // The front flap comes second so that it covers the lower part of the darker back; both share
    // the bottom edge from (1, 13) to (12, 13).
    p.setBrush(kYellow);
    p.drawPolygon(QPolygonF() << QPointF(3.5, 7) << QPointF(15, 7) << QPointF(12, 13) << QPointF(1, 13));
}

void Diskette(QPainter& p)
{
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(kTeal);
    p.drawRect(QRectF(1.5, 1.5, 13, 12));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4, 1.5, 8, 5));
    p.setBrush(kDarkGrey);
    p.drawRect(QRectF(4.5, 9, 7, 4.5));
}

// The tip's side gives the direction: tipX 1 with baseX 8 points left, tipX 15 with baseX 8 points
// right. The caller must set pen and brush first.
void Triangle(QPainter& p, double tipX, double baseX)
{
    p.drawPolygon(QPolygonF() << QPointF(baseX, 2.5) << QPointF(tipX, 7.5) << QPointF(baseX, 12.5));
}

void Screen(QPainter& p, bool plus)
{
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(QColor(192, 192, 192));
    p.drawRect(QRectF(1.5, 1.5, 13, 10));
    p.setBrush(kScreen);
    p.drawRect(QRectF(3, 3, 10, 7));
    // The foot of the screen still needs the ink pen, so it is drawn before the pen turns white
    // for the sign.
    p.drawLine(QPointF(5, 13.5), QPointF(11, 13.5));
    p.setPen(QPen(Qt::white, 1.6));
    p.drawLine(QPointF(5, 6.5), QPointF(11, 6.5));
    if (plus) {
        p.drawLine(QPointF(8, 3.8), QPointF(8, 9.2));
    }
}

void ArrowShape(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(3.5, 12.5) << QPointF(8, 1.5) << QPointF(12.5, 12.5));
}

void CircleShape(QPainter& p)
{
    p.setPen(QPen(kInk, 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 1.5, 12, 12));
}

void SolidShape(QPainter& p)
{
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(QColor(0, 200, 0));
    p.drawEllipse(QRectF(2, 1.5, 12, 12));
    p.setBrush(QColor(0, 128, 0));
    p.drawPolygon(QPolygonF() << QPointF(4.5, 11) << QPointF(8, 2.5) << QPointF(11.5, 11));
}

void LetterE(QPainter& p)
{
    // The gradient uses the letter's own coordinates, so it scales with the painter; its middle,
    // pure yellow, lies at y = 7.5.
    QLinearGradient shade(QPointF(0, 1), QPointF(0, 14));
    shade.setColorAt(0.0, QColor(255, 0, 0));
    shade.setColorAt(0.5, QColor(255, 230, 0));
    shade.setColorAt(1.0, QColor(0, 200, 0));
    QPainterPath e;
    e.addRect(QRectF(3, 1, 3, 13));
    e.addRect(QRectF(3, 1, 10, 3));
    e.addRect(QRectF(3, 6, 8, 3));
    e.addRect(QRectF(3, 11, 10, 3));
    // The bars overlap the stem. Winding fill counts the doubly covered corners as inside, where
    // the default odd-even rule would leave holes; simplified() then merges the bars into one
    // outline.
    e.setFillRule(Qt::WindingFill);
    p.setPen(Qt::NoPen);
    p.setBrush(shade);
    p.drawPath(e.simplified());
}

void LetterA(QPainter& p)
{
    p.setPen(QPen(kInk, 2.2, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(QPolygonF() << QPointF(2.5, 14) << QPointF(8, 1.5) << QPointF(13.5, 14));
    // At y = 9.5 the legs' centre lines lie near x = 4.5 and 11.5, so ends at 5 and 11 fall within
    // the 2.2-wide strokes and leave no gap.
    p.drawLine(QPointF(5, 9.5), QPointF(11, 9.5));
}

void DottedLine(QPainter& p)
{
    p.setPen(Qt::NoPen);
    p.setBrush(kDarkGrey);
    // Dots start at y = 1, 4, 7, 10 and 13; the last ends at 14.6, just inside the 15-unit height.
    for (int y = 1; y < 15; y += 3) {
        p.drawRect(QRectF(7, y, 2, 1.6));
    }
}

void Eye(QPainter& p)
{
    QPainterPath lid;
    lid.moveTo(1, 7.5);
    // A quadratic curve goes only halfway to its control point: the lids peak at y = 3.5 and 11.5,
    // which leaves room for the iris from 4.5 to 10.5.
    lid.quadTo(8, -0.5, 15, 7.5);
    lid.quadTo(8, 15.5, 1, 7.5);
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(Qt::white);
    p.drawPath(lid);
    p.setBrush(QColor(40, 90, 200));
    p.drawEllipse(QPointF(8, 7.5), 3, 3);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(8, 7.5), 1.2, 1.2);
}

void Smile(QPainter& p)
{
    p.setPen(QPen(kInk, 0.9));
    p.setBrush(kYellow);
    p.drawEllipse(QRectF(1.5, 1, 13, 13));
    p.setBrush(kInk);
    p.drawEllipse(QPointF(5.8, 5.5), 1, 1.2);
    p.drawEllipse(QPointF(10.2, 5.5), 1, 1.2);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(kInk, 1.1));
    // Qt counts angles in sixteenths of a degree, counterclockwise from three o'clock. From 200
    // over 140 degrees the arc ends at 340 and passes the bottom at 270, so the mouth curves
    // upwards at its ends.
    p.drawArc(QRectF(4, 4, 8, 7), 200 * 16, 140 * 16);
}

void DrawImage(QPainter& p, ToolbarImage image)
{
    // There is no default: an image without a case here would leave its pixmap fully transparent.
    switch (image) {
    case ToolbarImage::New: Page(p); break;
    case ToolbarImage::Open: Folder(p); break;
    case ToolbarImage::Save: Diskette(p); break;
    case ToolbarImage::Slower:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        Triangle(p, 1, 8);
        Triangle(p, 8, 15);
        break;
    case ToolbarImage::Pause:
        p.fillRect(QRectF(4, 2.5, 3, 10), kInk);
        p.fillRect(QRectF(9, 2.5, 3, 10), kInk);
        break;
    case ToolbarImage::Play:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        Triangle(p, 12.5, 4);
        break;
    case ToolbarImage::Faster:
        p.setPen(Qt::NoPen);
        p.setBrush(kInk);
        Triangle(p, 8, 1);
        Triangle(p, 15, 8);
        break;
    case ToolbarImage::ZoomIn: Screen(p, true); break;
    case ToolbarImage::ZoomOut: Screen(p, false); break;
    case ToolbarImage::Arrow: ArrowShape(p); break;
    case ToolbarImage::Circle: CircleShape(p); break;
    case ToolbarImage::Solid: SolidShape(p); break;
    case ToolbarImage::Energy: LetterE(p); break;
    case ToolbarImage::Age: LetterA(p); break;
    case ToolbarImage::Trails: DottedLine(p); break;
    case ToolbarImage::Vision: Eye(p); break;
    case ToolbarImage::Human: Smile(p); break;
    }
}

QPixmap Render(ToolbarImage image, int factor)
{
    QPixmap pixmap(16 * factor, 15 * factor);
    // A new pixmap has undefined contents, so it must be cleared before shapes that leave parts of
    // it uncovered.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.scale(factor, factor);
    DrawImage(p, image);
    return pixmap;
}

} // namespace

QIcon ToolbarIcon(ToolbarImage image)
{
    QIcon icon;
    // The pixmaps are 16 x 15, 32 x 30 and 48 x 45, so QIcon can choose one to suit the size and
    // the screen's pixel ratio.
    for (int factor : {1, 2, 3}) {
        icon.addPixmap(Render(image, factor));
    }
    return icon;
}

QIcon ProgramIcon()
{
    QIcon icon;
    for (int side : {16, 32, 48, 64, 128, 256}) {
        QPixmap pixmap(side, side);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing, true);
        // The divisor is a floating-point number on purpose: side 16 gives 0.5, where whole-number
        // division would give 0.
        p.scale(side / 32.0, side / 32.0);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(1, 1, 30, 30), 6, 6);
        p.setPen(QPen(QColor(128, 128, 128), 1.5));
        p.setBrush(Qt::NoBrush);
        // Three chevrons centred on (6, 26), (10, 22) and (14, 18) climb towards the arrow, which
        // is drawn afterwards and covers the end of the last one.
        for (int i = 0; i < 3; ++i) {
            const double x = 6 + 4 * i;
            const double y = 26 - 4 * i;
            p.drawPolyline(QPolygonF() << QPointF(x - 3, y + 1) << QPointF(x, y - 3) << QPointF(x + 3, y + 1));
        }
        p.setPen(QPen(Qt::black, 1.5));
        p.setBrush(QColor(0, 220, 0));
        p.drawPolygon(QPolygonF() << QPointF(15, 20) << QPointF(26, 5) << QPointF(24, 19));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255));
        p.drawEllipse(QPointF(16, 16), 1.5, 1.5);
        icon.addPixmap(pixmap);
    }
    return icon;
}
