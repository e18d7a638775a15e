#pragma once
#include <cstdint>
#include <string>

class CQuorvelDoc;

// Figures of a world, for the runner's reports and the desktop program's charts.
struct WorldStats {
    std::int32_t cycle = 0;
    int members = 0;
    int living = 0;            // energy above 0
    double meanEnergy = 0.0;   // 0 for an empty world
    double meanGeneration = 0.0;
    double maxGeneration = 0.0;
    double homogenesis = 0.0;
    int nonFinite = 0;         // doubles of the settings and members that are not finite
    int distinctGenomes = 0;   // members whose genomes differ word for word
    double meanHamming = 0.0;  // genome bits that differ, averaged over every pair of members
};

WorldStats ComputeStats(const CQuorvelDoc& doc);

// cycle=C members=M living=L mean_energy=E max_generation=G homogenesis=H non_finite=N
// distinct_genomes=D mean_hamming=H (new figures go at the end)
std::string StatsLine(const WorldStats& stats);
extern const char* const kCsvHeader;
// cycle,members,living,mean_energy,mean_generation,max_generation,homogenesis,non_finite,
// distinct_genomes,mean_hamming
std::string CsvRow(const WorldStats& stats);
