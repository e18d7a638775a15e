// Building the thinking part of a new animat: a random genome, the brain read
// from it, no activity.
#include "animat/neural_glidon.h"

#include <new>

#include "animat/animat_params.h"

CNeuralGlidon::CNeuralGlidon(AnimatParams* params, RandomGenerator& random, Wiring wiring)
{
    m_brain.Build(0, 0, 0);
    m_generation = -1.0;
    m_pAnimatParams = params;
    if (params == nullptr) {
        return;
    }
    const std::int16_t length = GenomeLength(params->nodeCount);
    if (length <= 0) {
        return;
    }
    try {
        m_genome.resize(static_cast<std::size_t>(length));
    } catch (const std::bad_alloc&) {
        std::vector<GeneWord>().swap(m_genome);
        return;
    }
    for (GeneWord& word : m_genome) {
        word = RandomGeneWord(random);
    }
    if (params->initialMutation >= 0) {
        MutationGene() = static_cast<GeneWord>(static_cast<std::uint32_t>(params->initialMutation));
    }
    m_brain.Build(params->nodeCount, 4, 4);
    if (wiring == Wiring::Now) {
        FinishBuilding();
    }
}

bool CNeuralGlidon::FinishBuilding()
{
    if (!DecodeGenome()) {
        std::vector<GeneWord>().swap(m_genome);
        return false;
    }
    m_brain.ClearActivity();
    m_generation = 1.0;
    for (std::int16_t& flag : m_inputFlags) {
        flag = 0;
    }
    return true;
}
