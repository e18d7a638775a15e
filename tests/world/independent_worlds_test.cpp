// Worlds side by side: each draws from its own generator and numbers its
// glidons from its own counter, so stepping one never changes another.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "animat/animat.h"
#include "base/null_surface.h"
#include "glidon/human_glidon.h"
#include "io/world_bytes.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"

namespace {

struct WorldSetup {
    std::uint32_t seed;
    int members;
    bool intercourse;
    bool human;
    int threads;
};

std::unique_ptr<CQuorvelDoc> Build(const WorldSetup& s)
{
    auto doc = std::make_unique<CQuorvelDoc>();
    doc->m_random.state = s.seed;
    doc->m_intercourse = s.intercourse ? 1 : 0;
    doc->SetCycleThreads(s.threads);
    doc->NewWorld(s.members);
    if (s.human) {
        doc->OnSimulationHuman();
        doc->m_human->m_thrust = 1;
    }
    // Deaths and births early, so that the short runs draw parents and
    // genomes.
    doc->m_animatParams.breedingAge = 5;
    for (int i = 0; i < doc->m_count; i += 7) {
        doc->m_animats[static_cast<std::size_t>(i)]->m_energy = 0.001 * (1 + i % 5);
    }
    doc->m_paused = 0;
    return doc;
}

void Step(CQuorvelDoc& doc)
{
    NullSurface surface;
    WorldPicture picture(doc);
    AdvanceAndDraw(picture, surface);
}

struct Print {
    std::vector<unsigned char> bytes;
    std::uint32_t random;
    std::int32_t nextId;
    std::vector<std::int32_t> ids;
    friend bool operator==(const Print&, const Print&) = default;
};

Print PrintOf(CQuorvelDoc& doc)
{
    Print p;
    EXPECT_EQ(WorldToBytes(doc, p.bytes), 0);
    p.random = doc.m_random.state;
    p.nextId = doc.m_nextId;
    for (const auto& animat : doc.m_animats) {
        p.ids.push_back(animat->m_id);
    }
    if (doc.HumanOn()) {
        p.ids.push_back(doc.m_human->m_id);
    }
    return p;
}

constexpr int kCycles = 300;

} // namespace

TEST(IndependentWorlds, InterleavedStepsEqualWorldsRunApart)
{
    const WorldSetup pairs[][2] = {
        {{1, 25, false, false, 1}, {1, 25, false, false, 1}},  // the same world twice
        {{1, 30, false, true, 1}, {7, 200, true, false, 3}},
        {{3, 120, true, true, 2}, {5, 40, false, true, 0}},
    };
    for (const auto& pair : pairs) {
        Print apart[2];
        for (int w = 0; w < 2; ++w) {
            auto doc = Build(pair[w]);
            const std::uint32_t built = doc->m_random.state;
            for (int i = 0; i < kCycles; ++i) {
                Step(*doc);
            }
            EXPECT_NE(doc->m_random.state, built) << "the run drew nothing";
            apart[w] = PrintOf(*doc);
        }
        // Built one after the other, then stepped in turns, the second now
        // and then twice in a row.
        auto first = Build(pair[0]);
        auto second = Build(pair[1]);
        int steps[2] = {0, 0};
        while (steps[0] < kCycles || steps[1] < kCycles) {
            if (steps[0] < kCycles) {
                Step(*first);
                ++steps[0];
            }
            for (int k = 0; k < 1 + steps[1] % 3 && steps[1] < kCycles; ++k) {
                Step(*second);
                ++steps[1];
            }
        }
        EXPECT_TRUE(PrintOf(*first) == apart[0]) << pair[0].seed;
        EXPECT_TRUE(PrintOf(*second) == apart[1]) << pair[1].seed;
    }
}

// A new world starts its generator at state 1 and its numbers at 0, whatever
// the worlds before it drew; New and Open leave both where they stand.
TEST(IndependentWorlds, EachWorldStartsFromTheProgramsStartState)
{
    auto busy = Build({9, 50, false, true, 1});
    for (int i = 0; i < 50; ++i) {
        Step(*busy);
    }
    CQuorvelDoc fresh;
    EXPECT_EQ(fresh.m_random.state, 1u);
    EXPECT_EQ(fresh.m_nextId, 0);
    fresh.NewWorld(10);
    EXPECT_EQ(fresh.m_animats[0]->m_id, 0);
    EXPECT_EQ(fresh.m_animats[9]->m_id, 9);
    const std::uint32_t state = fresh.m_random.state;
    fresh.ResetForNew();
    EXPECT_EQ(fresh.m_random.state, state);
    EXPECT_EQ(fresh.m_nextId, 10);
    fresh.NewWorld(3);
    EXPECT_EQ(fresh.m_animats[0]->m_id, 10);
}
