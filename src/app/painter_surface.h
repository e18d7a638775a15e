#pragma once
#include <QBrush>
#include <QPainter>
#include <QPen>

#include "base/draw_surface.h"
#include "shape_stamps.h"

class QPaintDevice;

// The drawing surface of the view's canvas and of printed and preview pages:
// the drawing operations on a QPainter, clipped to the device's extent. The
// painter is opened on the first drawing call, so a surface that draws
// nothing costs nothing; opened tells its owner to show the canvas again.
//
// Given stamps, a surface on an image without a transform draws the small
// solid shapes and the pixels straight into the image's memory, on the very
// pixels QPainter would set, and everything else through the painter.
class PainterSurface : public DrawSurface {
public:
    // The surface draws on device, whose logical extent is width x height,
    // with the stamps' help where given (they outlive the surface).
    PainterSurface(QPaintDevice* device, int width, int height, ShapeStamps* stamps = nullptr);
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
    DrawRecords* Records() override { return m_stamps != nullptr ? &m_stamps->Records() : nullptr; }
    int DeviceWidth() const override { return m_width; }
    int DeviceHeight() const override { return m_height; }

private:
    static constexpr int kStackDepth = 8;

    // A pen or brush as the drawing asked for it. The painter is given one
    // only when a shape is drawn with it, and only when it changed, since
    // every change costs the painter more than most small shapes.
    struct PenWanted {
        PenStyle style = PenStyle::Solid;
        Colour colour = kBlack;
        friend bool operator==(const PenWanted&, const PenWanted&) = default;
    };
    struct BrushWanted {
        Colour colour = kWhite;
        friend bool operator==(const BrushWanted&, const BrushWanted&) = default;
    };

    QPainter& Painter();
    // The painter with the wanted pen (and brush) in place.
    QPainter& WithPen();
    QPainter& WithPenAndBrush();

    // The image's pixels once the painter is open on it, where stamps may be
    // drawn; null where everything goes through the painter.
    void FindDirectPixels();
    bool Direct() const { return m_target.bits != nullptr; }
    bool DirectPen() const { return Direct() && m_pen.style == PenStyle::Solid; }

    QPaintDevice* m_device = nullptr;
    ShapeStamps* m_stamps = nullptr;
    ShapeStamps::Target m_target;
    QPainter m_ownPainter;
    QPainter* m_painter = nullptr;
    int m_width;
    int m_height;
    bool m_painted = false;
    void (*m_onFirstPaint)(void*) = nullptr;
    void* m_onFirstPaintContext = nullptr;
    PenWanted m_pens[kStackDepth];
    int m_penDepth = 0;
    BrushWanted m_brushes[kStackDepth];
    int m_brushDepth = 0;
    PenWanted m_pen;
    BrushWanted m_brush;
    PenWanted m_painterPen;
    BrushWanted m_painterBrush;
    bool m_painterBrushKnown = true;
    QPoint m_current;
};

// The Qt colour of a program colour (red in the lowest byte).
QColor ToQColor(Colour c);
