/*
 * Readies one planner, one plan and one recorder for each piece, and splits the image's rows into
 * bands; SetStart must come before Begin, which plans from it.
 */
#include "canvas/planned_records.h"

#include <algorithm>

namespace {

// Bands of rows are at least this high, so that few shapes cross them.
constexpr int kMinBandRows = 16;

} // namespace

void PlannedRecords::Begin(int pieces, int threads, const DrawSurface& real)
{
    m_calls.Begin(pieces, threads, real);
    const int height = std::max(m_start.target.height, 1);
    // With 600 rows and 4 threads, 37 bands would fit, the limit is 8, and each gets 75 rows.
    m_start.bands = std::clamp(height / kMinBandRows, 1, std::max(2 * threads, 1));
    m_start.bandRows = (height + m_start.bands - 1) / m_start.bands;
    const auto wanted = static_cast<std::size_t>(std::max(pieces, 0));
    if (m_planners.size() < wanted) {
        m_planners.resize(wanted);
        m_plans.resize(wanted);
    }
    for (int i = 0; i < pieces; ++i) {
        m_planners[static_cast<std::size_t>(i)].Begin(m_start, m_calls.Piece(i), m_plans[static_cast<std::size_t>(i)]);
    }
}

DrawSurface& PlannedRecords::Piece(int i) { return m_planners[static_cast<std::size_t>(i)]; }
