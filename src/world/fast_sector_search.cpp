// The sector search of the sweep: each member's unset sectors searched for
// anyone in them. Reads the grid and the engine's copies of places, headings
// and senses; writes the member's own sense flags and whom each sector found
// (lastSeen), so one member's search touches nothing another's reads, and
// the members search on any thread.
//
// A search stops at the first member found in a sector, which is all the
// flag needs. First whoever the sector found last cycle is asked, then the
// grid cells the sector's box covers, rows nearest the observer first. The
// cull by range and cross products (two at a time with SSE2, by the same
// operations) is widened by a margin, so it keeps every member the reference
// test would see; those it keeps are asked by the sight test, which is the
// reference's or falls back on it (fast_sight.cpp).
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "animat/animat.h"
#include "world/fast_state.h"

// Searches member p's unset sectors for anyone in them: first whoever
// each sector found last cycle, then each sector still open over the grid
// cells its box covers, rows nearest the observer first, until it finds
// someone or runs out of cells.
void FastCycle::Impl::SearchSectors(int p)
{
    const auto i = static_cast<std::size_t>(p);
    std::int16_t* flags = member[static_cast<std::size_t>(i)]->m_inputFlags;
    const Senses& s = senses[i];
    const double sh = SH[i];
    const double ch = CH[i];
    double reach2[3] = {-1.0, -1.0, -1.0};
    const double ranges[3] = {s.peripheralRange, s.centreRange, s.peripheralRange};
    unsigned open = 0;
    for (int f = 0; f < 3; ++f) {
        if (flags[f] == 0 && ranges[f] > 0.0) {
            open |= 1u << f;
            reach2[f] = ranges[f] * ranges[f] * kWiden;
        }
    }
    if (open == 0) {
        return;
    }
    const int count = static_cast<int>(member.size());
    const double x = X[i];
    const double y = Y[i];
    const double vr = visualRange;
    // Asks candidate q, at (dX, dY), whether it lies in the open sectors.
    auto ask = [&](int q, double dX, double dY) {
        if (anyChanged && !SightCounts(p, q)) {
            return;
        }
        const double d2 = dY * dY + dX * dX;
        const unsigned before = open;
        double distance = -1.0;
        double forward = 0.0;
        double rightward = 0.0;
        double margin = 0.0;
        for (int f = 0; f < 3; ++f) {
            if (((open >> f) & 1u) == 0 || d2 > reach2[f]) {
                continue;
            }
            if (distance < 0.0) {
                distance = std::sqrt(d2);
                if (distance > vr) {
                    return;
                }
                forward = dX * sh + dY * ch;
                rightward = dX * ch - dY * sh;
                margin = this->margin * (std::fabs(dX) + std::fabs(dY));
            }
            if (!(distance < ranges[f])) {
                continue;
            }
            const Side side = distance < kNearest ? Side::Unsure : SectorSide(s.sectors[f], forward, rightward, margin);
            if (side == Side::Inside) {
                flags[f] = 1;
                open &= ~(1u << f);
            } else if (side == Side::Unsure) {
                ExactSee(p, q, distance, flags);
                for (int g = 0; g < 3; ++g) {
                    if (flags[g] != 0) {
                        open &= ~(1u << g);
                    }
                }
                break;
            }
        }
        for (int f = 0; f < 3; ++f) {
            if (((before & ~open) >> f) & 1u) {
                lastSeen[3 * i + static_cast<std::size_t>(f)] = q;
            }
        }
    };
    for (int f = 0; f < 3; ++f) {
        const int q = lastSeen[3 * i + static_cast<std::size_t>(f)];
        if (((open >> f) & 1u) != 0 && q >= 0 && q < count && q != p) {
            ask(q, X[static_cast<std::size_t>(q)] - x, Y[static_cast<std::size_t>(q)] - y);
        }
    }
    const int* start = cellStart.data();
    const double* gx = cellX.data();
    const double* gy = cellY.data();
    const double m = this->margin;
    for (int f = 0; f < 3 && open != 0; ++f) {
        if (((open >> f) & 1u) == 0) {
            continue;
        }
        const Box box = SectorBox(s.sectors[f], ranges[f], sh, ch);
        // The box in the world, widened by more than the rounding of the sums.
        const double wideX = (std::fabs(x) + std::fabs(box.left) + std::fabs(box.right)) * 1.0e-15;
        const double wideY = (std::fabs(y) + std::fabs(box.bottom) + std::fabs(box.top)) * 1.0e-15;
        const int column0 = CellColumn(x + box.left - wideX);
        const int column1 = CellColumn(x + box.right + wideX);
        const int row0 = CellRow(y + box.bottom - wideY);
        const int row1 = CellRow(y + box.top + wideY);
        const int home = std::min(std::max(CellRow(y), row0), row1);
        const SectorEdges& e = s.sectors[f];
        const double r2 = reach2[f];
        const double range = ranges[f];
        // Rows from the observer's outwards: the nearest first.
        for (int step = 0; ((open >> f) & 1u) != 0; ++step) {
            const int row = (step & 1) != 0 ? home - (step + 1) / 2 : home + step / 2;
            if (row < row0 || row > row1) {
                if (home - (step + 1) / 2 < row0 && home + (step + 1) / 2 > row1) {
                    break;
                }
                continue;
            }
            const int from = start[row * gridW + column0];
            const int to = start[row * gridW + column1 + 1];
            // Whether the member in slot t might lie in the sector: not
            // certainly outside by the cross products, nor beyond the range.
            auto maybe = [&](int t) {
                const double dX = gx[t] - x;
                const double dY = gy[t] - y;
                const double d2 = dY * dY + dX * dX;
                const double forward = dX * sh + dY * ch;
                const double rightward = dX * ch - dY * sh;
                const double margin = m * (std::fabs(dX) + std::fabs(dY));
                const double lo = rightward * e.loCos - forward * e.loSin;
                const double hi = rightward * e.hiCos - forward * e.hiSin;
                return (d2 <= r2) & (lo >= -margin) & (hi <= margin);
            };
            // Asks the member in slot t, which might lie in the sector;
            // true once the sector is closed.
            auto look = [&](int t) {
                if (cellP[static_cast<std::size_t>(t)] == p) {
                    return false;
                }
                const double dX = gx[t] - x;
                const double dY = gy[t] - y;
                const double distance = std::sqrt(dY * dY + dX * dX);
                if (distance > vr || !(distance < range)) {
                    return false;
                }
                ask(cellP[static_cast<std::size_t>(t)], dX, dY);
                return ((open >> f) & 1u) == 0;
            };
            int t = from;
#if defined(__SSE2__)
            // Two at a time, by the same operations as maybe().
            const __m128d vx = _mm_set1_pd(x);
            const __m128d vy = _mm_set1_pd(y);
            const __m128d vsh = _mm_set1_pd(sh);
            const __m128d vch = _mm_set1_pd(ch);
            const __m128d vm = _mm_set1_pd(m);
            const __m128d vr2 = _mm_set1_pd(r2);
            const __m128d loCos = _mm_set1_pd(e.loCos);
            const __m128d loSin = _mm_set1_pd(e.loSin);
            const __m128d hiCos = _mm_set1_pd(e.hiCos);
            const __m128d hiSin = _mm_set1_pd(e.hiSin);
            const __m128d sign = _mm_set1_pd(-0.0);
            bool closed = false;
            for (; t + 1 < to && !closed; t += 2) {
                const __m128d dX = _mm_sub_pd(_mm_loadu_pd(gx + t), vx);
                const __m128d dY = _mm_sub_pd(_mm_loadu_pd(gy + t), vy);
                const __m128d d2 = _mm_add_pd(_mm_mul_pd(dY, dY), _mm_mul_pd(dX, dX));
                const __m128d forward = _mm_add_pd(_mm_mul_pd(dX, vsh), _mm_mul_pd(dY, vch));
                const __m128d rightward = _mm_sub_pd(_mm_mul_pd(dX, vch), _mm_mul_pd(dY, vsh));
                const __m128d margin = _mm_mul_pd(vm, _mm_add_pd(_mm_andnot_pd(sign, dX), _mm_andnot_pd(sign, dY)));
                const __m128d lo = _mm_sub_pd(_mm_mul_pd(rightward, loCos), _mm_mul_pd(forward, loSin));
                const __m128d hi = _mm_sub_pd(_mm_mul_pd(rightward, hiCos), _mm_mul_pd(forward, hiSin));
                const __m128d in = _mm_and_pd(_mm_cmple_pd(d2, vr2),
                                              _mm_and_pd(_mm_cmpge_pd(lo, _mm_xor_pd(margin, sign)), _mm_cmple_pd(hi, margin)));
                const int mask = _mm_movemask_pd(in);
                if (mask != 0) {
                    closed = ((mask & 1) != 0 && look(t)) || ((mask & 2) != 0 && look(t + 1));
                }
            }
            if (closed) {
                continue;
            }
#endif
            for (; t < to; ++t) {
                if (maybe(t) && look(t)) {
                    break;
                }
            }
        }
    }
}
