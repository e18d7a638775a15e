#pragma once
#include <cstdint>

// The limits a world is built within and the constants of the genome, in one
// place for the world, the reader of files, the dialogs and the runner.

// Members of a world: a new world and a file hold 3 .. 1000 (a file may also
// hold an empty world); a new world holds 25 unless told otherwise.
inline constexpr int kLeastMembers = 3;
inline constexpr int kMostMembers = 1000;
inline constexpr int kDefaultMembers = 25;
// Worlds the runner makes and opens when asked for large ones: up to the
// largest count a file's 16-bit member count holds.
inline constexpr int kMostLargeMembers = 32767;

// A brain has 4 input and 4 output nodes and up to 24 hidden nodes between.
inline constexpr int kInputNodes = 4;
inline constexpr int kOutputNodes = 4;
inline constexpr int kFixedNodes = kInputNodes + kOutputNodes;
inline constexpr int kLeastHiddenNodes = 0;
inline constexpr int kMostHiddenNodes = 24;
inline constexpr int kLeastNodes = kFixedNodes + kLeastHiddenNodes; // 8
inline constexpr int kMostNodes = kFixedNodes + kMostHiddenNodes;   // 32

// A gene word is 16 bits; its value as a fraction is word / 65535.
inline constexpr int kMostGeneWord = 65535;
inline constexpr double kGeneWordScale = 1.5259021896696422e-05; // 1 / 65535
// The initial-mutation setting: -1 draws the gene at random, else the gene.
inline constexpr int kRandomMutation = -1;

// A genome: word 0 the mutation rate, words 1..7 the senses, then for each of
// the n nodes its threshold and the weights of its links.
inline constexpr int kFirstBrainWord = 8;
constexpr std::int64_t GenomeWords(std::int64_t nodeCount)
{
    return nodeCount * (nodeCount - 3) + kFirstBrainWord;
}
