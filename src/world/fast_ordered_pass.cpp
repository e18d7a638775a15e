// The ordered pass: every pair of members in the reference order, for a
// contact pass with births on contact or a small world. Reads the members'
// places, headings and senses (the engine's copies) and their sense flags;
// writes the sense flags and, through the reference pair operation, the
// bodies of members in contact and the children born.
//
// A pair only sets sense flags from 0 to 1, unless it touches. A pair is
// skipped when it lies beyond the reach of both members' unset flags and the
// contact distance (by widened bounds, blocks of kBlock pairs at once), so
// the pairs skipped are exactly pairs that would change nothing. Those
// looked at go through the fast sight test, which gives the reference's
// flags, and those in contact through the reference SensePair itself, in the
// reference order, with the births where the reference has them; after a
// birth the child's geometry is taken afresh and the block is looked at one
// pair at a time.
#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "animat/animat.h"
#include "world/fast_state.h"
#include "world/quorvel_doc.h"

namespace {

// Members of a row whose cull is worked out at once.
constexpr int kBlock = 8;

// Where the ordered pass stands with its second member j: its place, its
// reach and sector box, and the contact distance.
struct RowView {
    double x, y;
    double need2;
    double left, right, bottom, top;
    double contact2;
};

// The members' places and the reach and box of their unset flags, from
// member k on.
struct NearColumns {
    const double* x;
    const double* y;
    const double* need;
    const double* left;
    const double* right;
    const double* bottom;
    const double* top;
};

// Bit b set when the pair of member k + b with j may earn a flag or touch:
// within the contact distance, or within the reach and sector box of one of
// them, all tested with the operations of the pair itself. (A function of
// this file alone, so that the compiler inlines it into the pass.)
unsigned NearMask(const NearColumns& c, const RowView& j)
{
    const double* x = c.x;
    const double* y = c.y;
    const double* need = c.need;
    const double* left = c.left;
    const double* right = c.right;
    const double* bottom = c.bottom;
    const double* top = c.top;
    unsigned mask = 0;
#if defined(__SSE2__)
    const __m128d zero = _mm_setzero_pd();
    const __m128d xj = _mm_set1_pd(j.x);
    const __m128d yj = _mm_set1_pd(j.y);
    const __m128d touch = _mm_set1_pd(j.contact2);
    const __m128d needJ = _mm_set1_pd(j.need2);
    const __m128d leftJ = _mm_set1_pd(j.left);
    const __m128d rightJ = _mm_set1_pd(j.right);
    const __m128d bottomJ = _mm_set1_pd(j.bottom);
    const __m128d topJ = _mm_set1_pd(j.top);
    for (int b = 0; b < kBlock; b += 2) {
        // (dx, dy) is k seen from j; k sees j at (-dx, -dy).
        const __m128d dx = _mm_sub_pd(_mm_loadu_pd(x + b), xj);
        const __m128d dy = _mm_sub_pd(_mm_loadu_pd(y + b), yj);
        const __m128d s = _mm_add_pd(_mm_mul_pd(dy, dy), _mm_mul_pd(dx, dx));
        const __m128d ndx = _mm_sub_pd(zero, dx);
        const __m128d ndy = _mm_sub_pd(zero, dy);
        const __m128d seenByJ = _mm_and_pd(
            _mm_and_pd(_mm_cmple_pd(s, needJ), _mm_and_pd(_mm_cmple_pd(leftJ, dx), _mm_cmple_pd(dx, rightJ))),
            _mm_and_pd(_mm_cmple_pd(bottomJ, dy), _mm_cmple_pd(dy, topJ)));
        const __m128d seenByK = _mm_and_pd(
            _mm_and_pd(_mm_cmple_pd(s, _mm_loadu_pd(need + b)),
                       _mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(left + b), ndx), _mm_cmple_pd(ndx, _mm_loadu_pd(right + b)))),
            _mm_and_pd(_mm_cmple_pd(_mm_loadu_pd(bottom + b), ndy), _mm_cmple_pd(ndy, _mm_loadu_pd(top + b))));
        const __m128d keep = _mm_or_pd(_mm_cmple_pd(s, touch), _mm_or_pd(seenByJ, seenByK));
        mask |= static_cast<unsigned>(_mm_movemask_pd(keep)) << b;
    }
#else
    for (int b = 0; b < kBlock; ++b) {
        const double dx = x[b] - j.x;
        const double dy = y[b] - j.y;
        const double s = dy * dy + dx * dx;
        const double ndx = 0.0 - dx;
        const double ndy = 0.0 - dy;
        const bool seenByJ = s <= j.need2 && j.left <= dx && dx <= j.right && j.bottom <= dy && dy <= j.top;
        const bool seenByK = s <= need[b] && left[b] <= ndx && ndx <= right[b] && bottom[b] <= ndy && ndy <= top[b];
        mask |= static_cast<unsigned>(s <= j.contact2 || seenByJ || seenByK) << b;
    }
#endif
    return mask;
}

} // namespace

// Every pair in the reference order, culled by squared distance against the
// reach of the flags still unset and the contact distance. Pairs in contact
// go through the reference pair operation, with births where the reference
// cycle has them; after a birth the child's geometry is taken afresh.
void FastCycle::Impl::OrderedPass(CQuorvelDoc& doc)
{
    const int count = static_cast<int>(member.size());
    for (int p = 0; p < count; ++p) {
        const std::int16_t* from = member[static_cast<std::size_t>(p)]->m_inputFlags;
        std::copy(from, from + 4, FlagsOf(p));
        MakeNeed(p);
    }
    const double vr = visualRange;
    const double contactRadius = radius;
    for (int jp = 0; jp < count; ++jp) {
        const auto ji = static_cast<std::size_t>(jp);
        CAnimat& second = *member[static_cast<std::size_t>(ji)];
        if (doc.HumanOn()) {
            HumanMeets(doc, second);
        }
        double xj = X[ji];
        double yj = Y[ji];
        double needJ = need2[ji];
        // The members of the row in blocks: first which of them the cull
        // below could keep, all at once, then those one by one. The cull's
        // bounds only shrink within a block, except at a birth, after which
        // the rest of the block is looked at one by one.
        unsigned near = 0;
        int blockEnd = 0;
        for (int kp = 0; kp < jp; ++kp) {
            if (kp == blockEnd) {
                blockEnd = std::min(kp + kBlock, jp);
                near = ~0u;
                if (blockEnd - kp == kBlock && count >= kBoxesFrom) {
                    const RowView row{xj, yj, needJ, needLeft[ji], needRight[ji], needBottom[ji], needTop[ji], contact2};
                    const auto k = static_cast<std::size_t>(kp);
                    const NearColumns columns{&X[k],         &Y[k],          &need2[k],  &needLeft[k],
                                              &needRight[k], &needBottom[k], &needTop[k]};
                    near = NearMask(columns, row);
                }
            }
            const bool maybeNear = (near & 1u) != 0;
            near >>= 1;
            if (!maybeNear) {
                continue;
            }
            const auto ki = static_cast<std::size_t>(kp);
            const double dx = X[ki] - xj;
            const double dy = Y[ki] - yj;
            const double s = dy * dy + dx * dx;
            const double needK = need2[ki];
            if (s > std::max(std::max(needK, needJ), contact2)) {
                continue;
            }
            const double distance = std::sqrt(s);
            if (distance > vr) {
                continue;
            }
            if (CGlidon::Touching(contactRadius, distance)) {
                // The reference pair operation, on the members' own flags.
                CAnimat& first = *member[static_cast<std::size_t>(ki)];
                FlagsToMembers(kp);
                FlagsToMembers(jp);
                const bool mate = SensePair(first, second) && doc.m_intercourse;
                std::copy(first.m_inputFlags, first.m_inputFlags + 4, FlagsOf(kp));
                std::copy(second.m_inputFlags, second.m_inputFlags + 4, FlagsOf(jp));
                if (mate) {
                    const int w = doc.FindWeakest();
                    // Those told of the birth find every member as it stands.
                    for (int p = 0; p < count; ++p) {
                        FlagsToMembers(p);
                    }
                    Breed(doc, w, static_cast<int>(ji), static_cast<int>(ki), true);
                    Refresh(w);
                    xj = X[ji];
                    yj = Y[ji];
                    MakeNeed(w);
                    near = ~0u;
                }
                MakeNeed(kp);
                MakeNeed(jp);
                needJ = need2[ji];
                continue;
            }
            if (s <= needJ && FastSee(jp, kp, dx, dy, distance, FlagsOf(jp))) {
                MakeNeed(jp);
                needJ = need2[ji];
            }
            if (s <= needK && FastSee(kp, jp, -dx, -dy, distance, FlagsOf(kp))) {
                MakeNeed(kp);
            }
        }
    }
    for (int p = 0; p < count; ++p) {
        FlagsToMembers(p);
    }
}

void FastCycle::Impl::FlagsToMembers(int p)
{
    const std::int16_t* from = FlagsOf(p);
    std::copy(from, from + 4, member[static_cast<std::size_t>(p)]->m_inputFlags);
}
