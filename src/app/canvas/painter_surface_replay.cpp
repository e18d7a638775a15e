// Finishing the drawing made on several threads (planned_records.h).
//
// Every pixel of the canvas ends as the last call that sets it leaves it,
// and a stamp, a pixel or a shape of the painter's sets its pixels alike
// whatever lies under them (every colour is opaque). So each thread writes
// the stamps of its own bands of rows, in drawing order, leaving out the
// calls left to the painter. Then, on this thread, the painter makes those
// calls in order, and after each one the stamps that come later in the
// drawing are written once more within the call's box: every pixel there
// ends as the last call before or after it leaves it, as if all had been
// made one by one.
#include <algorithm>

#include "base/parallel_loop.h"
#include "base/prefetch.h"
#include "canvas/painter_surface.h"

namespace {

// Beyond this many calls for the painter, making the calls one by one is
// faster than writing stamps again after each.
constexpr std::size_t kMaxPainterCalls = 512;

// The canvas's rows under a stamp a few ahead are fetched for writing, both
// ends of each within the band, while the stamps before it are written:
// after a cycle the canvas has mostly left this processor's caches.
constexpr std::size_t kFetchAhead = 8;

void Fetch(const ShapeStamps::Target& target, const PlannedStamp& s, const QRect& band)
{
    const int from = std::max(s.top, band.top());
    const int to = std::min(s.bottom, band.bottom());
    for (int y = from; y <= to; ++y) {
        const std::uint8_t* row = target.bits + y * target.bytesPerLine;
        PrefetchForWrite(row + 4 * s.left);
        PrefetchForWrite(row + 4 * s.right);
    }
}

void WritePixel(const ShapeStamps::Target& target, int x, int y, QRgb colour)
{
    reinterpret_cast<QRgb*>(target.bits + y * target.bytesPerLine)[x] = colour;
}

// Writes a planned stamp or pixel, only within clip.
void WriteWithin(const ShapeStamps& stamps, const ShapeStamps::Target& target, const PlannedStamp& s,
                 const QRect& clip)
{
    if (s.right < clip.left() || s.left > clip.right() || s.bottom < clip.top() || s.top > clip.bottom()) {
        return;
    }
    if (s.placed.slot == PlannedStamp::kPixel) {
        WritePixel(target, s.left, s.top, s.pen);
    } else if (s.left >= clip.left() && s.right <= clip.right() && s.top >= clip.top() && s.bottom <= clip.bottom()) {
        stamps.Write(target, s.placed, s.pen, s.brush);
    } else {
        stamps.WriteWithin(target, s.placed, s.pen, s.brush, clip);
    }
}

} // namespace

DrawRecords* PainterSurface::Records()
{
    if (m_cache == nullptr) {
        return nullptr;
    }
    Open();
    PlanStart start;
    start.stamps = Direct() ? m_stamps : nullptr;
    start.target = m_target;
    start.width = m_width;
    start.height = m_height;
    start.state = m_state;
    start.current = m_current;
    m_cache->records.SetStart(start);
    return &m_cache->records;
}

bool PainterSurface::PlansStand() const
{
    const PlannedRecords& records = m_cache->records;
    const PlanStart& start = records.Start();
    if (start.stamps == nullptr || start.stamps != m_stamps || !(start.state == m_state) || start.current != m_current
        || start.target.bits != m_target.bits) {
        return false;
    }
    // Every piece was planned from the state the drawing began in; that
    // holds for each one if each piece but the last leaves that state as it
    // found it, and no line after the first piece starts where an earlier
    // piece left off.
    std::size_t painterCalls = 0;
    const int pieces = records.Pieces();
    for (int p = 0; p < pieces; ++p) {
        const PlannedPiece& piece = records.Plan(p);
        if ((p < pieces - 1 && !(piece.end == start.state)) || (p > 0 && piece.lineBeforeMove)
            || piece.received != records.Calls().Calls(p)) {
            return false;
        }
        painterCalls += piece.calls.size();
    }
    return painterCalls <= kMaxPainterCalls;
}

void PainterSurface::FinishRecords(ParallelLoop& loop)
{
    if (m_cache == nullptr) {
        return;
    }
    const PlannedRecords& records = m_cache->records;
    const int pieces = records.Pieces();
    if (pieces == 0) {
        return;
    }
    if (!PlansStand()) {
        records.Calls().ReplayOn(*this);
        return;
    }
    bool opens = false;
    QPoint current = m_current;
    std::uint64_t stamped = 0;
    for (int p = 0; p < pieces; ++p) {
        const PlannedPiece& piece = records.Plan(p);
        opens = opens || piece.opens;
        if (piece.moved) {
            current = piece.current;
        }
        stamped += piece.stamped;
    }
    if (opens) {
        Painter();
        m_stamps->PlaceFor(m_target.bytesPerLine);
        WriteBands(loop);
        MakePainterCalls();
        m_stamps->Count(stamped, 0);
    }
    // The surface is left as making the calls one by one would leave it.
    m_state = records.Plan(pieces - 1).end;
    m_current = current;
}

// The stamps, each band of rows on one thread.
void PainterSurface::WriteBands(ParallelLoop& loop)
{
    const PlannedRecords& records = m_cache->records;
    const PlanStart& start = records.Start();
    const int pieces = records.Pieces();
    auto write = [&](int begin, int end, int) {
        for (int b = begin; b < end; ++b) {
            const QRect band = start.Band(b);
            for (int p = 0; p < pieces; ++p) {
                const std::vector<PlannedStamp>& stamps = records.Plan(p).bands[static_cast<std::size_t>(b)];
                for (std::size_t i = 0; i < stamps.size(); ++i) {
                    if (i + kFetchAhead < stamps.size()) {
                        Fetch(m_target, stamps[i + kFetchAhead], band);
                    }
                    WriteWithin(*m_stamps, m_target, stamps[i], band);
                }
            }
        }
    };
    loop.ParallelFor(start.bands, 1, write);
}

// The painter's calls in order, each followed by the later stamps over it.
void PainterSurface::MakePainterCalls()
{
    const PlannedRecords& records = m_cache->records;
    const PlanStart& start = records.Start();
    const int pieces = records.Pieces();
    for (int p = 0; p < pieces; ++p) {
        for (const PlannedCall& call : records.Plan(p).calls) {
            m_state.pen = call.pen;
            m_state.brush = call.brush;
            m_current = call.current;
            records.Calls().MakeCall(p, call.call, *this);
            if (call.box.isEmpty()) {
                continue;
            }
            const int lastBand = start.BandOf(call.box.bottom());
            for (int b = start.BandOf(call.box.top()); b <= lastBand; ++b) {
                const QRect clip = call.box & start.Band(b);
                for (int q = p; q < pieces; ++q) {
                    const std::vector<PlannedStamp>& stamps = records.Plan(q).bands[static_cast<std::size_t>(b)];
                    auto from = stamps.begin();
                    if (q == p) {
                        from = std::partition_point(stamps.begin(), stamps.end(),
                                                    [&call](const PlannedStamp& s) { return s.seq < call.before; });
                    }
                    for (auto s = from; s != stamps.end(); ++s) {
                        WriteWithin(*m_stamps, m_target, *s, clip);
                    }
                }
            }
        }
    }
}
