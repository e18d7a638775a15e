/*
 * Records the drawing calls of several pieces of a picture and makes them later on another
 * surface. Begin readies one Recorder per piece, a DrawSurface that stores calls in its own list
 * and passes questions about visibility and size on to the real surface. ReplayOn makes the calls
 * piece by piece, so the picture follows the order of the pieces, whichever was recorded first.
 * Calls and MakeCall let a caller step through a piece itself.
 */
#include "base/call_records.h"

#include <algorithm>
#include <new>

#include "base/draw_limits.h"

namespace {

// Up to this many points of a polyline or polygon are kept, as many as the
// drawing surfaces draw.
constexpr int kMaxPoints = kMaxShapePoints;

enum class Op : std::uint8_t {
    SetPixel,
    SelectPen,
    RestorePen,
    SelectBrush,
    RestoreBrush,
    Polyline,
    Polygon,
    Ellipse,
    Arc,
    MoveTo,
    LineTo,
    FillRect,
};

// One record of fixed size serves every kind of call, and op tells which fields count. The points
// are copied into it, so the caller's array need not outlive the recording.
struct Call {
    Op op;
    // Eight bits are enough only while kMaxPoints is at most 255; a larger limit would cut the
    // count short.
    std::uint8_t count;
    PenStyle style;
    Colour colour;
    // The shape's box: that of Ellipse, Arc and FillRect, around the points
    // of Polyline and Polygon; empty for the rest.
    WindowBox box;
    WindowPoint points[kMaxPoints];
};

// How many calls ahead of the one being made the surface is told where
// the next shapes go.
constexpr std::size_t kHintAhead = 12;

} // namespace

class CallRecords::Recorder : public DrawSurface {
public:
    // Not owned, and null until Begin sets it; the visibility and size queries go straight through
    // it, so it must live as long as recording goes on.
    const DrawSurface* real = nullptr;
    std::vector<Call> calls;

    void SetPixel(WindowPoint p, Colour c) override
    {
        Call& call = Add(Op::SetPixel);
        call.points[0] = p;
        call.colour = c;
    }
    bool PointVisible(WindowPoint p) const override { return real->PointVisible(p); }
    bool BoxVisible(const WindowBox& box) const override { return real->BoxVisible(box); }
    void SelectPen(PenStyle style, Colour c) override
    {
        Call& call = Add(Op::SelectPen);
        call.style = style;
        call.colour = c;
    }
    void RestorePen() override { Add(Op::RestorePen); }
    void SelectBrush(Colour c) override { Add(Op::SelectBrush).colour = c; }
    void RestoreBrush() override { Add(Op::RestoreBrush); }
    void Polyline(const WindowPoint* points, int count) override { AddPoints(Op::Polyline, points, count); }
    void Polygon(const WindowPoint* points, int count) override { AddPoints(Op::Polygon, points, count); }
    void Ellipse(const WindowBox& box) override { Add(Op::Ellipse).box = box; }
    void Arc(const WindowBox& box, WindowPoint start, WindowPoint end) override
    {
        Call& call = Add(Op::Arc);
        call.box = box;
        call.points[0] = start;
        call.points[1] = end;
    }
    void MoveTo(WindowPoint p) override { Add(Op::MoveTo).points[0] = p; }
    void LineTo(WindowPoint p) override { Add(Op::LineTo).points[0] = p; }
    void FillRect(const WindowBox& box, Colour c) override
    {
        Call& call = Add(Op::FillRect);
        call.box = box;
        call.colour = c;
    }
    int DeviceWidth() const override { return real->DeviceWidth(); }
    int DeviceHeight() const override { return real->DeviceHeight(); }

private:
    // Out of memory, a call is left out rather than the thread ended: the
    // picture may then miss a shape until the next full drawing.
    Call& Add(Op op)
    {
        // The reference returned is good only until the next Add, because a growing vector may
        // move its calls.
        try {
            calls.push_back(Call{op, 0, PenStyle::Solid, 0, WindowBox{}, {}});
        } catch (const std::bad_alloc&) {
            return m_spare; // filled in and never made
        }
        return calls.back();
    }

    void AddPoints(Op op, const WindowPoint* points, int count)
    {
        Call& call = Add(op);
        // A negative count becomes 0 and points beyond kMaxPoints are dropped. With no points the
        // call is still recorded, with count 0 and an empty box.
        const int n = std::clamp(count, 0, kMaxPoints);
        call.count = static_cast<std::uint8_t>(n);
        if (n == 0) {
            return;
        }
        // Right and bottom lie one past the last point, so a single point has a box of 1 x 1.
        // Points (2, 3) and (5, 7) give left 2, top 3, right 6 and bottom 8.
        WindowBox box{points[0].x, points[0].y, points[0].x + 1, points[0].y + 1};
        for (int i = 0; i < n; ++i) {
            call.points[i] = points[i];
            box.left = std::min<std::int32_t>(box.left, points[i].x);
            box.top = std::min<std::int32_t>(box.top, points[i].y);
            box.right = std::max<std::int32_t>(box.right, points[i].x + 1);
            box.bottom = std::max<std::int32_t>(box.bottom, points[i].y + 1);
        }
        call.box = box;
    }

    // Takes the fields of calls that found no memory. It is not in the list, so it is never
    // replayed.
    Call m_spare{};
};

CallRecords::CallRecords() = default;
CallRecords::~CallRecords() = default;

void CallRecords::Begin(int pieces, int threads, const DrawSurface& real)
{
    (void)threads;
    const auto wanted = static_cast<std::size_t>(pieces < 0 ? 0 : pieces);
    // Recorders are added but never removed, and clear() keeps their memory, so later drawings
    // seldom allocate. After 8 pieces and then 4, the other four stay in place and m_used keeps
    // them out of the replay.
    while (m_pieces.size() < wanted) {
        m_pieces.push_back(std::make_unique<Recorder>());
    }
    for (std::size_t i = 0; i < wanted; ++i) {
        m_pieces[i]->real = &real;
        m_pieces[i]->calls.clear();
    }
    m_used = static_cast<int>(wanted);
}

// The index is not checked: it must be at least 0 and below the number of pieces given to Begin.
DrawSurface& CallRecords::Piece(int i) { return *m_pieces[static_cast<std::size_t>(i)]; }

namespace {

void Make(const Call& call, DrawSurface& surface)
{
    // Every Op needs its case here, or its calls would be recorded and then silently dropped on
    // replay.
    switch (call.op) {
    case Op::SetPixel:
        surface.SetPixel(call.points[0], call.colour);
        break;
    case Op::SelectPen:
        surface.SelectPen(call.style, call.colour);
        break;
    case Op::RestorePen:
        surface.RestorePen();
        break;
    case Op::SelectBrush:
        surface.SelectBrush(call.colour);
        break;
    case Op::RestoreBrush:
        surface.RestoreBrush();
        break;
    case Op::Polyline:
        surface.Polyline(call.points, call.count);
        break;
    case Op::Polygon:
        surface.Polygon(call.points, call.count);
        break;
    case Op::Ellipse:
        surface.Ellipse(call.box);
        break;
    case Op::Arc:
        surface.Arc(call.box, call.points[0], call.points[1]);
        break;
    case Op::MoveTo:
        surface.MoveTo(call.points[0]);
        break;
    case Op::LineTo:
        surface.LineTo(call.points[0]);
        break;
    case Op::FillRect:
        surface.FillRect(call.box, call.colour);
        break;
    }
}

bool IsSmallShape(const Call& call)
{
    // The edges are widened to 64 bits before subtracting, since the difference of two far-apart
    // 32-bit values could overflow. A box exactly kStampSpan wide or high still counts as small.
    return (call.op == Op::Polygon || call.op == Op::Polyline || call.op == Op::Ellipse || call.op == Op::Arc)
        && static_cast<std::int64_t>(call.box.right) - call.box.left <= kStampSpan
        && static_cast<std::int64_t>(call.box.bottom) - call.box.top <= kStampSpan;
}

} // namespace

void CallRecords::ReplayOn(DrawSurface& surface) const
{
    for (int p = 0; p < m_used; ++p) {
        const std::vector<Call>& calls = m_pieces[static_cast<std::size_t>(p)]->calls;
        for (std::size_t i = 0; i < calls.size(); ++i) {
            // In a piece of 20 calls, call 0 announces call 12 and call 7 announces call 19. The
            // first 12 calls of a piece are never announced, as the look ahead does not cross from
            // one piece to the next.
            if (i + kHintAhead < calls.size() && IsSmallShape(calls[i + kHintAhead])) {
                surface.WillDraw(calls[i + kHintAhead].box);
            }
            Make(calls[i], surface);
        }
    }
}

std::size_t CallRecords::Calls(int piece) const { return m_pieces[static_cast<std::size_t>(piece)]->calls.size(); }

// Shapes are drawn with the pen and brush selected by earlier calls, so a caller has to make the
// calls of a piece in their order. Neither index is checked.
void CallRecords::MakeCall(int piece, std::size_t call, DrawSurface& surface) const
{
    Make(m_pieces[static_cast<std::size_t>(piece)]->calls[call], surface);
}
