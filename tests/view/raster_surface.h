#pragma once
#include <string>
#include <vector>

#include "base/draw_surface.h"

// An in-memory pixel raster that draws like a window: pens and brushes on
// stacks, filled shapes outlined with the pen, dotted pens leaving every other
// pixel. It also keeps a log of the calls so tests can check their order.
class RasterSurface : public DrawSurface {
public:
    RasterSurface(int width, int height, Colour background = kWhite);

    Colour At(int x, int y) const;
    int Count(Colour c) const;       // pixels of that colour
    bool Contains(Colour c) const { return Count(c) > 0; }
    void Fill(Colour c);
    const std::vector<std::string>& Log() const { return m_log; }
    void ClearLog() { m_log.clear(); }
    std::string LogText() const;
    int PenDepth() const { return static_cast<int>(m_pens.size()); }
    int BrushDepth() const { return static_cast<int>(m_brushes.size()); }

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
        PenStyle style;
        Colour colour;
    };
    void Plot(int x, int y, Colour c);
    void PenLine(int x0, int y0, int x1, int y1);
    void EllipseCurve(const WindowBox& box, double fromAngle, double sweep);

    int m_width;
    int m_height;
    std::vector<Colour> m_pixels;
    std::vector<Pen> m_pens{{PenStyle::Solid, kBlack}};
    std::vector<Colour> m_brushes{kWhite};
    WindowPoint m_current{};
    int m_dotPhase = 0;
    std::vector<std::string> m_log;
};
