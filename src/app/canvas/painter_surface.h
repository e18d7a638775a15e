#pragma once
#include <QBrush>
#include <QPainter>
#include <QPen>

#include "base/draw_surface.h"
#include "canvas/drawing_cache.h"
#include "canvas/pen_state.h"
#include "canvas/shape_stamps.h"

class QPaintDevice;

// The drawing surface of the view's canvas and of printed and preview pages:
// the drawing operations on a QPainter, clipped to the device's extent. The
// painter is opened on the first drawing call, so a surface that draws
// nothing costs nothing; opened tells its owner to show the canvas again.
//
// Given a drawing cache, a surface on an image without a transform draws the
// small solid shapes from stamps and the pixels straight into the image's
// memory, on the very pixels QPainter would set, and everything else
// through the painter; a drawing made on several threads in its records is
// then finished on several threads too.
class PainterSurface : public DrawSurface {
public:
    // The surface draws on device, whose logical extent is width x height,
    // with the help of the cache's stamps where given (it outlives the
    // surface).
    PainterSurface(QPaintDevice* device, int width, int height, DrawingCache* cache = nullptr);
    // Draws through a painter that is already open (a printed page).
    PainterSurface(QPainter* painter, int width, int height);
    ~PainterSurface() override;
    PainterSurface(const PainterSurface&) = delete;
    PainterSurface& operator=(const PainterSurface&) = delete;

    // True once something was drawn.
    bool Painted() const { return m_painted; }
    // Called once, when the first drawing call opens the painter.
    void SetOnFirstPaint(void (*callback)(void*), void* context);

    void SetPixel(WindowPoint p, Colour c) override;
    bool PointVisible(WindowPoint p) const override;
    bool BoxVisible(const WindowBox& box) const override;
    void SelectPen(PenStyle style, Colour c) override;
    void RestorePen() override;
    void SelectBrush(Colour c) override;
    void RestoreBrush() override;
    void Polyline(const WindowPoint* points, int count) override;
    void Polygon(const WindowPoint* points, int count) override;
    void Ellipse(const WindowBox& box) override;
    void Arc(const WindowBox& box, WindowPoint start, WindowPoint end) override;
    void MoveTo(WindowPoint p) override;
    void LineTo(WindowPoint p) override;
    void FillRect(const WindowBox& box, Colour c) override;
    void WillDraw(const WindowBox& box) override;
    // The stamps' records: a surface with stamps lets the drawing of many
    // glidons be made ready on several threads.
    DrawRecords* Records() override;
    // Writes the records' stamps on the loop's threads, each thread on its
    // own rows of the image, and makes the painter's calls after them on
    // this thread: the very pixels of making the calls one by one.
    void FinishRecords(ParallelLoop& loop) override;
    // Whether the drawing in the records can be finished from its plans, as
    // the surface stands now; where not, its calls are made one by one.
    bool PlansStand() const;
    int DeviceWidth() const override { return m_width; }
    int DeviceHeight() const override { return m_height; }

private:
    // The painter, open on the device; Painter() also readies it for the
    // first drawing and tells the owner.
    void Open();
    QPainter& Painter();
    // The painter with the wanted pen (and brush) in place.
    QPainter& WithPen();
    QPainter& WithPenAndBrush();

    // The image's pixels once the painter is open on it, where stamps may be
    // drawn; null where everything goes through the painter.
    void FindDirectPixels();
    bool Direct() const { return m_target.bits != nullptr; }
    bool DirectPen() const { return Direct() && m_state.pen.style == PenStyle::Solid; }
    void WriteBands(ParallelLoop& loop);
    void MakePainterCalls();
    // Draws the shape from its stamp where it has one.
    bool Stamp(ShapeStamps::Kind kind, const QPoint* points, int count, const QRect& rect);

    QPaintDevice* m_device = nullptr;
    DrawingCache* m_cache = nullptr;
    ShapeStamps* m_stamps = nullptr; // the cache's, or none
    ShapeStamps::Target m_target;
    QPainter m_ownPainter;
    QPainter* m_painter = nullptr;
    int m_width;
    int m_height;
    bool m_painted = false;
    void (*m_onFirstPaint)(void*) = nullptr;
    void* m_onFirstPaintContext = nullptr;
    // The pens and brushes asked for. The painter is given one only when a
    // shape is drawn with it, and only when it changed, since every change
    // costs the painter more than most small shapes.
    PenState m_state;
    PenState::Pen m_painterPen;
    PenState::Brush m_painterBrush;
    bool m_painterBrushKnown = true;
    QPoint m_current;
};

// The Qt colour of a program colour (red in the lowest byte).
QColor ToQColor(Colour c);
