/*
 * Draws lines, polygons, ellipses and arcs into a row-by-row pixel array and logs each drawing
 * call as a line of text. Public calls log first and then draw through PenLine, EllipseCurve or
 * Plot, so calls that fall outside the raster are logged too. Plot does the clipping for them. The
 * top of the pen stack colours outlines and the top of the brush stack colours fillings, so a pen
 * or brush must be selected before the shape that uses it. Boxes exclude their right and bottom
 * edges throughout.
 */
#include "raster_surface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr double kPi = 3.14159265358979323846;

// Pads to six digits. Red sits in the low byte, so it prints last: pure green is 00ff00, pure red
// 0000ff.
std::string Hex(Colour c)
{
    char text[16];
    std::snprintf(text, sizeof text, "%06x", static_cast<unsigned>(c));
    return text;
}

std::string PointText(WindowPoint p) { return std::to_string(p.x) + "," + std::to_string(p.y); }

std::string BoxText(const WindowBox& b)
{
    return std::to_string(b.left) + "," + std::to_string(b.top) + "," + std::to_string(b.right) + ","
        + std::to_string(b.bottom);
}

} // namespace

RasterSurface::RasterSurface(int width, int height, Colour background)
    : m_width(width), m_height(height), m_pixels(static_cast<size_t>(width) * height, background)
{
}

// Outside the raster this gives kNoColour instead of reading past the array.
Colour RasterSurface::At(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) {
        return kNoColour;
    }
    return m_pixels[static_cast<size_t>(y) * m_width + x];
}

int RasterSurface::Count(Colour c) const
{
    return static_cast<int>(std::count(m_pixels.begin(), m_pixels.end(), c));
}

void RasterSurface::Fill(Colour c) { std::fill(m_pixels.begin(), m_pixels.end(), c); }

std::string RasterSurface::LogText() const
{
    std::string text;
    for (const std::string& line : m_log) {
        text += line + "\n";
    }
    return text;
}

void RasterSurface::Plot(int x, int y, Colour c)
{
    if (x >= 0 && y >= 0 && x < m_width && y < m_height) {
        m_pixels[static_cast<size_t>(y) * m_width + x] = c;
    }
}

void RasterSurface::SetPixel(WindowPoint p, Colour c)
{
    m_log.push_back("pixel " + PointText(p) + " " + Hex(c));
    Plot(p.x, p.y, c);
}

bool RasterSurface::PointVisible(WindowPoint p) const
{
    return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height;
}

// Compares the box with the raster, not the shape inside it. An empty or inverted box is never
// visible, and one with right == 0 ends just before the first column.
bool RasterSurface::BoxVisible(const WindowBox& box) const
{
    return box.left < m_width && box.top < m_height && box.right > 0 && box.bottom > 0
        && box.left < box.right && box.top < box.bottom;
}

void RasterSurface::SelectPen(PenStyle style, Colour c)
{
    m_log.push_back(std::string(style == PenStyle::Dotted ? "dotted" : "pen") + " " + Hex(c));
    m_pens.push_back({style, c});
}

// The bottom entry, a solid black pen, is never popped, so m_pens.back() stays valid even after
// one restore too many. The log shows the extra call. RestoreBrush works the same way.
void RasterSurface::RestorePen()
{
    m_log.push_back("restore pen");
    if (m_pens.size() > 1) {
        m_pens.pop_back();
    }
}

void RasterSurface::SelectBrush(Colour c)
{
    m_log.push_back("brush " + Hex(c));
    m_brushes.push_back(c);
}

void RasterSurface::RestoreBrush()
{
    m_log.push_back("restore brush");
    if (m_brushes.size() > 1) {
        m_brushes.pop_back();
    }
}

// Bresenham's line in any direction, with both end points drawn. dy is kept negative so that one
// error term decides the x and the y step; a diagonal takes both in one round.
void RasterSurface::PenLine(int x0, int y0, int x1, int y1)
{
    const Pen& pen = m_pens.back();
    m_dotPhase = 0; // the dot pattern starts again with every line
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    // Bounds the work for very long lines: at most 100000 pixels are visited, on the raster or
    // not.
    for (int guard = 0; guard < 100000; ++guard) {
        // A dotted pen plots on even phases, so a line starts with a drawn pixel. Clipped pixels
        // advance the phase too, which keeps the pattern in place at the raster's edge.
        if (pen.style == PenStyle::Solid || (m_dotPhase++ % 2) == 0) {
            Plot(x0, y0, pen.colour);
        }
        if (x0 == x1 && y0 == y1) {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void RasterSurface::Polyline(const WindowPoint* points, int count)
{
    std::string line = "polyline";
    for (int i = 0; i < count; ++i) {
        line += " " + PointText(points[i]);
    }
    m_log.push_back(line);
    for (int i = 0; i + 1 < count; ++i) {
        PenLine(points[i].x, points[i].y, points[i + 1].x, points[i + 1].y);
    }
}

void RasterSurface::Polygon(const WindowPoint* points, int count)
{
    std::string line = "polygon";
    for (int i = 0; i < count; ++i) {
        line += " " + PointText(points[i]);
    }
    m_log.push_back(line);
    // Fewer than three points are logged but leave no pixels, not even an outline.
    if (count < 3) {
        return;
    }
    int top = points[0].y;
    int bottom = points[0].y;
    for (int i = 1; i < count; ++i) {
        top = std::min<int>(top, points[i].y);
        bottom = std::max<int>(bottom, points[i].y);
    }
    // Scanline fill at pixel centres with the brush, then the outline with the pen.
    for (int y = std::max(top, 0); y <= std::min(bottom, m_height - 1); ++y) {
        // Vertices have whole coordinates, so a scanline at y + 0.5 never passes through one.
        // Crossings therefore come in pairs, and horizontal edges are skipped, which keeps the
        // division below from a zero divisor.
        const double yc = y + 0.5;
        std::vector<double> xs;
        for (int i = 0; i < count; ++i) {
            const WindowPoint a = points[i];
            const WindowPoint b = points[(i + 1) % count];
            if ((a.y <= yc && b.y > yc) || (b.y <= yc && a.y > yc)) {
                xs.push_back(a.x + (yc - a.y) * (b.x - a.x) / static_cast<double>(b.y - a.y));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t i = 0; i + 1 < xs.size(); i += 2) {
            // Fills pixels whose centres lie between a pair of crossings: 2.2 and 5.7 fill x = 2
            // to 5.
            for (int x = static_cast<int>(std::ceil(xs[i] - 0.5)); x + 0.5 <= xs[i + 1]; ++x) {
                Plot(x, y, m_brushes.back());
            }
        }
    }
    // Drawn after the filling so that the pen covers the border pixels; the modulo closes the
    // shape back to its first point.
    for (int i = 0; i < count; ++i) {
        const WindowPoint a = points[i];
        const WindowPoint b = points[(i + 1) % count];
        PenLine(a.x, a.y, b.x, b.y);
    }
}

// Takes centre and radii from the first and last pixels inside the box: 95 to 106 gives centre 100
// and radius 5. Angles are in radians and grow anticlockwise on the screen, hence the minus before
// the sine.
void RasterSurface::EllipseCurve(const WindowBox& box, double fromAngle, double sweep)
{
    const double cx = (box.left + box.right - 1) / 2.0;
    const double cy = (box.top + box.bottom - 1) / 2.0;
    const double rx = (box.right - box.left - 1) / 2.0;
    const double ry = (box.bottom - box.top - 1) / 2.0;
    const Pen& pen = m_pens.back();
    m_dotPhase = 0;
    // Keeps samples less than a pixel apart, so the curve has no gaps: radii of 5 give 80 samples
    // for a full turn.
    const int steps = std::max(16, static_cast<int>(8 * (rx + ry) * sweep / (2 * kPi)));
    int lastX = 1 << 30;
    int lastY = 1 << 30;
    for (int i = 0; i <= steps; ++i) {
        const double angle = fromAngle + sweep * i / steps;
        const int x = static_cast<int>(std::lround(cx + rx * std::cos(angle)));
        const int y = static_cast<int>(std::lround(cy - ry * std::sin(angle)));
        // Neighbouring samples often round to the same pixel. Skipping repeats makes the dot
        // pattern count pixels, not samples.
        if (x == lastX && y == lastY) {
            continue;
        }
        lastX = x;
        lastY = y;
        if (pen.style == PenStyle::Solid || (m_dotPhase++ % 2) == 0) {
            Plot(x, y, pen.colour);
        }
    }
}

void RasterSurface::Ellipse(const WindowBox& box)
{
    m_log.push_back("ellipse " + BoxText(box));
    const double cx = (box.left + box.right - 1) / 2.0;
    const double cy = (box.top + box.bottom - 1) / 2.0;
    // Half a pixel more than the curve's radius, so the filling reaches the outer edges of the
    // border pixels and leaves no gap under the outline.
    const double rx = (box.right - box.left - 1) / 2.0 + 0.5;
    const double ry = (box.bottom - box.top - 1) / 2.0 + 0.5;
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, m_height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, m_width); ++x) {
            const double u = (x - cx) / rx;
            const double v = (y - cy) / ry;
            if (u * u + v * v <= 1.0) {
                Plot(x, y, m_brushes.back());
            }
        }
    }
    EllipseCurve(box, 0.0, 2 * kPi);
}

void RasterSurface::Arc(const WindowBox& box, WindowPoint start, WindowPoint end)
{
    m_log.push_back("arc " + BoxText(box) + " " + PointText(start) + " " + PointText(end));
    const double cx = (box.left + box.right - 1) / 2.0;
    const double cy = (box.top + box.bottom - 1) / 2.0;
    // Angles measured anticlockwise on the screen (y down).
    const double from = std::atan2(-(start.y - cy), start.x - cx);
    const double to = std::atan2(-(end.y - cy), end.x - cx);
    double sweep = to - from;
    // Brings the sweep into the range above 0 up to a full turn, so the arc always runs
    // anticlockwise. From the right to the top is a quarter turn; from the top to the right, -90
    // degrees becomes 270.
    while (sweep <= 0.0) {
        sweep += 2 * kPi;
    }
    if (start == end) {
        sweep = 2 * kPi;
    }
    EllipseCurve(box, from, sweep);
}

void RasterSurface::MoveTo(WindowPoint p)
{
    m_log.push_back("move " + PointText(p));
    m_current = p;
}

// Starts where the last MoveTo or LineTo ended and moves that point on, so successive calls join
// up.
void RasterSurface::LineTo(WindowPoint p)
{
    m_log.push_back("line " + PointText(p));
    PenLine(m_current.x, m_current.y, p.x, p.y);
    m_current = p;
}

// Uses the given colour and leaves the selected pen and brush out of it.
void RasterSurface::FillRect(const WindowBox& box, Colour c)
{
    m_log.push_back("fill " + BoxText(box) + " " + Hex(c));
    for (int y = std::max(box.top, 0); y < std::min(box.bottom, m_height); ++y) {
        for (int x = std::max(box.left, 0); x < std::min(box.right, m_width); ++x) {
            Plot(x, y, c);
        }
    }
}
