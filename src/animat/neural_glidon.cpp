// Building the thinking part of a new animat: a random genome, and the brain
// and the senses read from it, with no activity.
#include "animat/neural_glidon.h"

#include <algorithm>
#include <new>

#include "animat/animat_params.h"
#include "base/world_limits.h"
#include "glidon/angle.h"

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

// Reading the brain and the senses from the genome.
namespace {

// A sense gene of 0 reads as 1, so no sense is ever of zero size.
double SenseWord(GeneWord word)
{
    return word == 0 ? 1.0 : static_cast<double>(word);
}

// Words the genome needs for a brain of n nodes: the genome length, or for a
// brain too small to have links (under 4 nodes) the thresholds alone.
std::size_t WordsNeeded(int n)
{
    return static_cast<std::size_t>(n >= kInputNodes ? GenomeWords(n) : kFirstBrainWord + n);
}

// The node count of the glidon's world when its genome and brain are of
// that size; 0 when they are not (or it belongs to no world).
int SizedNodeCount(const AnimatParams* params, const std::vector<GeneWord>& genome, const CBrain& brain)
{
    if (params == nullptr) {
        return 0;
    }
    const int n = params->nodeCount;
    if (n <= 0 || genome.size() < WordsNeeded(n) || brain.m_nodeCount != n
        || brain.m_nodes.size() != static_cast<std::size_t>(n)) {
        return 0;
    }
    return n;
}

} // namespace

bool CNeuralGlidon::DecodeGenome()
{
    if (!DecodeBrain()) {
        return false;
    }
    DecodeSenses();
    return true;
}

bool CNeuralGlidon::DecodeBrain(bool prune)
{
    const int n = SizedNodeCount(m_pAnimatParams, m_genome, m_brain);
    if (n == 0) {
        return false;
    }
    if (!m_brain.ConnectAll()) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        m_brain.m_nodes[i].threshold = DecodeGeneValue(m_genome[kFirstBrainWord + i]);
    }
    if (n >= 5) {
        std::size_t d = static_cast<std::size_t>(kFirstBrainWord + n);
        for (int j = 4; j < n; ++j) {
            BrainNode& node = m_brain.m_nodes[j];
            // ConnectAll gave link k source k.
            for (int k = 0; k < n; ++k) {
                node.SetLinkWeight(k, DecodeGeneValue(m_genome[d]));
                ++d;
            }
        }
    }
    if (prune) {
        m_brain.Prune();
    }
    return true;
}

void CNeuralGlidon::DecodeSenses()
{
    const double range = m_pAnimatParams->visualRange;
    const GeneWord* sense = SenseGenes();
    m_centreWidth = (SenseWord(sense[0]) * kGeneWordScale) * kQuarterTurn;
    m_peripheralWidth = (SenseWord(sense[1]) * kGeneWordScale) * kQuarterTurn;
    m_centreRange = (range * SenseWord(sense[2])) * kGeneWordScale;
    m_peripheralRange = (range * SenseWord(sense[3])) * kGeneWordScale;
    m_peripheralOffset = (SenseWord(sense[4]) * kGeneWordScale) * kQuarterTurn;
    m_rearHalfAngle = (SenseWord(sense[5]) * kGeneWordScale) * kQuarterTurn;
    m_energyThreshold = (10.0 * SenseWord(sense[6])) * kGeneWordScale;
}

bool CNeuralGlidon::CanRewireInPlace() const
{
    const int n = SizedNodeCount(m_pAnimatParams, m_genome, m_brain);
    if (n == 0) {
        return false;
    }
    for (int i = std::max(0, static_cast<int>(m_brain.m_inputCount)); i < n; ++i) {
        if (m_brain.m_nodes[i].links.size() < static_cast<std::size_t>(n)) {
            return false;
        }
    }
    return true;
}
