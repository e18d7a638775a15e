// How alike the population's genomes are: for every bit of every gene word the
// size of the majority, summed and scaled to [0, 1].
#include "animat/homogenesis.h"

#include <algorithm>

#include "animat/animat.h"
#include "animat/animat_params.h"

namespace {

// Word i of a member's genome; a member without that word counts as zeros.
GeneWord WordOf(const CAnimat* member, int i)
{
    if (member == nullptr || static_cast<std::size_t>(i) >= member->m_genome.size()) {
        return 0;
    }
    return member->m_genome[static_cast<std::size_t>(i)];
}

std::int32_t Wrap32(std::int64_t v)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(v)));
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
    std::int32_t majorities = 0;
    for (int i = 0; i < length; ++i) {
        int ones[16] = {};
        for (int m = 0; m < count; ++m) {
            const GeneWord word = WordOf(population[m], i);
            for (int j = 0; j < 16; ++j) {
                ones[j] += (word >> j) & 1;
            }
        }
        for (int j = 0; j < 16; ++j) {
            majorities = Wrap32(std::int64_t{majorities} + std::max(ones[j], count - ones[j]));
        }
    }
    const std::int32_t numerator = Wrap32(std::int64_t{2} * majorities);
    const std::int32_t denominator = Wrap32(std::int64_t{count} * length * 16);
    if (denominator == 0) {
        return 0.0; // no bits to compare
    }
    return static_cast<double>(numerator) / static_cast<double>(denominator) - 1.0;
}
