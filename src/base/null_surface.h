#pragma once
#include "base/draw_surface.h"

// A surface that shows nothing: every shape is outside it and every drawing
// call has no effect. The headless runner steps the world through it.
class NullSurface : public DrawSurface {
public:
    void SetPixel(WindowPoint, Colour) override {}
    bool PointVisible(WindowPoint) const override { return false; }
    bool BoxVisible(const WindowBox&) const override { return false; }

    void SelectPen(PenStyle, Colour) override {}
    void RestorePen() override {}
    void SelectBrush(Colour) override {}
    void RestoreBrush() override {}

    void Polyline(const WindowPoint*, int) override {}
    void Polygon(const WindowPoint*, int) override {}
    void Ellipse(const WindowBox&) override {}
    void Arc(const WindowBox&, WindowPoint, WindowPoint) override {}
    void MoveTo(WindowPoint) override {}
    void LineTo(WindowPoint) override {}
    void FillRect(const WindowBox&, Colour) override {}

    int DeviceWidth() const override { return 0; }
    int DeviceHeight() const override { return 0; }
};
