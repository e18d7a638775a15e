// Drawing the whole world, the idle-time step's redraw and the drawing of the
// commands that change the picture.
#include "view/world_drawing.h"

#include <cstddef>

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
#include "view/world_picture.h"

namespace {

// Blanking the surface removes every image. An image recorded where the
// mapping no longer shows it (after a zoom or a resize) can no longer stand,
// so it is forgotten: otherwise its glidon would never be drawn again.
void ForgetHiddenImage(CDrawnGlidon& drawn, const GlidonParams& params, const DrawSurface& surface)
{
    WindowBox box;
    BoundingBox(drawn, params, box);
    if (!InDrawingRange(box) || !surface.BoxVisible(box)) {
        drawn.m_isDrawn = 0;
    }
}

// How far ahead of the glidon being drawn the memory of the next ones is
// fetched: a glidon's body and the canvas under it are rarely in the cache
// after a cycle (other threads wrote them), and fetching them one by one
// would wait for each in turn.
constexpr int kFetchAhead = 8;

// Members drawn, or prepared for drawing, per piece of a parallel loop (and
// per piece of the records).
constexpr int kDrawGrain = 32;

void FetchState(const CAnimat& animat, const CDrawnGlidon& drawn, const DrawnVision& vision)
{
    const CGlidon& body = animat;
    Prefetch(&body.m_x);
    Prefetch(&body.m_energy);
    Prefetch(&animat.m_showVision);
    Prefetch(&drawn.m_drawnHeading);
    Prefetch(&drawn.m_shapeMemo[0]);
    Prefetch(&drawn.m_shapeMemo[0].box);
    Prefetch(&drawn.m_shapeMemo[1]);
    Prefetch(&drawn.m_shapeMemo[1].box);
    Prefetch(&drawn.m_colourMemo);
    Prefetch(&drawn.m_colourMemo.known);
    Prefetch(&vision.m_visionDrawn);
}

// One member's part of a drawing of the world.
void DrawMember(WorldPicture& picture, int index, DrawSurface& surface, std::int16_t clear)
{
    const GlidonParams& params = picture.DrawParams();
    CDrawnGlidon& drawn = picture.m_drawn[static_cast<std::size_t>(index)];
    DrawnVision& vision = picture.m_vision[static_cast<std::size_t>(index)];
    if (clear) {
        ForgetHiddenImage(drawn, params, surface);
        // Nor is a visual field left to erase; erasing it would paint its
        // white arcs across the bodies drawn before it.
        vision.m_visionDrawn = 0;
    }
    Redraw(*picture.Doc().m_animats[index], drawn, vision, params, picture.m_maxima, surface, clear);
}

} // namespace

void DrawAll(WorldPicture& picture, DrawSurface& surface, std::int16_t clear)
{
    CQuorvelDoc& doc = picture.Doc();
    if (clear) {
        surface.FillRect(WindowBox{0, 0, surface.DeviceWidth(), surface.DeviceHeight()}, kWhite);
    }
    picture.RecomputeMaxima();
    picture.KeepInStep();
    const bool shows = surface.DeviceWidth() > 0 && surface.DeviceHeight() > 0;
    ParallelLoop& workers = doc.WorkersFor(doc.m_count);
    ParallelLoop* pool = shows && workers.Threads() > 1 ? &workers : nullptr;
    DrawRecords* records = pool != nullptr ? surface.Records() : nullptr;
    if (records != nullptr) {
        // Each member's drawing touches nothing but its own records, so the
        // members are drawn on the world's threads into records, which the
        // surface then finishes into the picture that drawing them one by
        // one in member order gives.
        records->Begin((doc.m_count + kDrawGrain - 1) / kDrawGrain, pool->Threads(), surface);
        auto draw = [&picture, records, clear](int begin, int end, int) {
            DrawSurface& piece = records->Piece(begin / kDrawGrain);
            for (int i = begin; i < end; ++i) {
                DrawMember(picture, i, piece, clear);
            }
        };
        pool->ParallelFor(doc.m_count, kDrawGrain, draw);
        surface.FinishRecords(*pool);
    } else {
        // The members' colours and shapes are worked out on the world's
        // threads first (not for a surface that shows nothing); the drawing
        // itself then runs in member order.
        if (pool != nullptr) {
            auto prepare = [&picture, &doc](int begin, int end, int) {
                for (int i = begin; i < end; ++i) {
                    PrepareRedraw(*doc.m_animats[i], picture.m_drawn[static_cast<std::size_t>(i)],
                                  picture.DrawParams(), picture.m_maxima);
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
                const auto ahead = static_cast<std::size_t>(i + kFetchAhead);
                const CDrawnGlidon& next = picture.m_drawn[ahead];
                FetchState(*doc.m_animats[ahead], next, picture.m_vision[ahead]);
                if (around > 0) {
                    const WindowPoint p = next.m_drawnPoint;
                    surface.WillDraw(WindowBox{p.x - around, p.y - around, p.x + around + 1, p.y + around + 1});
                }
            }
            DrawMember(picture, i, surface, clear);
        }
    }
    if (doc.HumanOn()) {
        CDrawnGlidon& drawn = picture.HumanDrawn();
        if (clear) {
            ForgetHiddenImage(drawn, picture.DrawParams(), surface);
        }
        Redraw(*doc.m_human, drawn, picture.DrawParams(), picture.m_maxima, surface, clear);
    }
    surface.SetPixel(WindowPoint{doc.m_glidonParams.centreX, doc.m_glidonParams.centreY}, kBlue);
}

void Redraw(WorldPicture& picture, DrawSurface& surface, RedrawNeed need)
{
    if (need != RedrawNeed::kNone) {
        DrawAll(picture, surface, need == RedrawNeed::kCleared ? 1 : 0);
    }
}

bool AdvanceAndDraw(WorldPicture& picture, DrawSurface& surface)
{
    const StepResult step = picture.Doc().Advance();
    if (step.redrawDue) {
        DrawAll(picture, surface, 0);
    }
    return step.ran;
}

void SimulationHuman(WorldPicture& picture, DrawSurface& surface)
{
    CQuorvelDoc& doc = picture.Doc();
    if (doc.HumanOn()) {
        Erase(picture.HumanDrawn(), picture.DrawParams(), surface);
        doc.OnSimulationHuman();
        return;
    }
    doc.OnSimulationHuman();
    if (doc.HumanOn()) {
        Redraw(*doc.m_human, picture.HumanDrawn(), picture.DrawParams(), picture.m_maxima, surface, 0);
    }
}
