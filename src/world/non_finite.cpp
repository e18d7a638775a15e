/*
 * Counts the NaN and infinite doubles among a world's number settings and its members, then puts
 * the counts into words. CountNonFinite adds up the 0 or 1 that NotFinite gives for each value,
 * and DescribeNonFinite sends each kind through Append, which leaves out those with a zero count.
 */
#include "world/non_finite.h"

#include <cmath>

#include "animat/animat.h"
#include "world/quorvel_doc.h"
#include "world/settings_table.h"

namespace {

int NotFinite(double value)
{
    return std::isfinite(value) ? 0 : 1;
}

void Append(std::string& text, int count, const char* one, const char* many)
{
    if (count == 0) {
        return;
    }
    // The comma depends on the text so far, not on the kind, so skipped kinds leave no stray
    // separator.
    if (!text.empty()) {
        text += ", ";
    }
    text += std::to_string(count) + " " + (count == 1 ? one : many);
}

} // namespace

NonFiniteCount CountNonFinite(const CQuorvelDoc& doc)
{
    NonFiniteCount count;
    for (const Setting& s : Settings()) {
        if (s.IsNumber()) {
            count.settings += NotFinite(s.Get(doc));
        }
    }
    for (int i = 0; i < doc.m_count; i++) {
        const CAnimat& m = *doc.m_animats[i];
        // Each coordinate counts by itself: a member with a NaN x and an infinite y adds 2.
        count.positions += NotFinite(m.m_x) + NotFinite(m.m_y);
        count.velocities += NotFinite(m.m_vx) + NotFinite(m.m_vy);
        count.headings += NotFinite(m.m_heading);
        count.energies += NotFinite(m.m_energy);
        count.generations += NotFinite(m.m_generation);
    }
    return count;
}

std::string DescribeNonFinite(const NonFiniteCount& count)
{
    std::string text;
    Append(text, count.settings, "setting", "settings");
    Append(text, count.positions, "position", "positions");
    Append(text, count.velocities, "velocity", "velocities");
    Append(text, count.headings, "heading", "headings");
    Append(text, count.energies, "energy", "energies");
    Append(text, count.generations, "generation", "generations");
    return text;
}
