/*
 * Measures how varied a population is by counting set bits per genome column and then sorting the
 * genomes to count the different ones. MeasureDiversity gathers pointers to the genomes of the
 * non-null members, and both measures work from that one list. No genome is copied, so the members
 * must stay unchanged during the call. CountDistinct reorders the list, which is why it runs last.
 */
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
    // Equal genomes end up side by side, so comparing neighbours is enough: A, B, A sorts to A, A,
    // B and gives 2. A genome that only lacks another's trailing zero words still counts as
    // distinct, though the two differ in no bit column.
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
    // The set bits of every column. Each byte of a word is spread by a table
    // into the eight bytes of a 64-bit lane counter, one byte per bit, so a
    // word costs two lookups and two additions; the byte counters are
    // emptied into the column counts before they could pass 255.
    static const std::array<std::uint64_t, 256> spread = [] {
        std::array<std::uint64_t, 256> table{};
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned bit = 0; bit < 8; ++bit) {
                table[byte] |= std::uint64_t{(byte >> bit) & 1u} << (8 * bit);
            }
        }
        return table;
    }();
    std::vector<std::uint64_t> ones(16 * length);
    // Word w owns lanes 2w (low byte) and 2w + 1 (high byte), so bit 11 of word 2 gathers in byte
    // 3 of lane 5 and lands in ones[43].
    std::vector<std::uint64_t> lanes(2 * length);
    const auto empty = [&] {
        for (std::size_t lane = 0; lane < lanes.size(); ++lane) {
            for (std::size_t byte = 0; byte < 8; ++byte) {
                ones[8 * lane + byte] += (lanes[lane] >> (8 * byte)) & 0xFF;
            }
            lanes[lane] = 0;
        }
    };
    std::size_t gathered = 0;
    for (const std::vector<GeneWord>* genome : genomes) {
        const GeneWord* words = genome->data();
        for (std::size_t w = 0; w < genome->size(); ++w) {
            lanes[2 * w] += spread[words[w] & 0xFF];
            lanes[2 * w + 1] += spread[words[w] >> 8];
        }
        if (++gathered == 255) {
            empty();
            gathered = 0;
        }
    }
    // Up to 254 genomes still sit in the lanes here; without this a small population would show no
    // set bits.
    empty();
    const std::uint64_t n = genomes.size();
    // n leaves out null members, and below 2 there are no pairs to divide by.
    if (n >= 2) {
        std::uint64_t differing = 0;
        for (const std::uint64_t c : ones) {
            // With n = 3 and c = 2 the column adds 2 differing pairs out of 3.
            differing += c * (n - c);
        }
        const std::uint64_t pairs = n * (n - 1) / 2;
        diversity.meanHamming = static_cast<double>(differing) / static_cast<double>(pairs);
    }
    diversity.distinct = CountDistinct(genomes);
    return diversity;
}
