#pragma once
#include "animat/animat.h"
#include "animat/animat_params.h"

// Puts a member at a chosen state.
inline void PlaceMember(CAnimat& a, double x, double y, double heading, double energy = 1.0,
                        std::int32_t age = 0)
{
    a.m_x = x;
    a.m_y = y;
    a.m_vx = 0.0;
    a.m_vy = 0.0;
    a.m_heading = heading;
    a.m_energy = energy;
    a.m_age = age;
}

// Gives a member a genome whose brain never fires (every threshold at the
// top, every weight 0), the widest senses and no mutation, so that it drifts
// only under gravity and drag and can be arranged exactly.
inline void MakeQuiet(CAnimat& a)
{
    const int n = a.m_pAnimatParams->nodeCount;
    for (std::size_t i = 0; i < a.m_genome.size(); i++) {
        GeneWord word = 0;
        if (i >= 1 && i <= 7) {
            word = 0xFFFF;
        } else if (i >= 8 && i < static_cast<std::size_t>(8 + n)) {
            word = 0x7FFF;
        }
        a.m_genome[i] = word;
    }
    a.DecodeGenome();
}
