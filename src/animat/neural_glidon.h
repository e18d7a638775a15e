#pragma once
#include <cstdint>
#include <vector>

#include "animat/brain.h"
#include "animat/genome.h"
#include "glidon/glidon.h"

struct AnimatParams;

// The thinking part of an animat: senses, genome, brain and generation over a
// virtual glidon body.
class CNeuralGlidon : public virtual CGlidon {
public:
    double m_generation = -1.0; // -1 until construction succeeded
    std::int16_t m_inputFlags[4] = {0, 0, 0, 0}; // left, centre, right, energy
    double m_centreWidth = 0.0;
    double m_peripheralWidth = 0.0;
    double m_centreRange = 0.0;
    double m_peripheralRange = 0.0;
    double m_peripheralOffset = 0.0;
    double m_rearHalfAngle = 0.0;
    double m_energyThreshold = 0.0;
    std::vector<GeneWord> m_genome; // word 0 mutation, 1..7 senses, 8.. brain
    CBrain m_brain;
    AnimatParams* m_pAnimatParams = nullptr;

    GeneWord& MutationGene() { return m_genome[0]; }
    GeneWord* SenseGenes() { return m_genome.data() + 1; }
    GeneWord* BrainGenes() { return m_genome.data() + 8; }
    // Construction succeeded: a failed one releases the genome. (The
    // generation is not the mark, since a loaded file may bring any value.)
    bool IsBuilt() const { return !m_genome.empty() && m_brain.HasNodes(); }

    bool DecodeGenome();
    // The two halves of DecodeGenome: the brain's wiring (which may run out
    // of memory) and the seven sense parameters. Without pruning the caller
    // must prune every node that takes links (PruneNode) before the brain is
    // used; the nodes may be pruned in any order, on any threads.
    bool DecodeBrain(bool prune = true);
    void DecodeSenses();
    // The brain can be wired again from the genome without allocating: every
    // node that takes links already holds room for one from every node.
    bool CanRewireInPlace() const;

    // When the child's brain is wired: at once, or later by the caller, who
    // must call DecodeBrain before the brain is used again (the cycle prunes
    // its children on all cores that way). Later applies only where the
    // wiring cannot fail; elsewhere the brain is wired at once.
    enum class Wiring { Now, Later };
    // The crossover and mutation draw from the world's generator.
    bool Breed(RandomGenerator& random, CNeuralGlidon& parent1, CNeuralGlidon& parent2,
               Wiring wiring = Wiring::Now);
    void ThinkAndMove();

protected:
    // With Wiring::Later the genome is drawn and the brain sized, and the
    // caller finishes with FinishBuilding (which draws nothing), so that many
    // animats may be wired on several threads in the order of their draws.
    // The genome is drawn from the world's generator.
    CNeuralGlidon(AnimatParams* params, RandomGenerator& random, Wiring wiring = Wiring::Now);

public:
    // The rest of construction: brain and senses read from the genome, no
    // activity; false (and the genome released) when that failed.
    bool FinishBuilding();
};

class CAnimat;
// The two animats sense each other and, touching, exchange energy and
// momentum; 1 when they may mate.
std::int16_t SensePair(CAnimat& first, CAnimat& second);
