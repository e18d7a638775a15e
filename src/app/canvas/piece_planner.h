#pragma once
#include "base/draw_surface.h"
#include "canvas/pen_state.h"
#include "canvas/replay_plan.h"
#include "canvas/shape_stamps.h"

// Takes the calls of one piece of the canvas's drawing: each is recorded
// as it comes, and noted with what it would do on the canvas, as the
// drawing surface on the image would do it. A shape with a stamp in place
// goes to the piece's stamps, a pixel too, and any other call that draws
// goes to the piece's calls with everything the painter needs to make it
// later. The planner starts from the state the surface was in when the
// drawing began and only reads the stamps, so pieces are planned on
// several threads at once.
class PiecePlanner final : public DrawSurface {
public:
    // Readies the planner for a drawing: calls go to recorder, and are
    // planned into out from start (unless start has no stamps).
    void Begin(const PlanStart& start, DrawSurface& recorder, PlannedPiece& out);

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
    int DeviceWidth() const override;
    int DeviceHeight() const override;

private:
    bool Planning() const { return m_start->stamps != nullptr; }
    void Shape(ShapeStamps::Kind kind, const QPoint* points, int count, const QRect& rect);
    void AddStamp(PlannedStamp stamp);
    // The call being received is left to the painter; it may set pixels in
    // reach, or a little beyond.
    void LeaveToPainter(const QRect& reach);

    const PlanStart* m_start = nullptr;
    DrawSurface* m_recorder = nullptr;
    PlannedPiece* m_out = nullptr;
};
