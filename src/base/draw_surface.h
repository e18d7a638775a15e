#pragma once
#include "base/colour.h"
#include "base/window_geometry.h"

class DrawRecords;
class ParallelLoop;

enum class PenStyle { Solid, Dotted };

// What drawing needs from a device: the screen canvas, a printed page, or a
// recording surface in the tests. Pens and brushes are width 1 and are kept
// on a stack: Select pushes, Restore pops back to the previous one.
class DrawSurface {
public:
    virtual ~DrawSurface() = default;

    virtual void SetPixel(WindowPoint p, Colour c) = 0;
    virtual bool PointVisible(WindowPoint p) const = 0;
    virtual bool BoxVisible(const WindowBox& box) const = 0;

    virtual void SelectPen(PenStyle style, Colour c) = 0;
    virtual void RestorePen() = 0;
    virtual void SelectBrush(Colour c) = 0;
    virtual void RestoreBrush() = 0;

    virtual void Polyline(const WindowPoint* points, int count) = 0;
    virtual void Polygon(const WindowPoint* points, int count) = 0;
    virtual void Ellipse(const WindowBox& box) = 0;
    // Outline of the ellipse in box, anticlockwise from the ray through start
    // to the ray through end; equal points give the whole ellipse.
    virtual void Arc(const WindowBox& box, WindowPoint start, WindowPoint end) = 0;
    virtual void MoveTo(WindowPoint p) = 0;
    virtual void LineTo(WindowPoint p) = 0;
    virtual void FillRect(const WindowBox& box, Colour c) = 0;

    // A hint that shapes are soon drawn within box; the surface may make its
    // pixels there ready. It draws nothing.
    virtual void WillDraw(const WindowBox& box) { (void)box; }

    // Where the drawing of many glidons may be made on several threads and
    // then finished here in order (base/draw_records.h); null: draw here
    // directly. A surface that offers records answers PointVisible,
    // BoxVisible, DeviceWidth and DeviceHeight from any thread, and is not
    // drawn on between asking for its records and finishing them.
    virtual DrawRecords* Records() { return nullptr; }
    // Finishes the drawing made in Records() since its Begin, on the loop's
    // threads where the surface can.
    virtual void FinishRecords(ParallelLoop& loop) { (void)loop; }

    virtual int DeviceWidth() const = 0;
    virtual int DeviceHeight() const = 0;
};
