// The two ways of summing a small brain's links (brain_sums.h). Both read
// link k of a node as one 32-bit word, its source in the low half and its
// weight in the high half, take the source's bit of the active word and
// keep the weight where it is set. A source past 63 (or negative, which
// reads as past 63) has no bit, as it has no node.
#include "animat/brain_sums.h"

#include "animat/brain.h"

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__)) && !defined(_WIN32)
// Windows' ABI keeps the stack aligned to 16 bytes only, and the compilers
// there spill 32-byte registers as if it were aligned to 32: no wide way.
#define QUORVEL_WIDE_BRAIN 1
#include <immintrin.h>
#endif

namespace brain_sums {

namespace {

// The node's sum and output from the sum of its links.
inline int Settle(BrainNode& node, std::uint32_t sum)
{
    node.sum = static_cast<std::int32_t>(sum);
    node.output = node.sum > node.threshold ? 1 : 0;
    return node.output;
}

} // namespace

int CyclePlain(BrainNode* nodes, int first, int last, std::uint64_t active)
{
    // A mask per source, all ones where its bit is set; sources past 63
    // take the last, empty one.
    std::uint32_t keep[65];
    for (int s = 0; s < 64; ++s) {
        keep[s] = 0u - static_cast<std::uint32_t>((active >> s) & 1u);
    }
    keep[64] = 0;
    int set = 0;
    for (int i = first; i < last; ++i) {
        BrainNode& node = nodes[i];
        const BrainLink* link = node.links.data();
        const int count = node.linkCount;
        // Two sums, for two links at a time.
        std::uint32_t sum0 = 0;
        std::uint32_t sum1 = 0;
        int k = 0;
        for (; k + 1 < count; k += 2) {
            const unsigned s0 = static_cast<std::uint16_t>(link[k].source);
            const unsigned s1 = static_cast<std::uint16_t>(link[k + 1].source);
            sum0 += static_cast<std::uint32_t>(static_cast<std::int32_t>(link[k].weight)) & keep[s0 < 64u ? s0 : 64u];
            sum1 += static_cast<std::uint32_t>(static_cast<std::int32_t>(link[k + 1].weight))
                    & keep[s1 < 64u ? s1 : 64u];
        }
        if (k < count) {
            const unsigned s0 = static_cast<std::uint16_t>(link[k].source);
            sum0 += static_cast<std::uint32_t>(static_cast<std::int32_t>(link[k].weight)) & keep[s0 < 64u ? s0 : 64u];
        }
        set += Settle(node, sum0 + sum1);
    }
    return set;
}

#if defined(QUORVEL_WIDE_BRAIN)

namespace {

static_assert(sizeof(BrainLink) == 4, "a link is read as one 32-bit word");

// The kept weights of eight links, each a word: source low, weight high.
__attribute__((target("avx2"))) inline __m256i Kept(__m256i words, __m256i lo, __m256i hi)
{
    const __m256i source = _mm256_and_si256(words, _mm256_set1_epi32(0xffff));
    const __m256i weight = _mm256_srai_epi32(words, 16);
    // A shift by 32 or more gives 0: sources 0..31 take their bit from lo,
    // 32..63 from hi, the rest none.
    const __m256i bit = _mm256_and_si256(
        _mm256_or_si256(_mm256_srlv_epi32(lo, source), _mm256_srlv_epi32(hi, _mm256_sub_epi32(source, _mm256_set1_epi32(32)))),
        _mm256_set1_epi32(1));
    return _mm256_and_si256(weight, _mm256_sub_epi32(_mm256_setzero_si256(), bit));
}

__attribute__((target("avx2"))) int CycleWide(BrainNode* nodes, int first, int last, std::uint64_t active)
{
    const __m256i lo = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(active)));
    const __m256i hi = _mm256_set1_epi32(static_cast<int>(static_cast<std::uint32_t>(active >> 32)));
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    int set = 0;
    for (int i = first; i < last; ++i) {
        BrainNode& node = nodes[i];
        const int* words = reinterpret_cast<const int*>(node.links.data());
        const int count = node.linkCount;
        __m256i sums = _mm256_setzero_si256();
        int k = 0;
        for (; k + 8 <= count; k += 8) {
            sums = _mm256_add_epi32(sums, Kept(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(words + k)), lo, hi));
        }
        if (k < count) {
            // The last few, loading nothing past them: the lanes past
            // them read as a zero word, a link of weight 0.
            const __m256i within = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - k), lanes);
            sums = _mm256_add_epi32(sums, Kept(_mm256_maskload_epi32(words + k, within), lo, hi));
        }
        __m128i half = _mm_add_epi32(_mm256_castsi256_si128(sums), _mm256_extracti128_si256(sums, 1));
        half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0x4e));
        half = _mm_add_epi32(half, _mm_shuffle_epi32(half, 0xb1));
        set += Settle(node, static_cast<std::uint32_t>(_mm_cvtsi128_si32(half)));
    }
    return set;
}

} // namespace

CycleNodes Wide()
{
    static const bool has = [] {
        __builtin_cpu_init();
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has ? &CycleWide : nullptr;
}

#else

CycleNodes Wide() { return nullptr; }

#endif

CycleNodes Fastest()
{
    static const CycleNodes fastest = Wide() != nullptr ? Wide() : &CyclePlain;
    return fastest;
}

} // namespace brain_sums
