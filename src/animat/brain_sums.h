#pragma once
// One synchronous cycle of the nodes of a brain of at most 64 nodes: each
// node's sum is the weights of its links whose source is set in `active`
// (bit s for the node at position s, none at or past the brain's size), then
// its output is whether the sum exceeds its threshold. The sums add in
// 32-bit wrapping arithmetic, so the order of the links does not change a
// bit of them.
//
// Two ways to the same bits: the plain one, and one eight links at a time
// on processors that have the instructions for it (AVX2 on x86-64), chosen
// when the program starts.
#include <cstdint>

struct BrainNode;

namespace brain_sums {

// Nodes first up to last are cycled; returns how many of them are set after.
using CycleNodes = int (*)(BrainNode* nodes, int first, int last, std::uint64_t active);

int CyclePlain(BrainNode* nodes, int first, int last, std::uint64_t active);
// The fastest way this processor has.
CycleNodes Fastest();
// The eight-at-a-time way where the processor has it; else none.
CycleNodes Wide();

} // namespace brain_sums
