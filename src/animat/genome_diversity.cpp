#include "animat/genome_diversity.h"

#include <algorithm>
#include <array>
#include <vector>

#include "animat/animat.h"

namespace {

int CountDistinct(std::vector<const std::vector<GeneWord>*>& genomes)
{
    if (genomes.empty()) {
        return 0;
    }
    const auto less = [](const std::vector<GeneWord>* a, const std::vector<GeneWord>* b) { return *a < *b; };
    std::sort(genomes.begin(), genomes.end(), less);
    int distinct = 1;
    for (std::size_t i = 1; i < genomes.size(); ++i) {
        if (*genomes[i] != *genomes[i - 1]) {
            distinct++;
        }
    }
    return distinct;
}

} // namespace

GenomeDiversity MeasureDiversity(const CAnimat* const* population, int count)
{
    GenomeDiversity diversity;
    if (population == nullptr || count <= 0) {
        return diversity;
    }
    std::vector<const std::vector<GeneWord>*> genomes;
    genomes.reserve(static_cast<std::size_t>(count));
    std::size_t length = 0;
    for (int m = 0; m < count; ++m) {
        if (population[m] != nullptr) {
            genomes.push_back(&population[m]->m_genome);
            length = std::max(length, population[m]->m_genome.size());
        }
    }
    // The set bits of every column: one counter per bit of every word,
    // added to member by member, word by word.
    std::vector<std::array<std::uint32_t, 16>> ones(length);
    for (const std::vector<GeneWord>* genome : genomes) {
        for (std::size_t w = 0; w < genome->size(); ++w) {
            const unsigned word = (*genome)[w];
            std::array<std::uint32_t, 16>& column = ones[w];
            for (int b = 0; b < 16; ++b) {
                column[static_cast<std::size_t>(b)] += (word >> b) & 1u;
            }
        }
    }
    const std::uint64_t n = genomes.size();
    if (n >= 2) {
        std::uint64_t differing = 0;
        for (const std::array<std::uint32_t, 16>& column : ones) {
            for (const std::uint32_t c : column) {
                differing += std::uint64_t{c} * (n - c);
            }
        }
        const std::uint64_t pairs = n * (n - 1) / 2;
        diversity.meanHamming = static_cast<double>(differing) / static_cast<double>(pairs);
    }
    diversity.distinct = CountDistinct(genomes);
    return diversity;
}
