// How alike the population's genomes are: for every bit of every gene word the
// size of the majority, summed and scaled to [0, 1].
#include "animat/homogenesis.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "animat/animat.h"
#include "animat/animat_params.h"

namespace {

std::int32_t Wrap32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
}

// Byte b spread over eight byte lanes: lane j holds bit j of b. Adding the
// spreads of many bytes counts their ones bit by bit, eight bits with one
// addition, for up to 255 bytes before a lane could overflow.
constexpr std::array<std::uint64_t, 256> kSpread = [] {
    std::array<std::uint64_t, 256> spread{};
    for (unsigned b = 0; b < 256; ++b) {
        for (unsigned j = 0; j < 8; ++j) {
            spread[b] |= static_cast<std::uint64_t>((b >> j) & 1U) << (8 * j);
        }
    }
    return spread;
}();
constexpr int kMostInLanes = 255;

// The ones of every bit of every gene word over the population: ones[16 * i
// + j] for bit j of word i. A member without word i counts as zeros there.
std::vector<std::int32_t> CountOnes(const CAnimat* const* population, int count, int length)
{
    const std::size_t words = static_cast<std::size_t>(length);
    std::vector<std::int32_t> ones(16 * words, 0);
    std::vector<std::uint64_t> lanes(2 * words, 0);
    const auto flush = [&] {
        for (std::size_t k = 0; k < lanes.size(); ++k) {
            for (std::size_t j = 0; j < 8; ++j) {
                ones[8 * k + j] += static_cast<std::int32_t>((lanes[k] >> (8 * j)) & 0xFF);
            }
            lanes[k] = 0;
        }
    };
    int inLanes = 0;
    for (int m = 0; m < count; ++m) {
        const CAnimat* member = population[m];
        if (member == nullptr) {
            continue;
        }
        const std::size_t n = std::min(words, member->m_genome.size());
        const GeneWord* genome = member->m_genome.data();
        for (std::size_t i = 0; i < n; ++i) {
            lanes[2 * i] += kSpread[genome[i] & 0xFF];
            lanes[2 * i + 1] += kSpread[genome[i] >> 8];
        }
        if (++inLanes == kMostInLanes) {
            flush();
            inLanes = 0;
        }
    }
    flush();
    return ones;
}

} // namespace

double Homogenesis(const CAnimat* const* population, int count)
{
    if (count <= 0 || population == nullptr) {
        return 0.0;
    }
    const CAnimat* first = population[0];
    if (first == nullptr || first->m_pAnimatParams == nullptr) {
        return 0.0;
    }
    const int length = GenomeLength(first->m_pAnimatParams->nodeCount);
    if (length <= 0) {
        return 0.0; // no gene words to compare
    }
    const std::vector<std::int32_t> ones = CountOnes(population, count, length);
    std::int32_t majorities = 0;
    for (const std::int32_t o : ones) {
        majorities = Wrap32(std::int64_t{majorities} + std::max(o, count - o));
    }
    const std::int32_t numerator = Wrap32(std::int64_t{2} * majorities);
    const std::int32_t denominator = Wrap32(std::int64_t{count} * length * 16);
    if (denominator == 0) {
        return 0.0; // no bits to compare
    }
    return static_cast<double>(numerator) / static_cast<double>(denominator) - 1.0;
}
