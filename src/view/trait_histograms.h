#pragma once
#include <cstdint>
#include <string>
#include <vector>

class CQuorvelDoc;

// The spread of one trait over the population: counts of the members in
// equal bins from the least value to the largest (values that are not
// finite are counted apart).
struct TraitHistogram {
    std::string name;
    double low = 0.0;
    double high = 0.0;
    std::vector<int> counts;
    int nonFinite = 0;
    int Total() const;
};

// The traits of the Population window, in order: energy, age, generation,
// speed (the length of the velocity), and each genome's distance in bits to
// the population's most common genome (the one most members carry word for
// word; of several, the first member's).
enum TraitKind : int { kTraitEnergy, kTraitAge, kTraitGeneration, kTraitSpeed, kTraitGenomeDistance, kTraitCount };

std::vector<TraitHistogram> TraitHistograms(const CQuorvelDoc& doc, int bins = 20);
// The values of one trait, member by member.
std::vector<double> TraitValues(const CQuorvelDoc& doc, TraitKind kind);
// Counts values into bins over their own range.
TraitHistogram MakeHistogram(const std::string& name, const std::vector<double>& values, int bins);

// trait,bin_low,bin_high,count: one row per bin, then one per trait with
// values that are not finite (bin_low and bin_high "nan").
std::string TraitHistogramsCsv(const std::vector<TraitHistogram>& histograms);
