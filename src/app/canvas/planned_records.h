#pragma once
#include <memory>
#include <vector>

#include "base/call_records.h"
#include "base/draw_records.h"
#include "canvas/piece_planner.h"
#include "canvas/replay_plan.h"

// The canvas's drawing made on several threads: every piece's calls are
// recorded, and planned as they come (piece_planner.h) from the state the
// canvas's surface set before the drawing began. The surface then finishes
// the drawing from the plans, or from the recorded calls one by one where
// the plans cannot stand. Memory is kept from one drawing to the next.
class PlannedRecords final : public DrawRecords {
public:
    // What the next drawing is planned from; without stamps the pieces are
    // only recorded.
    void SetStart(const PlanStart& start) { m_start = start; }
    const PlanStart& Start() const { return m_start; }

    // Splits the target's rows into bands, about two for each thread.
    void Begin(int pieces, int threads, const DrawSurface& real) override;
    DrawSurface& Piece(int i) override;

    int Pieces() const { return m_calls.Pieces(); }
    const CallRecords& Calls() const { return m_calls; }
    const PlannedPiece& Plan(int piece) const { return m_plans[static_cast<std::size_t>(piece)]; }

private:
    PlanStart m_start;
    CallRecords m_calls;
    std::vector<PiecePlanner> m_planners;
    std::vector<PlannedPiece> m_plans;
};
