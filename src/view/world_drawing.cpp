// Drawing the whole world, the idle-time step's redraw and the drawing of the
// commands that change the picture.
#include "view/world_drawing.h"

#include "animat/animat.h"
#include "base/draw_limits.h"
#include "base/draw_records.h"
#include "base/parallel_loop.h"
#include "base/draw_surface.h"
#include "base/prefetch.h"
#include "glidon/human_glidon.h"
#include "view/animat_drawing.h"
#include "view/glidon_drawing.h"
#include "view/view_mapping.h"

namespace {

// Blanking the surface removes every image. An image recorded where the
// mapping no longer shows it (after a zoom or a resize) can no longer stand,
// so it is forgotten: otherwise its glidon would never be drawn again.
void ForgetHiddenImage(CDrawnGlidon& glidon, const DrawSurface& surface)
{
    WindowBox box;
    BoundingBox(glidon, box);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        glidon.m_isDrawn = 0;
    }
}

// How far ahead of the glidon being drawn the memory of the next ones is
// fetched: a glidon's state and the canvas under it are rarely in the cache
// after a cycle (other threads wrote them), and fetching them one by one
// would wait for each in turn.
constexpr int kFetchAhead = 8;

// Members drawn, or prepared for drawing, per piece of a parallel loop (and
// per piece of the records).
constexpr int kDrawGrain = 32;

void FetchState(const CAnimat& animat)
{
    const CDrawnGlidon& drawn = animat;
    const CGlidon& body = animat;
    Prefetch(&body.m_x);
    Prefetch(&body.m_energy);
    Prefetch(&drawn.m_drawnHeading);
    Prefetch(&drawn.m_pDrawParams);
    Prefetch(&animat.m_visionDrawn);
    Prefetch(&drawn.m_shapeMemo[0]);
    Prefetch(&drawn.m_shapeMemo[0].box);
    Prefetch(&drawn.m_shapeMemo[1]);
    Prefetch(&drawn.m_shapeMemo[1].box);
    Prefetch(&drawn.m_colourMemo);
    Prefetch(&drawn.m_colourMemo.known);
}

// One member's part of a drawing of the world.
void DrawMember(CAnimat& animat, DrawSurface& surface, std::int16_t clear)
{
    if (clear) {
        ForgetHiddenImage(animat, surface);
        // Nor is a visual field left to erase; erasing it would paint its
        // white arcs across the bodies drawn before it.
        animat.m_visionDrawn = 0;
    }
    Redraw(animat, surface, clear);
}

} // namespace

void DrawAll(CQuorvelDoc& doc, DrawSurface& surface, std::int16_t clear)
{
    if (clear) {
        surface.FillRect(WindowBox{0, 0, surface.DeviceWidth(), surface.DeviceHeight()}, kWhite);
    }
    doc.RecomputeMaxima();
    const bool shows = surface.DeviceWidth() > 0 && surface.DeviceHeight() > 0;
    ParallelLoop& workers = doc.WorkersFor(doc.m_count);
    ParallelLoop* pool = shows && workers.Threads() > 1 ? &workers : nullptr;
    DrawRecords* records = pool != nullptr ? surface.Records() : nullptr;
    if (records != nullptr) {
        // Each member's drawing touches nothing but the member itself, so
        // the members are drawn on the world's threads into records, which
        // the surface then finishes into the picture that drawing them one
        // by one in member order gives.
        records->Begin((doc.m_count + kDrawGrain - 1) / kDrawGrain, pool->Threads(), surface);
        auto draw = [&doc, records, clear](int begin, int end, int) {
            DrawSurface& piece = records->Piece(begin / kDrawGrain);
            for (int i = begin; i < end; ++i) {
                DrawMember(*doc.m_animats[i], piece, clear);
            }
        };
        pool->ParallelFor(doc.m_count, kDrawGrain, draw);
        surface.FinishRecords(*pool);
    } else {
        // The members' colours and shapes are worked out on the world's
        // threads first (not for a surface that shows nothing); the drawing
        // itself then runs in member order.
        if (pool != nullptr) {
            auto prepare = [&doc](int begin, int end, int) {
                for (int i = begin; i < end; ++i) {
                    PrepareRedraw(*doc.m_animats[i]);
                }
            };
            pool->ParallelFor(doc.m_count, kDrawGrain, prepare);
        }
        const GlidonParams& params = doc.m_glidonParams;
        const double reach = params.radius * params.scale + 2.0;
        const std::int32_t around = reach > 0.0 && reach < kStampSpan ? static_cast<std::int32_t>(reach) : 0;
        for (int i = 0; i < doc.m_count; ++i) {
            if (i + 2 * kFetchAhead < doc.m_count) {
                Prefetch(doc.m_animats[i + 2 * kFetchAhead].get());
            }
            if (i + kFetchAhead < doc.m_count) {
                const CAnimat& next = *doc.m_animats[i + kFetchAhead];
                FetchState(next);
                if (around > 0) {
                    const WindowPoint p = next.m_drawnPoint;
                    surface.WillDraw(WindowBox{p.x - around, p.y - around, p.x + around + 1, p.y + around + 1});
                }
            }
            DrawMember(*doc.m_animats[i], surface, clear);
        }
    }
    if (doc.HumanOn()) {
        if (clear) {
            ForgetHiddenImage(*doc.m_human, surface);
        }
        Redraw(*doc.m_human, surface, clear);
    }
    surface.SetPixel(WindowPoint{doc.m_glidonParams.centreX, doc.m_glidonParams.centreY}, kBlue);
}

void Redraw(CQuorvelDoc& doc, DrawSurface& surface, RedrawNeed need)
{
    if (need != RedrawNeed::kNone) {
        DrawAll(doc, surface, need == RedrawNeed::kCleared ? 1 : 0);
    }
}

bool AdvanceAndDraw(CQuorvelDoc& doc, DrawSurface& surface)
{
    const StepResult step = doc.Advance();
    if (step.redrawDue) {
        DrawAll(doc, surface, 0);
    }
    return step.ran;
}

void SimulationHuman(CQuorvelDoc& doc, DrawSurface& surface)
{
    if (doc.HumanOn()) {
        Erase(*doc.m_human, surface);
        doc.OnSimulationHuman();
        return;
    }
    doc.OnSimulationHuman();
    if (doc.HumanOn()) {
        Redraw(*doc.m_human, surface, 0);
    }
}
