// The idle-time step: pausing, the exhausted human glidon, the counter and
// the redraw cadence.
#include <climits>

#include "base/null_surface.h"
#include "world_fixture.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

// A surface that shows nothing and counts the world's redraws: every DrawAll
// ends by marking the world's centre with a blue pixel.
class RedrawCounter : public NullSurface {
public:
    void SetPixel(WindowPoint p, Colour c) override
    {
        // Point and colour must both match: a centre pixel in another colour, or a blue one
        // elsewhere, leaves the count alone.
        if (p == WindowPoint{0, 0} && c == kBlue) {
            redraws++;
        }
    }
    int redraws = 0;
};

} // namespace

using AdvanceTest = WorldTest;

TEST_F(AdvanceTest, APausedWorldStandsStill)
{
    Populate(5);
    doc.m_paused = 1;
    // A count other than zero, so that a step which resets the counter would show as well as one
    // which advances it.
    doc.m_cycle = 17;
    RedrawCounter surface;
    WorldPicture picture(doc);
    std::vector<BodyState> before;
    for (CAnimat* a : Members()) {
        before.push_back(StateOf(*a));
    }
    // The generator state catches a paused step that draws random numbers yet leaves the bodies as
    // they were.
    const std::uint32_t state = doc.m_random.state;
    EXPECT_FALSE(AdvanceAndDraw(picture, surface));
    EXPECT_EQ(doc.m_cycle, 17);
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(surface.redraws, 0);
    EXPECT_EQ(doc.m_random.state, state);
    for (int i = 0; i < 5; i++) {
        EXPECT_EQ(StateOf(*doc.m_animats[i]), before[i]);
    }
}

TEST_F(AdvanceTest, AStepRunsACycleCountsItAndMarksTheWorldModified)
{
    Populate(5);
    doc.m_paused = 0;
    RedrawCounter surface;
    WorldPicture picture(doc);
    EXPECT_TRUE(AdvanceAndDraw(picture, surface));
    EXPECT_EQ(doc.m_cycle, 1);
    EXPECT_TRUE(doc.IsModified());
    // Age 1 on each member shows that the cycle really ran, and ran once, rather than that only
    // the counter moved.
    for (CAnimat* a : Members()) {
        EXPECT_EQ(a->m_age, 1);
    }
}

struct CadenceCase {
    // May be zero or negative: zero acts like 1, and a negative interval acts like its magnitude.
    std::int16_t every;
    std::vector<int> drawnAfter; // 1-based cycles after which the world is drawn
};

class CadenceTest : public WorldTest, public ::testing::WithParamInterface<CadenceCase> {};

// The redraw depends on the counter as it stands before the step, which is the cycle number here
// less one. With an interval of 4 the counter values 0, 4 and 8 qualify, giving cycles 1, 5 and 9;
// counter 0 is a multiple of any interval, so the first cycle is drawn in each case.
TEST_P(CadenceTest, TheWorldIsRedrawnEveryNthCycleFromTheFirst)
{
    const CadenceCase& c = GetParam();
    Populate(3);
    doc.m_paused = 0;
    doc.m_redrawEvery = c.every;
    RedrawCounter surface;
    WorldPicture picture(doc);
    std::vector<int> drawnAfter;
    for (int cycle = 1; cycle <= 12; cycle++) {
        const int redraws = surface.redraws;
        AdvanceAndDraw(picture, surface);
        if (surface.redraws != redraws) {
            drawnAfter.push_back(cycle);
        }
    }
    EXPECT_EQ(drawnAfter, c.drawnAfter);
}

// The value -32768 has no positive counterpart in 16 bits, so it checks that the interval's sign
// is handled without negating it in its own type.
INSTANTIATE_TEST_SUITE_P(
    Intervals, CadenceTest,
    ::testing::Values(CadenceCase{1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      CadenceCase{4, {1, 5, 9}}, CadenceCase{0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      CadenceCase{-3, {1, 4, 7, 10}}, CadenceCase{-1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
                      CadenceCase{32, {1}}, CadenceCase{-32768, {1}}));

// Adding 1 to INT_MAX in plain signed arithmetic is undefined, so the expected INT_MIN calls for a
// counter that wraps by a defined route.
TEST_F(AdvanceTest, TheCounterWrapsAndTheRedrawTestStaysDefined)
{
    Populate(0);
    doc.m_paused = 0;
    doc.m_cycle = INT_MAX;
    doc.m_redrawEvery = -1;
    RedrawCounter surface;
    WorldPicture picture(doc);
    AdvanceAndDraw(picture, surface);
    EXPECT_EQ(doc.m_cycle, INT_MIN);
    // The second step starts from INT_MIN, so this interval makes it draw too, and the total of 2
    // covers both sides of the wrap.
    doc.m_redrawEvery = -32768;
    AdvanceAndDraw(picture, surface);
    EXPECT_EQ(doc.m_cycle, INT_MIN + 1);
    // INT_MIN is a multiple of 32768.
    EXPECT_EQ(surface.redraws, 2);
}

TEST_F(AdvanceTest, AnEmptyWorldCountsMovesTheHumanAndRedraws)
{
    Populate(0);
    doc.m_paused = 0;
    // Three steps see the counter at 0, 1 and 2; the even values draw, hence two redraws.
    doc.m_redrawEvery = 2;
    CHumanGlidon& human = AddHuman();
    human.m_thrust = 1;
    RedrawCounter surface;
    WorldPicture picture(doc);
    for (int i = 0; i < 3; i++) {
        AdvanceAndDraw(picture, surface);
    }
    EXPECT_EQ(doc.m_cycle, 3);
    EXPECT_EQ(human.m_age, 3);
    EXPECT_EQ(surface.redraws, 2);
    EXPECT_FALSE(doc.IsModified()) << "an empty world has nothing to save";
}

TEST_F(AdvanceTest, AnExhaustedHumanGlidonComesBackAtTheEndOfTheSameCycle)
{
    Populate(3);
    doc.m_paused = 0;
    CHumanGlidon& human = AddHuman();
    human.m_energy = 1e-9; // exhausted by this cycle's thrust
    human.m_targetX = human.m_x + 1.0;
    human.m_thrust = 1;
    // Read after the human glidon exists, so the one identity the test expects to be used up is
    // that of the comeback.
    const std::int32_t nextId = doc.m_nextId;
    NullSurface surface;
    WorldPicture picture(doc);
    AdvanceAndDraw(picture, surface);
    // The same object is renewed in place, so references to it stay valid. Age 0 instead of 1
    // shows that the renewal comes after the glidon's own step.
    EXPECT_EQ(doc.m_human.get(), &human);
    EXPECT_EQ(human.m_energy, 1.0);
    EXPECT_EQ(human.m_age, 0);
    EXPECT_EQ(human.m_vx, 0.0);
    EXPECT_EQ(human.m_id, nextId);
    EXPECT_EQ(doc.m_nextId, nextId + 1);
}

TEST_F(AdvanceTest, ALivingHumanGlidonIsLeftWhereItIs)
{
    Populate(0);
    doc.m_paused = 0;
    CHumanGlidon& human = AddHuman();
    // An unchanged identity together with age 1 tells a plain step from a comeback, which would
    // take a new identity and reset the age.
    const std::int32_t id = human.m_id;
    NullSurface surface;
    WorldPicture picture(doc);
    AdvanceAndDraw(picture, surface);
    EXPECT_EQ(human.m_id, id);
    EXPECT_EQ(human.m_age, 1);
}
