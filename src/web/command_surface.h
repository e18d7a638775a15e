#pragma once
#include <cstdint>
#include <vector>

#include "base/draw_surface.h"

// A drawing surface that keeps the drawing calls as a list of numbers, for a
// page to make the same calls on its canvas. The surface is a canvas of
// width x height pixels: visibility is answered here, so only what shows is
// listed. Pens and brushes are kept on their stacks here too; the list says
// only which pen and brush each shape is drawn with when they change.
//
// Each entry is an opcode followed by its operands (all 32-bit integers):
//   Pixel x y colour          FillRect l t r b colour
//   Pen style colour          Brush colour
//   Polyline n x1 y1 ... xn yn   Polygon n x1 y1 ...
//   Ellipse l t r b           Arc l t r b sx sy ex ey
//   Line x1 y1 x2 y2          (a MoveTo followed by a LineTo)
// Colours have red in the lowest byte; boxes are right and bottom exclusive.
class CommandSurface : public DrawSurface {
public:
    enum Op : std::int32_t {
        kPixel = 1,
        kFillRect = 2,
        kPen = 3,
        kBrush = 4,
        kPolyline = 5,
        kPolygon = 6,
        kEllipse = 7,
        kArc = 8,
        kLine = 9,
    };

    void Resize(int width, int height);

    // The calls since the last Clear.
    const std::vector<std::int32_t>& Commands() const { return m_commands; }
    // Forgets the calls; the pen and brush the page holds are forgotten too,
    // so the next shape names them again.
    void Clear();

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
    struct Pen {
        PenStyle style = PenStyle::Solid;
        Colour colour = kBlack;
        bool operator==(const Pen&) const = default;
    };
    // The pen (and brush) of the next shape named in the list if they changed.
    void UsePen();
    void UsePenAndBrush();
    void Points(Op op, const WindowPoint* points, int count);

    std::vector<std::int32_t> m_commands;
    int m_width = 0;
    int m_height = 0;
    Pen m_pen;
    Colour m_brush = kWhite;
    std::vector<Pen> m_pens;
    std::vector<Colour> m_brushes;
    bool m_listedKnown = false;
    Pen m_listedPen;
    Colour m_listedBrush = kWhite;
    bool m_listedBrushKnown = false;
    WindowPoint m_current;
};
