// Breeding: the child's genome is a gene-by-gene crossover of its parents',
// mutated at the rate of its own crossed mutation gene.
#include "animat/neural_glidon.h"

bool CNeuralGlidon::Breed(RandomGenerator& random, CNeuralGlidon& parent1, CNeuralGlidon& parent2, Wiring wiring)
{
    if (m_pAnimatParams != parent1.m_pAnimatParams || m_pAnimatParams != parent2.m_pAnimatParams) {
        return false;
    }
    // Only genomes of one length cross; an animat that was never built has none.
    const std::size_t length = m_genome.size();
    if (length == 0 || parent1.m_genome.size() != length || parent2.m_genome.size() != length) {
        return false;
    }
    m_genome[0] = CrossGeneWord(random, parent1.m_genome[0], parent2.m_genome[0], 0);
    const GeneWord rate = m_genome[0];
    for (std::size_t i = 1; i < length; ++i) {
        m_genome[i] = CrossGeneWord(random, parent1.m_genome[i], parent2.m_genome[i], rate);
    }
    // The wiring depends on nothing but the genome, so it may wait for the
    // caller when it cannot fail.
    if (wiring == Wiring::Later && CanRewireInPlace()) {
        DecodeSenses();
    } else if (!DecodeGenome()) {
        return false;
    }
    PlaceOffspring(parent1, parent2, *this);
    m_generation = (parent2.m_generation + parent1.m_generation) * 0.5 + 1.0;
    return true;
}
