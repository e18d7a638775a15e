#pragma once
#include <QBrush>
#include <QPainter>
#include <QPen>

#include "view/draw_surface.h"

class QPaintDevice;

// The drawing surface of the view's canvas and of printed and preview pages:
// the drawing operations on a QPainter, clipped to the device's extent. The
// painter is opened on the first drawing call, so a surface that draws
// nothing costs nothing; opened tells its owner to show the canvas again.
class PainterSurface : public DrawSurface {
public:
    // The surface draws on device, whose logical extent is width x height.
    PainterSurface(QPaintDevice* device, int width, int height);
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
    int DeviceWidth() const override { return m_width; }
    int DeviceHeight() const override { return m_height; }

private:
    static constexpr int kStackDepth = 8;

    QPainter& Painter();

    QPaintDevice* m_device = nullptr;
    QPainter m_ownPainter;
    QPainter* m_painter = nullptr;
    int m_width;
    int m_height;
    bool m_painted = false;
    void (*m_onFirstPaint)(void*) = nullptr;
    void* m_onFirstPaintContext = nullptr;
    QPen m_pens[kStackDepth];
    int m_penDepth = 0;
    QBrush m_brushes[kStackDepth];
    int m_brushDepth = 0;
    QPoint m_current;
};

// The Qt colour of a program colour (red in the lowest byte).
QColor ToQColor(Colour c);
