#pragma once
#include "fuzz_check.h"
#include "base/draw_surface.h"

// A surface of the given size that draws nothing but checks how it is used:
// every pen and brush selected is restored, no more are restored than were
// selected, and every shape has points to draw. Shapes in the box count as
// visible, so the drawing code runs as it does on a window.
class CheckingSurface : public DrawSurface {
public:
    CheckingSurface(int width, int height) : m_width(width), m_height(height) {}

    // Pens and brushes are back where they started.
    bool Balanced() const { return m_pens == 0 && m_brushes == 0; }

    void SetPixel(WindowPoint, Colour) override {}
    bool PointVisible(WindowPoint p) const override
    {
        return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height;
    }
    bool BoxVisible(const WindowBox& box) const override
    {
        return box.left < m_width && box.top < m_height && box.right > 0 && box.bottom > 0 &&
               box.left < box.right && box.top < box.bottom;
    }

    void SelectPen(PenStyle, Colour) override { m_pens++; }
    void RestorePen() override
    {
        FUZZ_CHECK(m_pens > 0);
        m_pens--;
    }
    void SelectBrush(Colour) override { m_brushes++; }
    void RestoreBrush() override
    {
        FUZZ_CHECK(m_brushes > 0);
        m_brushes--;
    }

    void Polyline(const WindowPoint* points, int count) override { FUZZ_CHECK(points != nullptr && count > 0); }
    void Polygon(const WindowPoint* points, int count) override { FUZZ_CHECK(points != nullptr && count > 0); }
    void Ellipse(const WindowBox&) override {}
    void Arc(const WindowBox&, WindowPoint, WindowPoint) override {}
    void MoveTo(WindowPoint) override {}
    void LineTo(WindowPoint) override {}
    void FillRect(const WindowBox&, Colour) override {}

    int DeviceWidth() const override { return m_width; }
    int DeviceHeight() const override { return m_height; }

private:
    int m_width;
    int m_height;
    int m_pens = 0;
    int m_brushes = 0;
};
