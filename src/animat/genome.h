#pragma once
#include <cstdint>

using GeneWord = std::uint16_t;

// Gene words of a genome for a brain of n nodes (GenomeWords in
// base/world_limits.h), as a signed 16-bit count.
std::int16_t GenomeLength(std::int32_t nodeCount);
// Bit 15 is the sign, bits 0..14 the magnitude; 0x8000 gives -32768.
std::int16_t DecodeGeneValue(GeneWord word);
// The operators draw from the world's generator, in the order written.
struct RandomGenerator;
GeneWord RandomGeneWord(RandomGenerator& random);
GeneWord MutateGeneWord(RandomGenerator& random, GeneWord rate, GeneWord& word);
GeneWord CrossGeneWord(RandomGenerator& random, GeneWord parent1, GeneWord parent2, GeneWord rate);

class CGlidon;
void PlaceOffspring(const CGlidon& parent1, const CGlidon& parent2, CGlidon& child);
