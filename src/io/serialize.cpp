// The ".sim" file: the animat settings, the physics, the world's counters
// and options, then one record per member. No header, no padding; every
// value is little-endian and follows from the ones before it.
#include "io/serialize.h"

#include <cstdint>

#include "animat/animat.h"
#include "base/world_limits.h"
#include "animat/genome.h"
#include "io/archive.h"
#include "io/archive_error.h"
#include "world/quorvel_doc.h"

namespace {

bool NodeCountAllowed(std::int16_t n)
{
    return n >= kLeastNodes && n <= kMostNodes;
}

bool MemberCountAllowed(std::int16_t n, int most)
{
    return n == 0 || (n >= kLeastMembers && n <= most);
}

// The bytes of one member's record in a file of brains of n nodes.
long long RecordBytes(int n)
{
    return 68 + 2LL * GenomeLength(n) + 2LL * (n - 4);
}

// A node count from a file is checked before it is taken, so that a refused
// file never leaves the world's settings with a count no brain can have.
void ExchangeNodeCount(CArchive& ar, std::int16_t& nodeCount)
{
    if (ar.IsStoring()) {
        ar << nodeCount;
        return;
    }
    std::int16_t n = 0;
    ar >> n;
    if (!NodeCountAllowed(n)) {
        throw ArchiveError();
    }
    nodeCount = n;
}

void ExchangeGenome(CArchive& ar, CNeuralGlidon& animat, int length)
{
    const bool fits = animat.m_genome.size() == static_cast<std::size_t>(length);
    for (int i = 0; i < length; i++) {
        GeneWord word = fits ? animat.m_genome[i] : 0;
        Exchange(ar, word);
        if (fits) {
            animat.m_genome[i] = word;
        }
    }
}

// The outputs of nodes 4 .. n-1: stored as 0 or 1, loaded as they are.
void ExchangeNodeOutputs(CArchive& ar, CBrain& brain, int nodeCount)
{
    const bool fits = brain.m_nodes.size() == static_cast<std::size_t>(nodeCount);
    for (int i = 4; i < nodeCount; i++) {
        std::int16_t output = 0;
        if (ar.IsStoring()) {
            output = (fits && brain.m_nodes[i].output != 0) ? 1 : 0;
            ar << output;
        } else {
            ar >> output;
            if (fits) {
                brain.m_nodes[i].output = output;
            }
        }
    }
}

} // namespace

void SerializeAnimatParams(CArchive& ar, AnimatParams& params)
{
    ExchangeNodeCount(ar, params.nodeCount);
    Exchange(ar, params.brainDrain);
    Exchange(ar, params.visualRange);
    Exchange(ar, params.breedingAge);
}

void SerializeGlidonParams(CArchive& ar, GlidonParams& params)
{
    Exchange(ar, params.batteryDrain);
    Exchange(ar, params.drag);
    Exchange(ar, params.impact);
    Exchange(ar, params.radius);
    Exchange(ar, params.thrustDrain);
    Exchange(ar, params.thrust);
    Exchange(ar, params.turnDrain);
    Exchange(ar, params.turn);
    Exchange(ar, params.gravity);
}

void SerializeGlidon(CArchive& ar, CGlidon& glidon)
{
    Exchange(ar, glidon.m_x);
    Exchange(ar, glidon.m_y);
    Exchange(ar, glidon.m_vx);
    Exchange(ar, glidon.m_vy);
    Exchange(ar, glidon.m_heading);
    Exchange(ar, glidon.m_energy);
    Exchange(ar, glidon.m_age);
}

void SerializeAnimat(CArchive& ar, CAnimat& animat)
{
    const int nodeCount = animat.m_pAnimatParams->nodeCount;
    const int length = GenomeLength(nodeCount);
    // Whether the member was built is decided before its generation is read.
    const bool built = animat.IsBuilt();
    SerializeGlidon(ar, animat);
    Exchange(ar, animat.m_generation);
    ExchangeGenome(ar, animat, length > 0 ? length : 0);
    if (ar.IsLoading() && built) {
        animat.DecodeGenome();
    }
    ExchangeNodeOutputs(ar, animat.m_brain, nodeCount);
    for (std::int16_t& flag : animat.m_inputFlags) {
        Exchange(ar, flag);
    }
}

void Serialize(CArchive& ar, CQuorvelDoc& doc)
{
    SerializeAnimatParams(ar, doc.m_animatParams);
    SerializeGlidonParams(ar, doc.m_glidonParams);
    if (ar.IsStoring()) {
        ar << doc.m_cycle << doc.m_count << doc.m_redrawEvery << doc.m_intercourse;
        for (int i = 0; i < doc.m_count; i++) {
            SerializeAnimat(ar, *doc.m_animats[i]);
        }
        return;
    }
    std::int16_t count = 0;
    ar >> doc.m_cycle >> count >> doc.m_redrawEvery >> doc.m_intercourse;
    if (!MemberCountAllowed(count, doc.MostMembers())) {
        // A large world whose records are all there is told apart from a
        // file that is not a world.
        if (MemberCountAllowed(count, kMostLargeMembers)
            && ar.BytesLeft() >= count * RecordBytes(doc.m_animatParams.nodeCount)) {
            throw LargeWorldError(count);
        }
        throw ArchiveError();
    }
    doc.SetPopulation(count);
    for (int i = 0; i < doc.m_count; i++) {
        SerializeAnimat(ar, *doc.m_animats[i]);
    }
}
