#pragma once
#include <cstdint>

class CAnimat;

// How varied the population's genomes are.
struct GenomeDiversity {
    // Members whose genomes differ word for word; 0 for an empty population.
    int distinct = 0;
    // The mean, over every pair of members, of the number of genome bits in
    // which the two differ; 0 with fewer than two members.
    double meanHamming = 0.0;
};

// Exact and linear in the members: the bits that differ over all pairs are
// summed column by column, a bit set in c of n genomes differing in c(n - c)
// pairs, so no pair is ever compared. A member whose genome is shorter than
// another's counts its missing words as zeros.
GenomeDiversity MeasureDiversity(const CAnimat* const* population, int count);
