// One cycle of the world: the order of its passes, replacement of the dead
// and breeding on contact.
#include "glidon/angle.h"
#include "member_setup.h"
#include "world_fixture.h"

namespace {

std::uint32_t StateAfterDraws(std::uint32_t state, int draws)
{
    RandomGenerator random{state};
    for (int i = 0; i < draws; i++) {
        random.Draw();
    }
    return random.state;
}

// The two parents ReplaceDead draws from the given state, and how many
// numbers it takes to find them.
struct ParentDraw {
    int p1, p2, draws;
};

ParentDraw DrawParents(std::uint32_t state, int dead, int count)
{
    RandomGenerator random{state};
    ParentDraw d{0, 0, 0};
    do {
        d.p1 = random.Draw() % count;
        d.p2 = random.Draw() % count;
        d.draws += 2;
    } while (d.p1 == dead || d.p2 == dead || d.p1 == d.p2);
    return d;
}

constexpr int kDrawsPerChild = 18 * 48;

} // namespace

using CycleTest = WorldTest;

TEST_F(CycleTest, ADeadMemberIsReplacedInTheSamePassAtTheSameIndex)
{
    Populate(5);
    doc.m_glidonParams.radius = 0.0; // no contacts: only the life pass acts
    const double generations[5] = {1.0, 2.0, 3.0, 4.0, 8.0};
    for (int i = 0; i < 5; i++) {
        doc.m_animats[i]->m_generation = generations[i];
    }
    CAnimat* dead = doc.m_animats[2].get();
    const std::int32_t id = dead->m_id;
    dead->m_energy = 0.0;
    BodyState before[5];
    for (int i = 0; i < 5; i++) {
        before[i] = StateOf(*doc.m_animats[i]);
    }
    const std::uint32_t state = doc.m_random.state;
    const ParentDraw parents = DrawParents(state, 2, 5);

    doc.RunCycle();

    ASSERT_EQ(doc.m_animats[2].get(), dead);
    EXPECT_EQ(dead->m_id, id);
    EXPECT_EQ(dead->m_generation, (generations[parents.p2] + generations[parents.p1]) * 0.5 + 1.0);
    // The child was not stepped: fresh energy and age, no velocity.
    EXPECT_EQ(dead->m_energy, 1.0);
    EXPECT_EQ(dead->m_age, 0);
    EXPECT_EQ(dead->m_vx, 0.0);
    EXPECT_EQ(dead->m_vy, 0.0);
    // Parents above index 2 had already moved when the child was placed,
    // those below had not.
    auto positionAtBirth = [&](int p) {
        return p > 2 ? StateOf(*doc.m_animats[p]) : before[p];
    };
    EXPECT_EQ(dead->m_x, (positionAtBirth(parents.p2).x + positionAtBirth(parents.p1).x) * 0.5);
    EXPECT_EQ(dead->m_y, (positionAtBirth(parents.p2).y + positionAtBirth(parents.p1).y) * 0.5);
    // The parent draws and the child's genome are all that was drawn.
    EXPECT_EQ(doc.m_random.state, StateAfterDraws(state, parents.draws + kDrawsPerChild));
    for (int i : {0, 1, 3, 4}) {
        EXPECT_EQ(doc.m_animats[i]->m_age, 1) << i;
    }
}

TEST_F(CycleTest, EveryDeadMemberIsReplacedFromTheLastDown)
{
    Populate(6);
    doc.m_glidonParams.radius = 0.0;
    doc.m_animats[1]->m_energy = -1.0;
    doc.m_animats[4]->m_energy = 0.0;
    const std::uint32_t state = doc.m_random.state;
    const ParentDraw first = DrawParents(state, 4, 6);
    const ParentDraw second = DrawParents(StateAfterDraws(state, first.draws + kDrawsPerChild), 1, 6);
    doc.RunCycle();
    EXPECT_EQ(doc.m_animats[1]->m_energy, 1.0);
    EXPECT_EQ(doc.m_animats[4]->m_energy, 1.0);
    EXPECT_EQ(doc.m_random.state, StateAfterDraws(state, first.draws + second.draws + 2 * kDrawsPerChild));
}

TEST_F(CycleTest, WithIntercourseTheDeadStayWhereTheyAre)
{
    Populate(5);
    doc.m_intercourse = 1;
    CAnimat* dead = doc.m_animats[2].get();
    dead->m_energy = 0.0;
    const BodyState before = StateOf(*dead);
    const double generation = dead->m_generation;
    for (int cycle = 0; cycle < 20; cycle++) {
        doc.RunCycle();
    }
    EXPECT_EQ(doc.m_count, 5);
    ASSERT_EQ(doc.m_animats[2].get(), dead);
    EXPECT_FALSE(dead->m_energy > 0.0);
    EXPECT_EQ(dead->m_x, before.x);
    EXPECT_EQ(dead->m_y, before.y);
    EXPECT_EQ(dead->m_age, before.age);
    EXPECT_EQ(dead->m_generation, generation);
}

// With fewer than three members no pair of distinct parents exists: the dead
// member stays and the generator is not touched.
TEST_F(CycleTest, FewerThanThreeMembersLeaveTheDeadInPlace)
{
    for (int count : {1, 2}) {
        Populate(count);
        CAnimat* dead = doc.m_animats[count - 1].get();
        dead->m_energy = 0.0;
        const BodyState before = StateOf(*dead);
        const std::uint32_t state = doc.m_random.state;
        doc.RunCycle();
        EXPECT_EQ(doc.m_count, count);
        EXPECT_EQ(doc.m_animats[count - 1].get(), dead);
        EXPECT_FALSE(dead->m_energy > 0.0);
        EXPECT_EQ(dead->m_x, before.x);
        EXPECT_EQ(dead->m_age, before.age);
        EXPECT_EQ(doc.m_random.state, state) << count;
    }
}

TEST_F(CycleTest, AnEmptyWorldStillMovesTheHumanGlidon)
{
    Populate(0);
    CHumanGlidon& human = AddHuman();
    human.m_thrust = 1;
    const BodyState before = StateOf(human);
    doc.RunCycle();
    EXPECT_NE(StateOf(human), before);
    EXPECT_EQ(human.m_age, 1);
}

namespace {

// Two quiet members and the human glidon all touching one another. The
// human glidon rams member 1 from behind and takes more energy than member 1
// has, so the order of its meetings shows.
void BuildCrowd(CQuorvelDoc& doc)
{
    doc.m_random.state = 5;
    doc.NewWorld(2);
    doc.m_human = std::make_unique<CHumanGlidon>(&doc.m_glidonParams, doc.m_random, doc.m_nextId);
    doc.m_humanOn = 1;
    MakeQuiet(*doc.m_animats[0]);
    MakeQuiet(*doc.m_animats[1]);
    PlaceMember(*doc.m_animats[0], 0.0, 0.0, 0.0);
    PlaceMember(*doc.m_animats[1], 0.005, 0.0, 2.498, 0.3);
    CHumanGlidon& human = *doc.m_human;
    human.m_x = 0.002;
    human.m_y = 0.004;
    human.m_vx = 0.0;
    human.m_vy = 0.0;
    human.m_heading = 2.498;
    human.m_targetX = human.m_x;
    human.m_targetY = human.m_y;
    human.m_thrust = 0;
}

std::vector<BodyState> CrowdState(const CQuorvelDoc& doc)
{
    return {StateOf(*doc.m_animats[0]), StateOf(*doc.m_animats[1]), StateOf(*doc.m_human)};
}

} // namespace

TEST_F(CycleTest, TheHumanGlidonMeetsEachMemberBeforeItsLowerNeighbours)
{
    BuildCrowd(doc);
    doc.RunCycle();

    CQuorvelDoc expected;
    BuildCrowd(expected);
    CAnimat& m0 = *expected.m_animats[0];
    CAnimat& m1 = *expected.m_animats[1];
    expected.m_human->Step();
    m1.ThinkAndMove();
    m0.ThinkAndMove();
    expected.m_human->Collide(m0);
    expected.m_human->Collide(m1);
    SensePair(m0, m1);
    EXPECT_EQ(CrowdState(doc), CrowdState(expected));
    for (int f = 0; f < 4; f++) {
        EXPECT_EQ(doc.m_animats[0]->m_inputFlags[f], m0.m_inputFlags[f]);
        EXPECT_EQ(doc.m_animats[1]->m_inputFlags[f], m1.m_inputFlags[f]);
    }

    // The order matters here: the pair meeting first gives another outcome.
    CQuorvelDoc wrong;
    BuildCrowd(wrong);
    CAnimat& w0 = *wrong.m_animats[0];
    CAnimat& w1 = *wrong.m_animats[1];
    wrong.m_human->Step();
    w1.ThinkAndMove();
    w0.ThinkAndMove();
    wrong.m_human->Collide(w0);
    SensePair(w0, w1);
    wrong.m_human->Collide(w1);
    EXPECT_NE(CrowdState(doc), CrowdState(wrong));
}

// Mating pairs: two quiet members back to back, old enough, touching.
struct MatingCase {
    std::int16_t intercourse;
    bool deadFirstMember; // member 0 dead and far away: the child goes there (intercourse only)
};

class MatingTest : public WorldTest, public ::testing::WithParamInterface<MatingCase> {};

TEST_P(MatingTest, AMatingPairBreedsIntoTheWeakestOnlyWithIntercourse)
{
    const MatingCase c = GetParam();
    const int offset = c.deadFirstMember ? 1 : 0;
    Populate(3 + offset);
    doc.m_intercourse = c.intercourse;
    for (CAnimat* a : Members()) {
        MakeQuiet(*a);
    }
    CAnimat& front = *doc.m_animats[offset];
    CAnimat& back = *doc.m_animats[offset + 1];
    CAnimat& weak = *doc.m_animats[offset + 2];
    PlaceMember(front, 0.0, 0.0, 0.0, 1.0, 100);
    PlaceMember(back, 0.0, -0.015, kHalfTurn, 1.0, 100);
    PlaceMember(weak, 0.3, 0.3, 0.0, 0.3, 100);
    front.m_generation = 1.0;
    back.m_generation = 4.0;
    weak.m_generation = 7.0;
    int target = offset + 2;
    if (c.deadFirstMember) {
        PlaceMember(*doc.m_animats[0], -0.3, 0.3, 0.0, 0.0, 100);
        doc.m_animats[0]->m_generation = 7.0;
        target = 0;
    }
    const std::uint32_t state = doc.m_random.state;

    doc.RunCycle();

    CAnimat& child = *doc.m_animats[target];
    if (c.intercourse) {
        EXPECT_EQ(child.m_generation, 3.5);
        EXPECT_EQ(child.m_age, 0);
        EXPECT_EQ(doc.m_random.state, StateAfterDraws(state, kDrawsPerChild));
    } else {
        EXPECT_EQ(child.m_generation, 7.0);
        EXPECT_EQ(doc.m_random.state, state);
    }
    EXPECT_EQ(doc.m_count, 3 + offset);
}

INSTANTIATE_TEST_SUITE_P(Cases, MatingTest,
                         ::testing::Values(MatingCase{0, false}, MatingCase{1, false}, MatingCase{1, true}));

// A member joins the population only once it is built, so the cycles take
// every member as built; where checks are compiled in, a member broken
// behind the world's back (here: its genome is gone) stops the cycle.
TEST_F(CycleTest, ACycleInsistsThatEveryMemberIsBuilt)
{
    Populate(4);
    EXPECT_TRUE(doc.AllMembersBuilt());
    CAnimat& broken = *doc.m_animats[1];
    broken.m_genome.clear();
    broken.m_genome.shrink_to_fit();
    ASSERT_FALSE(broken.IsBuilt());
    EXPECT_FALSE(doc.AllMembersBuilt());
#ifndef NDEBUG
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(doc.RunCycle(), "AllMembersBuilt");
    EXPECT_DEATH(doc.RunReferenceCycle(), "AllMembersBuilt");
#endif
}
