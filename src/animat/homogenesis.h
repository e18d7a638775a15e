#pragma once

class CAnimat;

// How alike the genomes are, bit by bit: 1 when all are equal, 0 for an
// empty population.
double Homogenesis(const CAnimat* const* population, int count);
