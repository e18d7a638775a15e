/*
 * Paints small icons in code at two resolutions, for screens with a device pixel ratio of one or
 * two. ObserveIcon makes a transparent pixmap for each ratio and hands a painter on it to Draw,
 * which chooses the strokes by image. Draw works in the 16 x 15 logical grid throughout and knows
 * nothing of the ratio.
 */
#include "observe_icons.h"

#include <QPainter>
#include <QPixmap>

namespace {

void Draw(QPainter& p, ObserveImage image)
{
    const QColor ink(0, 0, 0);
    switch (image) {
    case ObserveImage::Statistics:
        p.setPen(QPen(ink, 1));
        p.drawLine(QPointF(1.5, 1), QPointF(1.5, 13.5));
        p.drawLine(QPointF(1.5, 13.5), QPointF(15, 13.5));
        p.setPen(QPen(QColor(30, 140, 60), 1.6));
        p.drawPolyline(QPolygonF() << QPointF(3, 11) << QPointF(6, 8) << QPointF(9, 9.5) << QPointF(14, 3));
        break;
    case ObserveImage::Brain:
        p.setPen(QPen(QColor(30, 140, 60), 1.2));
        // The links go first, so that the discs drawn after them cover the line ends at the nodes'
        // centres.
        p.drawLine(QPointF(3, 4), QPointF(12.5, 7.5));
        p.drawLine(QPointF(3, 11), QPointF(12.5, 7.5));
        p.setPen(QPen(ink, 0.9));
        p.setBrush(QColor(70, 70, 90));
        p.drawEllipse(QPointF(3, 4), 2.3, 2.3);
        p.drawEllipse(QPointF(3, 11), 2.3, 2.3);
        p.setBrush(QColor(255, 210, 0));
        p.drawEllipse(QPointF(12.5, 7.5), 2.6, 2.6);
        break;
    case ObserveImage::Step:
        p.setPen(Qt::NoPen);
        p.setBrush(ink);
        p.drawRect(QRectF(3, 2.5, 2, 10));
        p.drawPolygon(QPolygonF() << QPointF(7, 2.5) << QPointF(13, 7.5) << QPointF(7, 12.5));
        break;
    case ObserveImage::DrawNothing:
        p.setPen(QPen(ink, 0.9));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(1.5, 1.5, 13, 10));
        p.drawLine(QPointF(5, 13.5), QPointF(11, 13.5));
        p.setPen(QPen(QColor(200, 0, 0), 1.6));
        p.drawLine(QPointF(3, 3), QPointF(13, 10));
        p.drawLine(QPointF(13, 3), QPointF(3, 10));
        break;
    case ObserveImage::Follow:
        p.setPen(QPen(ink, 1));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QPointF(8, 7.5), 5, 5);
        p.drawLine(QPointF(8, 0.5), QPointF(8, 5));
        p.drawLine(QPointF(8, 10), QPointF(8, 14.5));
        p.drawLine(QPointF(1, 7.5), QPointF(5.5, 7.5));
        p.drawLine(QPointF(10.5, 7.5), QPointF(15, 7.5));
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0, 0, 255));
        p.drawEllipse(QPointF(8, 7.5), 1.6, 1.6);
        break;
    case ObserveImage::Record:
        p.setPen(QPen(ink, 0.9));
        p.setBrush(QColor(220, 0, 0));
        p.drawEllipse(QPointF(8, 7.5), 5.5, 5.5);
        break;
    }
}

} // namespace

QIcon ObserveIcon(ObserveImage image)
{
    QIcon icon;
    for (int ratio : {1, 2}) {
        QPixmap pixmap(16 * ratio, 15 * ratio);
        // The ratio must be set before the painter opens: it makes the 16 x 15 logical units fill
        // the 32 x 30 pixels of the second pixmap.
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        Draw(p, image);
        // Painting has to end before the pixmap goes to the icon, which would otherwise take it
        // under an active painter.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
