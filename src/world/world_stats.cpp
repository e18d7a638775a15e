/*
 * Reduces a world to one record of figures and writes that record as text. ComputeStats walks the
 * members once for the sums and the living, then hands the same members to the homogenesis and
 * diversity measures. StatsLine and CsvRow format a finished record and never touch the world; the
 * mean generation appears in the CSV row alone.
 */
#include "world/world_stats.h"

#include <cmath>
#include <cstdio>

#include "animat/animat.h"
#include "animat/genome_diversity.h"
#include "animat/homogenesis.h"
#include "world/non_finite.h"
#include "world/quorvel_doc.h"

// The names follow the order in which CsvRow prints its values, so a new column needs the same
// place in both.
const char* const kCsvHeader =
    "cycle,members,living,mean_energy,mean_generation,max_generation,homogenesis,non_finite,distinct_genomes,"
    "mean_hamming";

WorldStats ComputeStats(const CQuorvelDoc& doc)
{
    WorldStats stats;
    stats.cycle = doc.m_cycle;
    stats.members = doc.m_count;
    stats.nonFinite = CountNonFinite(doc).Total();
    // An empty world leaves here with zeros, before member 0 is read and before the divisions by
    // the count.
    if (doc.m_count <= 0) {
        return stats;
    }
    double energy = 0.0;
    double generation = 0.0;
    // Starting from a member instead of 0 keeps the result right when every generation is
    // negative: -3 and -1 give -1.
    stats.maxGeneration = doc.m_animats[0]->m_generation;
    for (int i = 0; i < doc.m_count; i++) {
        const CAnimat& animat = *doc.m_animats[i];
        if (!animat.IsDead()) {
            stats.living++;
        }
        // The dead count in both means: energies 1.0 and -0.5 give a mean of 0.25 with one living.
        energy += animat.m_energy;
        generation += animat.m_generation;
        // A NaN anywhere makes the largest generation NaN: none is larger.
        if (std::isnan(animat.m_generation) || animat.m_generation > stats.maxGeneration) {
            stats.maxGeneration = animat.m_generation;
        }
    }
    stats.meanEnergy = energy / doc.m_count;
    stats.meanGeneration = generation / doc.m_count;
    const std::vector<const CAnimat*> members = doc.MemberPointers();
    stats.homogenesis = Homogenesis(members.data(), doc.m_count);
    const GenomeDiversity diversity = MeasureDiversity(members.data(), doc.m_count);
    stats.distinctGenomes = diversity.distinct;
    stats.meanHamming = diversity.meanHamming;
    return stats;
}

std::string StatsLine(const WorldStats& stats)
{
    char line[256];
    std::snprintf(line, sizeof line,
                  "cycle=%ld members=%d living=%d mean_energy=%.17g max_generation=%.17g homogenesis=%.17g"
                  " non_finite=%d distinct_genomes=%d mean_hamming=%.17g",
                  static_cast<long>(stats.cycle), stats.members, stats.living, stats.meanEnergy,
                  stats.maxGeneration, stats.homogenesis, stats.nonFinite, stats.distinctGenomes,
                  stats.meanHamming);
    return line;
}

std::string CsvRow(const WorldStats& stats)
{
    char line[256];
    // Seventeen significant digits are enough to read each finite double back exactly.
    std::snprintf(line, sizeof line, "%ld,%d,%d,%.17g,%.17g,%.17g,%.17g,%d,%d,%.17g",
                  static_cast<long>(stats.cycle), stats.members, stats.living, stats.meanEnergy,
                  stats.meanGeneration, stats.maxGeneration, stats.homogenesis, stats.nonFinite,
                  stats.distinctGenomes, stats.meanHamming);
    return line;
}
