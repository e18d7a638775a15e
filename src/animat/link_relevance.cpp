// Whether a link can ever change its node's output.
//
// The node fires when the sum of its active links exceeds the threshold T.
// Link a of weight w matters exactly when some set of the other links has a
// sum s with (s + w > T) != (s > T), that is s in [T - w + 1, T] for w > 0 and
// s in [T + 1, T - w] for w < 0. So the question is whether any subset sum of
// the other links falls into one interval. Trying every subset takes 2^n
// steps; instead a depth-first search over the weights, largest first, drops
// every branch whose reachable sums miss the interval and stops at once when
// they all lie inside it. If that search grows too long, a table of every
// reachable sum (a bit set over the range of possible sums) answers exactly
// in time proportional to n times the range.
//
// Breeding prunes during the simulation cycle, so nodes of up to kInPlace
// links are decided without allocating: the weights live on the stack and the
// table in one fixed buffer.
#include "animat/link_relevance.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <vector>

#include "animat/brain.h"

namespace {

using Sum = long long;
using Word = std::uint64_t;

constexpr int kInPlace = 64;
// Bits for every sum of kInPlace weights of at most 32768 in size.
constexpr std::size_t kInPlaceTableWords = (static_cast<std::size_t>(kInPlace) * 32768 + 1 + 63) / 64;

// Each thread has its own budget and table, so that worlds may breed on
// several threads at once.
thread_local int t_searchBudget = 1 << 14;
thread_local Word t_table[kInPlaceTableWords];

struct Interval {
    Sum lo;
    Sum hi;
};

// Suffix sums of sorted weights: lowest[i] sums the negative weights from i
// on, highest[i] the positive ones.
struct Reach {
    Sum lowest[kInPlace + 2];
    Sum highest[kInPlace + 2];

    Reach(const Sum* weights, int count)
    {
        lowest[count] = 0;
        highest[count] = 0;
        for (int i = count; i-- > 0;) {
            lowest[i] = lowest[i + 1] + std::min<Sum>(weights[i], 0);
            highest[i] = highest[i + 1] + std::max<Sum>(weights[i], 0);
        }
    }
};

// The search over the subsets of the weights but the one at position skip
// (none when skip is -1).
class SubsetSearch {
public:
    SubsetSearch(const Sum* weights, const Reach& reach, int skip, Interval target)
        : m_weights(weights), m_reach(reach), m_skip(skip), m_target(target),
          m_skipLowest(skip < 0 ? 0 : std::min<Sum>(weights[skip], 0)),
          m_skipHighest(skip < 0 ? 0 : std::max<Sum>(weights[skip], 0))
    {
    }

    // 1 found, 0 none, -1 the budget ran out.
    int Decide() { return Visit(0, 0); }

private:
    int Visit(int i, Sum s)
    {
        if (i == m_skip) {
            ++i;
        }
        Sum lowest = s + m_reach.lowest[i];
        Sum highest = s + m_reach.highest[i];
        if (i < m_skip) {
            lowest -= m_skipLowest;
            highest -= m_skipHighest;
        }
        if (highest < m_target.lo || lowest > m_target.hi) {
            return 0;
        }
        if (lowest >= m_target.lo && highest <= m_target.hi) {
            return 1;
        }
        if (--m_budget < 0) {
            return -1;
        }
        // Not every choice lies inside, so a weight remains to choose.
        const int with = Visit(i + 1, s + m_weights[i]);
        if (with != 0) {
            return with;
        }
        return Visit(i + 1, s);
    }

    const Sum* m_weights;
    const Reach& m_reach;
    int m_skip;
    Interval m_target;
    Sum m_skipLowest;
    Sum m_skipHighest;
    int m_budget = t_searchBudget;
};

// Reachable subset sums as a bit set over [lowest, highest], in storage the
// caller provides (at least Words(weights) words).
class SumTable {
public:
    static std::size_t Words(const Sum* weights, int count)
    {
        Sum width = 1;
        for (int i = 0; i < count; ++i) {
            width += std::llabs(weights[i]);
        }
        return static_cast<std::size_t>((width + 63) / 64);
    }

    SumTable(const Sum* weights, int count, Word* bits) : m_bits(bits)
    {
        for (int i = 0; i < count; ++i) {
            (weights[i] < 0 ? m_lowest : m_highest) += weights[i];
        }
        m_words = Words(weights, count);
        std::fill(m_bits, m_bits + m_words, Word{0});
        Set(-m_lowest); // the empty set
        for (int i = 0; i < count; ++i) {
            if (weights[i] > 0) {
                OrShiftedUp(static_cast<std::size_t>(weights[i]));
            } else {
                OrShiftedDown(static_cast<std::size_t>(-weights[i]));
            }
        }
    }

    bool AnyIn(Interval target) const
    {
        const Sum lo = std::max(target.lo, m_lowest) - m_lowest;
        const Sum hi = std::min(target.hi, m_highest) - m_lowest;
        for (Sum b = lo; b <= hi;) {
            if ((b & 63) == 0 && b + 63 <= hi) {
                if (m_bits[static_cast<std::size_t>(b >> 6)] != 0) {
                    return true;
                }
                b += 64;
                continue;
            }
            if (Test(b)) {
                return true;
            }
            ++b;
        }
        return false;
    }

private:
    void Set(Sum b) { m_bits[static_cast<std::size_t>(b >> 6)] |= Word{1} << (b & 63); }
    bool Test(Sum b) const { return (m_bits[static_cast<std::size_t>(b >> 6)] >> (b & 63)) & 1u; }

    // bits |= bits << k, from the top down so every read sees old bits.
    void OrShiftedUp(std::size_t k)
    {
        const std::size_t q = k >> 6;
        const unsigned r = static_cast<unsigned>(k & 63);
        for (std::size_t i = m_words; i-- > q;) {
            Word v = m_bits[i - q] << r;
            if (r != 0 && i - q >= 1) {
                v |= m_bits[i - q - 1] >> (64 - r);
            }
            m_bits[i] |= v;
        }
    }

    // bits |= bits >> k, from the bottom up so every read sees old bits.
    void OrShiftedDown(std::size_t k)
    {
        const std::size_t q = k >> 6;
        const unsigned r = static_cast<unsigned>(k & 63);
        for (std::size_t i = 0; i + q < m_words; ++i) {
            Word v = m_bits[i + q] >> r;
            if (r != 0 && i + q + 1 < m_words) {
                v |= m_bits[i + q + 1] << (64 - r);
            }
            m_bits[i] |= v;
        }
    }

    Sum m_lowest = 0;
    Sum m_highest = 0;
    Word* m_bits;
    std::size_t m_words = 0;
};

void SortBySize(Sum* weights, int count)
{
    std::sort(weights, weights + count, [](Sum x, Sum y) { return std::llabs(x) > std::llabs(y); });
}

bool AnySubsetSumInPlace(Sum* weights, int count, Interval target)
{
    SortBySize(weights, count);
    const int found = SubsetSearch(weights, Reach(weights, count), -1, target).Decide();
    if (found >= 0) {
        return found == 1;
    }
    return SumTable(weights, count, t_table).AnyIn(target);
}

// Nodes with more links than fit in place (never in an animat's brain).
bool AnySubsetSumAllocating(std::vector<Sum>& weights, Interval target)
{
    const int count = static_cast<int>(weights.size());
    SortBySize(weights.data(), count);
    std::vector<Word> bits(SumTable::Words(weights.data(), count));
    return SumTable(weights.data(), count, bits.data()).AnyIn(target);
}

// One of a node's non-zero links, for the pruning of the whole node.
struct Weighed {
    Sum weight;
    int link;
};

// The interval of sums of the other links in which link weight w tips the
// node's output.
Interval TippingSums(Sum w, Sum t)
{
    return w > 0 ? Interval{t - w + 1, t} : Interval{t + 1, t - w};
}

} // namespace

// Which links of the node can change its output, decided for all of them at
// once. The non-zero weights are sorted once, and each question takes the
// sorted list without its own link.
//
// Few questions are asked. Links of equal weight leave the same others, so
// they share one answer. And among the links of one sign a larger one matters
// whenever a smaller one does: if the others of a (weight u) have a subset S
// summing into a's interval, b of weight v, |v| >= |u|, has S for a witness
// when b is not in S, and S without b but with a when it is (for v > 0:
// s in [T - u + 1, T] gives s - v + u in [T - v + 1, T]). So the links that
// matter are, for each sign, the largest few, and a bisection over the
// distinct weights of that sign finds where they end.
//
// Whether a link matters does not depend on which irrelevant links were
// removed before it (a set of links that shows it relevant shows it still
// without an irrelevant link in it), so the answers hold throughout the
// pruning.
void RelevantLinks(const BrainNode& node, bool* relevant)
{
    const int n = node.linkCount;
    Weighed sorted[kInPlace + 1];
    int count = 0;
    for (int k = 0; k < n; ++k) {
        relevant[k] = false;
        if (node.links[k].weight != 0) {
            if (count == kInPlace + 1) {
                // Too many to decide in place: one link at a time.
                for (int a = 0; a < n; ++a) {
                    relevant[a] = node.IsLinkRelevant(a);
                }
                return;
            }
            sorted[count++] = Weighed{node.links[k].weight, k};
        }
    }
    std::sort(sorted, sorted + count, [](const Weighed& x, const Weighed& y) { return std::llabs(x.weight) > std::llabs(y.weight); });
    Sum weights[kInPlace + 1];
    for (int i = 0; i < count; ++i) {
        weights[i] = sorted[i].weight;
    }
    const Reach reach(weights, count);
    const Sum t = node.threshold;
    // Whether the link at sorted position i matters.
    auto matters = [&](int i) {
        const Interval target = TippingSums(weights[i], t);
        const int found = SubsetSearch(weights, reach, i, target).Decide();
        if (found >= 0) {
            return found == 1;
        }
        Sum others[kInPlace];
        int m = 0;
        for (int e = 0; e < count; ++e) {
            if (e != i) {
                others[m++] = weights[e];
            }
        }
        return SumTable(others, m, t_table).AnyIn(target);
    };
    for (const Sum sign : {Sum{1}, Sum{-1}}) {
        // The distinct weights of this sign, largest first: the sorted
        // position of each one's first link, and each link's rank among them.
        int first[kInPlace + 1];
        int rank[kInPlace + 1];
        int distinct = 0;
        for (int i = 0; i < count; ++i) {
            if ((weights[i] > 0) != (sign > 0)) {
                continue;
            }
            if (distinct == 0 || weights[first[distinct - 1]] != weights[i]) {
                first[distinct++] = i;
            }
            rank[i] = distinct - 1;
        }
        // The ranks below `kept` matter, those from `dropped` on do not.
        int kept = 0;
        int dropped = distinct;
        while (kept < dropped) {
            const int middle = kept + (dropped - kept) / 2;
            if (matters(first[middle])) {
                kept = middle + 1;
            } else {
                dropped = middle;
            }
        }
        for (int i = 0; i < count; ++i) {
            if ((weights[i] > 0) == (sign > 0)) {
                relevant[sorted[i].link] = rank[i] < kept;
            }
        }
    }
}

int LinkSearchBudget()
{
    return t_searchBudget;
}

void SetLinkSearchBudget(int budget)
{
    t_searchBudget = budget;
}

bool BrainNode::IsLinkRelevant(int a) const
{
    if (a < 0 || a >= linkCount) {
        return false;
    }
    const Sum w = links[a].weight;
    if (w == 0) {
        return false;
    }
    const Interval target = TippingSums(w, threshold);

    if (linkCount - 1 <= kInPlace) {
        Sum others[kInPlace];
        int count = 0;
        for (int k = 0; k < linkCount; ++k) {
            if (k != a && links[k].weight != 0) {
                others[count++] = links[k].weight;
            }
        }
        return AnySubsetSumInPlace(others, count, target);
    }
    try {
        std::vector<Sum> others;
        others.reserve(static_cast<std::size_t>(linkCount));
        for (int k = 0; k < linkCount; ++k) {
            if (k != a && links[k].weight != 0) {
                others.push_back(links[k].weight);
            }
        }
        return AnySubsetSumAllocating(others, target);
    } catch (const std::bad_alloc&) {
        // Without memory to decide, the link stays: keeping a link that
        // cannot change the output never changes what the node does.
        return true;
    }
}
