/*
 * Turns drawing calls into a flat list of integers for the page to replay. A shape first passes
 * through UsePen or UsePenAndBrush, which list the tools only where they differ from those last
 * listed, then appends its opcode and operands. Selecting and restoring therefore change only the
 * state held here until a shape is drawn. Clear starts a list that can be replayed without the one
 * before it.
 */
#include "web/command_surface.h"

#include <algorithm>

namespace {

// Stacks deeper than this are counted but not kept, as a painter keeps them:
// restoring past the kept ones leaves the present pen.
constexpr std::size_t kDepth = 8;

} // namespace

void CommandSurface::Resize(int width, int height)
{
    // A negative size becomes 0, at which no point or box is visible. The list is left as it was.
    m_width = std::max(width, 0);
    m_height = std::max(height, 0);
}

void CommandSurface::Clear()
{
    m_commands.clear();
    m_listedKnown = false;
    m_listedBrushKnown = false;
}

void CommandSurface::SetPixel(WindowPoint p, Colour c)
{
    if (!PointVisible(p)) {
        return;
    }
    // Apart from pixels, shapes are listed unchecked; callers can ask BoxVisible first.
    m_commands.insert(m_commands.end(), {kPixel, p.x, p.y, static_cast<std::int32_t>(c)});
}

bool CommandSurface::PointVisible(WindowPoint p) const
{
    return p.x >= 0 && p.y >= 0 && p.x < m_width && p.y < m_height;
}

bool CommandSurface::BoxVisible(const WindowBox& box) const
{
    // Right and bottom are exclusive, so a box whose right is 0 lies wholly outside, and an empty
    // box never shows.
    return box.left < box.right && box.top < box.bottom && box.left < m_width && box.top < m_height
        && box.right > 0 && box.bottom > 0;
}

void CommandSurface::SelectPen(PenStyle style, Colour c)
{
    m_pens.push_back(m_pen);
    m_pen = Pen{style, c};
}

void CommandSurface::RestorePen()
{
    if (m_pens.empty()) {
        return;
    }
    // After nine selects the first restore finds nine entries and leaves the ninth pen in place;
    // the second finds eight and brings back the seventh pen.
    if (m_pens.size() <= kDepth) {
        m_pen = m_pens.back();
    }
    m_pens.pop_back();
}

void CommandSurface::SelectBrush(Colour c)
{
    m_brushes.push_back(m_brush);
    m_brush = c;
}

void CommandSurface::RestoreBrush()
{
    if (m_brushes.empty()) {
        return;
    }
    if (m_brushes.size() <= kDepth) {
        m_brush = m_brushes.back();
    }
    m_brushes.pop_back();
}

void CommandSurface::UsePen()
{
    // Compared with the last pen listed, not the last selected, so a select and restore with no
    // shape between adds nothing.
    if (!m_listedKnown || !(m_listedPen == m_pen)) {
        m_commands.insert(m_commands.end(), {kPen, m_pen.style == PenStyle::Dotted ? 1 : 0,
                                             static_cast<std::int32_t>(m_pen.colour)});
        m_listedPen = m_pen;
        m_listedKnown = true;
    }
}

void CommandSurface::UsePenAndBrush()
{
    UsePen();
    if (!m_listedBrushKnown || m_listedBrush != m_brush) {
        m_commands.insert(m_commands.end(), {kBrush, static_cast<std::int32_t>(m_brush)});
        m_listedBrush = m_brush;
        m_listedBrushKnown = true;
    }
}

void CommandSurface::Points(Op op, const WindowPoint* points, int count)
{
    if (count <= 0) {
        return;
    }
    m_commands.push_back(op);
    m_commands.push_back(count);
    for (int i = 0; i < count; ++i) {
        m_commands.push_back(points[i].x);
        m_commands.push_back(points[i].y);
    }
}

void CommandSurface::Polyline(const WindowPoint* points, int count)
{
    UsePen();
    Points(kPolyline, points, count);
}

void CommandSurface::Polygon(const WindowPoint* points, int count)
{
    UsePenAndBrush();
    Points(kPolygon, points, count);
}

void CommandSurface::Ellipse(const WindowBox& box)
{
    UsePenAndBrush();
    m_commands.insert(m_commands.end(), {kEllipse, box.left, box.top, box.right, box.bottom});
}

void CommandSurface::Arc(const WindowBox& box, WindowPoint start, WindowPoint end)
{
    UsePen();
    m_commands.insert(m_commands.end(), {kArc, box.left, box.top, box.right, box.bottom, start.x, start.y, end.x, end.y});
}

void CommandSurface::MoveTo(WindowPoint p) { m_current = p; }

void CommandSurface::LineTo(WindowPoint p)
{
    UsePen();
    m_commands.insert(m_commands.end(), {kLine, m_current.x, m_current.y, p.x, p.y});
    // The end becomes the next start, so successive LineTo calls join up.
    m_current = p;
}

void CommandSurface::FillRect(const WindowBox& box, Colour c)
{
    m_commands.insert(m_commands.end(), {kFillRect, box.left, box.top, box.right, box.bottom, static_cast<std::int32_t>(c)});
}
