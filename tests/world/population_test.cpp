// Construction, emptying, resizing and the two searches over the members.
#include <cmath>

#include "world_fixture.h"

using PopulationTest = WorldTest;

TEST_F(PopulationTest, ConstructionGivesAnEmptyPausedWorldWithDefaults)
{
    // A second document is built because the fixture has already changed the generator of its own.
    CQuorvelDoc fresh;
    EXPECT_EQ(fresh.m_cycle, 0);
    EXPECT_EQ(fresh.m_redrawEvery, 1);
    EXPECT_EQ(fresh.m_paused, 1);
    EXPECT_EQ(fresh.m_intercourse, 0);
    EXPECT_EQ(fresh.m_humanOn, 0);
    EXPECT_EQ(fresh.m_count, 0);
    EXPECT_TRUE(fresh.m_animats.empty());
    EXPECT_EQ(fresh.m_animatParams.nodeCount, 8);
    EXPECT_EQ(fresh.m_animatParams.initialMutation, -1);
    EXPECT_EQ(fresh.m_glidonParams.radius, 0.01);
    EXPECT_EQ(fresh.m_glidonParams.zoom, 1);
    EXPECT_FALSE(fresh.IsModified());
    // Nothing was drawn from the generator.
    EXPECT_EQ(doc.m_random.state, 1u);
}

TEST_F(PopulationTest, SetPopulationWithTheCurrentCountChangesNothing)
{
    Populate(5);
    // The address of the storage is compared along with the member pointers, so rebuilding the
    // array with the same members would also be noticed.
    const auto* array = doc.m_animats.data();
    const std::vector<CAnimat*> before = Members();
    // Replacing a member by a new one would draw from the generator, and an unchanged state rules
    // that out.
    const std::uint32_t state = doc.m_random.state;
    EXPECT_TRUE(doc.SetPopulation(5));
    EXPECT_EQ(doc.m_animats.data(), array);
    EXPECT_EQ(Members(), before);
    EXPECT_EQ(doc.m_random.state, state);
}

TEST_F(PopulationTest, SetPopulationZeroReleasesEverything)
{
    Populate(7);
    EXPECT_TRUE(doc.SetPopulation(0));
    EXPECT_EQ(doc.m_count, 0);
    EXPECT_TRUE(doc.m_animats.empty());
    // The storage itself has to be given back. A plain clear() would empty the vector but keep its
    // capacity.
    EXPECT_EQ(doc.m_animats.capacity(), 0u);
}

TEST_F(PopulationTest, GrowingKeepsTheMembersInOrderAndAddsNewOnes)
{
    Populate(3);
    // Growing may move the vector's storage, but the members are held by pointer, so the objects
    // must stay at their old addresses.
    const std::vector<CAnimat*> before = Members();
    // Read before the growth: positions 3, 4 and 5 must then carry this id, the next and the one
    // after.
    const std::int32_t nextId = doc.m_nextId;
    EXPECT_TRUE(doc.SetPopulation(6));
    ASSERT_EQ(doc.m_count, 6);
    for (int i = 0; i < 3; i++) {
        EXPECT_EQ(doc.m_animats[i].get(), before[i]);
    }
    for (int i = 3; i < 6; i++) {
        EXPECT_EQ(doc.m_animats[i]->m_id, nextId + (i - 3));
        EXPECT_EQ(doc.m_animats[i]->m_generation, 1.0);
        // Members point at the document's own parameter records, so a changed setting reaches them
        // without being copied to each.
        EXPECT_EQ(doc.m_animats[i]->m_pParams, &doc.m_glidonParams);
        EXPECT_EQ(doc.m_animats[i]->m_pAnimatParams, &doc.m_animatParams);
        EXPECT_EQ(doc.m_animats[i]->m_showVision, 0);
    }
}

// Each new member is placed (six draws) and then gets a random genome (two
// draws a word); nothing else draws while a member is built.
TEST_F(PopulationTest, ANewMemberDrawsItsPlaceThenItsGenome)
{
    doc.m_random.state = 99;
    Populate(1);
    // The expected state comes from a separate generator with the same seed, advanced by 6 + 2 *
    // 48 = 102 draws. One draw more or fewer leaves a different state.
    EXPECT_EQ(doc.m_random.state, [] {
        RandomGenerator random{99};
        for (int i = 0; i < 6 + 2 * 48; i++) {
            random.Draw();
        }
        return random.state;
    }());
}

TEST_F(PopulationTest, ShrinkingRemovesTheWeakestAndMovesTheLastIntoTheGap)
{
    SetEnergies({0.9, 0.5, 0.7, 0.3, 0.8});
    const std::vector<CAnimat*> before = Members();
    EXPECT_TRUE(doc.SetPopulation(4));
    ASSERT_EQ(doc.m_count, 4);
    EXPECT_EQ(doc.m_animats.size(), 4u);
    // Position 3 held the lowest energy, 0.3, and former member 4 now fills it. The others keep
    // their places, so removal does not shift the members behind the gap.
    EXPECT_EQ(Members(), (std::vector<CAnimat*>{before[0], before[1], before[2], before[4]}));
}

TEST_F(PopulationTest, ShrinkingByMoreThanOneRepeatsTheRemoval)
{
    SetEnergies({0.9, 0.5, 0.7, 0.3, 0.8});
    const std::vector<CAnimat*> before = Members();
    // First member 3 goes (0.3) and member 4 takes its place; then member 1
    // (0.5) goes and the new last, former member 4, moves into position 1.
    EXPECT_TRUE(doc.SetPopulation(3));
    EXPECT_EQ(Members(), (std::vector<CAnimat*>{before[0], before[4], before[2]}));
}

TEST_F(PopulationTest, DeleteContentsRemovesMembersAndTheHumanGlidonOnly)
{
    Populate(4);
    AddHuman();
    // These four values all differ from those of a new document (0, 1, 1 and 0), so a reset to the
    // defaults could not pass unnoticed.
    doc.m_cycle = 12;
    doc.m_redrawEvery = 7;
    doc.m_paused = 0;
    doc.m_intercourse = 1;
    doc.DeleteContents();
    EXPECT_EQ(doc.m_count, 0);
    EXPECT_TRUE(doc.m_animats.empty());
    EXPECT_EQ(doc.m_humanOn, 0);
    EXPECT_EQ(doc.m_human.get(), nullptr);
    EXPECT_EQ(doc.m_cycle, 12);
    EXPECT_EQ(doc.m_redrawEvery, 7);
    EXPECT_EQ(doc.m_paused, 0);
    EXPECT_EQ(doc.m_intercourse, 1);
}

struct WeakestCase {
    std::vector<double> energies;
    int expected;
};

class FindWeakestTest : public WorldTest, public ::testing::WithParamInterface<WeakestCase> {};

// The rows fit one rule: member 0 is the candidate whatever its energy, and a later member
// replaces it only with an energy that is above zero and strictly lower. Ties therefore go to the
// earlier position.
TEST_P(FindWeakestTest, NamesTheMemberToSacrifice)
{
    const WeakestCase& c = GetParam();
    Populate(static_cast<int>(c.energies.size()));
    for (std::size_t i = 0; i < c.energies.size(); i++) {
        doc.m_animats[i]->m_energy = c.energies[i];
    }
    EXPECT_EQ(doc.FindWeakest(), c.expected);
}

// In {0.3, 0.0, -1.0} neither later value is above zero, so 0 stays. In {0.6, 0.4, -0.2, 0.4}
// member 1 takes over, the negative is passed over and the equal 0.4 does not displace it. A NaN
// fails each comparison, so {0.9, NAN, 0.5} gives 2.
INSTANTIATE_TEST_SUITE_P(
    Table, FindWeakestTest,
    ::testing::Values(WeakestCase{{0.6, 0.4, -0.2, 0.4}, 1}, WeakestCase{{0.0, 0.4, -0.2, 0.4}, 0},
                      WeakestCase{{0.3, 0.0, -1.0}, 0}, WeakestCase{{-0.5, 0.2}, 0},
                      WeakestCase{{0.5}, 0}, WeakestCase{{0.5, 0.5, 0.5}, 0},
                      WeakestCase{{0.9, 0.2, 0.2, 0.1}, 3}, WeakestCase{{0.9, 0.2, 0.2, 0.3}, 1},
                      WeakestCase{{0.9, NAN, 0.5}, 2}));

TEST_F(PopulationTest, SearchesOfAnEmptyWorldFindNothing)
{
    // The answer for no members is -1, which is no valid position, so a caller must test for it
    // before indexing.
    EXPECT_EQ(doc.FindWeakest(), -1);
}

TEST_F(PopulationTest, NewWorldKeepsTheSettingsAndRestartsTheCounter)
{
    Populate(3);
    AddHuman();
    // The settings below get values other than the defaults so that it shows whether they were
    // kept. The path, the modified flag, the human and the counter are set so that it shows
    // whether they were cleared.
    doc.m_cycle = 500;
    doc.m_paused = 0;
    doc.m_redrawEvery = 9;
    doc.m_intercourse = 1;
    doc.m_glidonParams.zoom = -3;
    doc.m_glidonParams.style = STYLE_CIRCLE;
    doc.SetPathName("old.sim");
    doc.SetModifiedFlag();
    doc.NewWorld(6);
    EXPECT_EQ(doc.m_count, 6);
    EXPECT_EQ(doc.m_humanOn, 0);
    EXPECT_EQ(doc.m_cycle, 0);
    EXPECT_EQ(doc.m_paused, 0);
    EXPECT_EQ(doc.m_redrawEvery, 9);
    EXPECT_EQ(doc.m_intercourse, 1);
    EXPECT_EQ(doc.m_glidonParams.zoom, -3);
    EXPECT_EQ(doc.m_glidonParams.style, STYLE_CIRCLE);
    EXPECT_EQ(doc.GetPathName(), "");
    // The flag has to end clear although members have just been built, so a new world does not
    // count as having unsaved changes.
    EXPECT_FALSE(doc.IsModified());
}
