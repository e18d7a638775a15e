#pragma once
#include <cstdint>
#include <initializer_list>
#include <vector>

#include <gtest/gtest.h>

#include "animat/animat.h"
#include "base/world_limits.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "world/quorvel_doc.h"

// A world of default settings built from a known generator state, with
// helpers to set the members' energies and to add the human glidon.
class WorldTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        doc.m_random.state = 1;
    }

    // Builds the world at count members, the size the next New starts from.
    void Populate(int count)
    {
        populationSize = static_cast<std::int16_t>(count);
        doc.NewWorld(count);
        ASSERT_EQ(doc.m_count, count);
    }

    void SetEnergies(std::initializer_list<double> energies)
    {
        Populate(static_cast<int>(energies.size()));
        int i = 0;
        for (double e : energies) {
            doc.m_animats[i++]->m_energy = e;
        }
    }

    CHumanGlidon& AddHuman()
    {
        doc.m_human = std::make_unique<CHumanGlidon>(&doc.m_glidonParams, doc.m_random, doc.m_nextId);
        doc.m_humanOn = 1;
        return *doc.m_human;
    }

    std::vector<CAnimat*> Members() const
    {
        std::vector<CAnimat*> members;
        for (const auto& animat : doc.m_animats) {
            members.push_back(animat.get());
        }
        return members;
    }

    std::int16_t populationSize = kDefaultMembers;
    CQuorvelDoc doc;
};

// The state of a body, for comparing two runs bit for bit.
struct BodyState {
    double x, y, vx, vy, heading, energy;
    std::int32_t age;
    friend bool operator==(const BodyState&, const BodyState&) = default;
};

inline BodyState StateOf(const CGlidon& g)
{
    return BodyState{g.m_x, g.m_y, g.m_vx, g.m_vy, g.m_heading, g.m_energy, g.m_age};
}
