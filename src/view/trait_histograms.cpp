/*
 * Turns the population into one histogram per trait and writes the histograms out as CSV text.
 * TraitHistograms runs each trait through TraitValues, which reads one number from every member,
 * and MakeHistogram, which bins those numbers over their own range. Genome distance needs an extra
 * pass over the members beforehand to find the reference genome.
 */
#include "view/trait_histograms.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <map>

#include "animat/animat.h"
#include "world/quorvel_doc.h"

int TraitHistogram::Total() const
{
    // Starting from nonFinite makes the total equal the number of values given to MakeHistogram.
    int total = nonFinite;
    for (int c : counts) {
        total += c;
    }
    return total;
}

namespace {

// The member whose genome most members carry exactly; the first of a tie.
int MostCommonGenome(const CQuorvelDoc& doc)
{
    std::map<std::vector<GeneWord>, std::pair<int, int>> seen; // genome -> (count, first member)
    for (int i = 0; i < doc.m_count; ++i) {
        // An entry starts at count 0 with the current index; a genome already seen keeps its first
        // index, and the increment below serves both cases.
        auto [it, fresh] = seen.try_emplace(doc.m_animats[i]->m_genome, 0, i);
        it->second.first++;
    }
    int best = -1;
    int bestCount = 0;
    for (const auto& [genome, entry] : seen) {
        // The map runs in genome order, not member order, so a tie has to be settled by comparing
        // first indexes. With no members best stays -1.
        if (entry.first > bestCount || (entry.first == bestCount && entry.second < best)) {
            best = entry.second;
            bestCount = entry.first;
        }
    }
    return best;
}

// Counts differing bits in the low 16 bits of each word, reading the missing words of a shorter
// genome as 0. For {3} and {1, 1} the words differ by 3^1 = 2 and 0^1 = 1, one bit each, so the
// distance is 2.
int BitsApart(const std::vector<GeneWord>& a, const std::vector<GeneWord>& b)
{
    int bits = 0;
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const unsigned x = i < a.size() ? a[i] : 0u;
        const unsigned y = i < b.size() ? b[i] : 0u;
        bits += std::popcount(static_cast<unsigned>((x ^ y) & 0xffffu));
    }
    return bits;
}

std::string Exact(double v)
{
    char text[40];
    // Seventeen significant digits let a double be read back to the same value.
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

} // namespace

std::vector<double> TraitValues(const CQuorvelDoc& doc, TraitKind kind)
{
    std::vector<double> values;
    values.reserve(static_cast<std::size_t>(std::max<int>(0, doc.m_count)));
    // Found once, before the loop, because it scans the whole population; the other traits do not
    // use it.
    const int common = kind == kTraitGenomeDistance ? MostCommonGenome(doc) : -1;
    for (int i = 0; i < doc.m_count; ++i) {
        const CAnimat& a = *doc.m_animats[i];
        switch (kind) {
        case kTraitEnergy:
            values.push_back(a.m_energy);
            break;
        case kTraitAge:
            values.push_back(static_cast<double>(a.m_age));
            break;
        case kTraitGeneration:
            values.push_back(a.m_generation);
            break;
        case kTraitSpeed:
            values.push_back(std::sqrt(a.m_vx * a.m_vx + a.m_vy * a.m_vy));
            break;
        default:
            values.push_back(common >= 0 ? BitsApart(a.m_genome, doc.m_animats[common]->m_genome) : 0.0);
            break;
        }
    }
    return values;
}

TraitHistogram MakeHistogram(const std::string& name, const std::vector<double>& values, int bins)
{
    TraitHistogram h;
    h.name = name;
    h.counts.assign(static_cast<std::size_t>(std::max(1, bins)), 0);
    bool any = false;
    for (double v : values) {
        // A NaN or infinity here would spoil the range for all the other values. If none is
        // finite, low and high stay 0.
        if (!std::isfinite(v)) {
            continue;
        }
        h.low = any ? std::min(h.low, v) : v;
        h.high = any ? std::max(h.high, v) : v;
        any = true;
    }
    const double span = h.high - h.low;
    const int n = static_cast<int>(h.counts.size());
    for (double v : values) {
        if (!std::isfinite(v)) {
            h.nonFinite++;
            continue;
        }
        int bin = 0;
        if (span > 0.0 && std::isfinite(span)) {
            // For values 0, 5 and 10 in 4 bins, 5 gives 0.5 * 4 = bin 2, while 10 gives 4 and is
            // clamped to bin 3, so the largest value falls in the last bin. Equal values, or a
            // span that overflows to infinity, skip this and land in bin 0.
            bin = std::clamp(static_cast<int>(std::floor((v - h.low) / span * n)), 0, n - 1);
        }
        h.counts[static_cast<std::size_t>(bin)]++;
    }
    return h;
}

std::vector<TraitHistogram> TraitHistograms(const CQuorvelDoc& doc, int bins)
{
    // The order must match TraitKind, because k indexes this table and is also cast to the kind.
    static const char* const names[kTraitCount] = {"energy", "age", "generation", "speed", "genome_distance"};
    std::vector<TraitHistogram> histograms;
    for (int k = 0; k < kTraitCount; ++k) {
        histograms.push_back(MakeHistogram(names[k], TraitValues(doc, static_cast<TraitKind>(k)), bins));
    }
    return histograms;
}

std::string TraitHistogramsCsv(const std::vector<TraitHistogram>& histograms)
{
    std::string text = "trait,bin_low,bin_high,count\n";
    for (const TraitHistogram& h : histograms) {
        const int n = static_cast<int>(h.counts.size());
        const double width = (h.high - h.low) / n;
        for (int i = 0; i < n; ++i) {
            const double low = h.low + width * i;
            // The last edge is taken from h.high itself, so rounding in width * n cannot shift it.
            const double high = i + 1 == n ? h.high : h.low + width * (i + 1);
            text += h.name + "," + Exact(low) + "," + Exact(high) + "," + std::to_string(h.counts[static_cast<std::size_t>(i)]) + "\n";
        }
        if (h.nonFinite > 0) {
            text += h.name + ",nan,nan," + std::to_string(h.nonFinite) + "\n";
        }
    }
    return text;
}
