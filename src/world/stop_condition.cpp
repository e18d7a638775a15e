/*
 * Judges from the world's cycle counter or its number of living members whether a run should end,
 * and gives the word for the condition.
 */
#include "world/stop_condition.h"

#include "animat/animat.h"
#include "world/quorvel_doc.h"

int LivingCount(const CQuorvelDoc& doc)
{
    int living = 0;
    for (int i = 0; i < doc.m_count; ++i) {
        living += doc.m_animats[i]->m_energy > 0.0 ? 1 : 0;
    }
    return living;
}

bool StopCondition::Met(const CQuorvelDoc& doc) const
{
    switch (kind) {
    case Kind::kNone:
        return false;
    case Kind::kCycle:
        return doc.m_cycle >= value;
    case Kind::kExtinct:
        return LivingCount(doc) == 0;
    case Kind::kBelow:
        // With a value of 5, a world of 5 living goes on and one of 4 stops.
        return LivingCount(doc) < value;
    }
    return false;
}

const char* StopCondition::Word() const
{
    switch (kind) {
    case Kind::kNone:
        return "none";
    case Kind::kCycle:
        return "cycle";
    case Kind::kExtinct:
        return "extinct";
    case Kind::kBelow:
        return "below";
    }
    return "none";
}
