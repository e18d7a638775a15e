#pragma once
#include <QColor>
#include <QPoint>
#include <QRect>

#include "base/colour.h"
#include "base/draw_limits.h"
#include "base/window_geometry.h"

// How the drawing surface's points, boxes and colours become the painter's.

inline QPoint ToQPoint(WindowPoint p) { return QPoint(p.x, p.y); }

// The points of a polyline or polygon the surface draws, at most
// kMaxShapePoints of them; returns how many.
inline int ToQPoints(const WindowPoint* points, int count, QPoint out[kMaxShapePoints])
{
    const int n = count < kMaxShapePoints ? count : kMaxShapePoints;
    for (int i = 0; i < n; ++i) {
        out[i] = ToQPoint(points[i]);
    }
    return n;
}

// The box of an ellipse inscribed in a window box whose right and bottom are
// exclusive: QPainter's outline covers one pixel more than the rectangle.
inline QRect InscribedRect(const WindowBox& box)
{
    return QRect(box.left, box.top, box.right - box.left - 1, box.bottom - box.top - 1);
}

// The opaque pixel of a program colour in a 32-bit image.
inline QRgb ToRgb(Colour c)
{
    return qRgb(static_cast<int>(RedOf(c)), static_cast<int>(GreenOf(c)), static_cast<int>(BlueOf(c)));
}
