// Gene words and the bit-level genetic operators. Every random draw comes from
// the world's generator, in the order written here.
#include "animat/genome.h"

#include "base/world_limits.h"
#include "glidon/random.h"

std::int16_t GenomeLength(std::int32_t nodeCount)
{
    const std::int64_t words = GenomeWords(nodeCount);
    // Only the low 16 bits survive: 40000 words come out as -25536, which the constructor of
    // CNeuralGlidon and Homogenesis both turn away as not positive.
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(static_cast<std::uint64_t>(words)));
}

std::int16_t DecodeGeneValue(GeneWord word)
{
    if (word < 0x8000u) {
        return static_cast<std::int16_t>(word);
    }
    // The last line would turn this word into 0, its magnitude bits being clear; 0x8001 gives -1
    // there.
    if (word == 0x8000u) {
        return -32768;
    }
    return static_cast<std::int16_t>(-static_cast<int>(word & 0x7fffu));
}

GeneWord RandomGeneWord(RandomGenerator& random)
{
    const unsigned r1 = static_cast<unsigned>(random.Draw());
    const unsigned r2 = static_cast<unsigned>(random.Draw());
    return static_cast<GeneWord>((r1 << 1) ^ r2);
}

GeneWord MutateGeneWord(RandomGenerator& random, GeneWord rate, GeneWord& word)
{
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) {
        const auto r = static_cast<unsigned>(random.Draw());
        // Four times the draw, cut to 16 bits, is a multiple of 4, so rates 0 to 3 act alike, and
        // even rate 0 flips a bit when the draw's low 14 bits are clear.
        if (static_cast<GeneWord>(r * 4u) <= rate) {
            mask |= 1u << i;
        }
    }
    word = static_cast<GeneWord>(word ^ mask);
    return word;
}

GeneWord CrossGeneWord(RandomGenerator& random, GeneWord parent1, GeneWord parent2, GeneWord rate)
{
    const unsigned r1 = static_cast<unsigned>(random.Draw());
    const unsigned r2 = static_cast<unsigned>(random.Draw());
    const unsigned m = ((r1 << 1) ^ r2) & 0xffffu;
    // A set mask bit takes parent1's bit: m = 0x00ff with 0x1234 and 0xabcd gives 0xab34.
    GeneWord child = static_cast<GeneWord>((m & parent1) | (~m & parent2));
    return MutateGeneWord(random, rate, child);
}
