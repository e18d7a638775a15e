// Animat Properties and Edit Animat through a host that types and presses.
#include <gtest/gtest.h>

#include <array>

#include "animat/animat.h"
#include "glidon/random.h"
#include "animat/animat_params.h"
#include "fake_dialog_host.h"
#include "glidon/glidon_params.h"
#include "view/colour_maxima.h"

namespace {

AnimatParams DefaultAnimatParams()
{
    // The braces zero the record first, so a field that SetDefaults does not set still has a fixed
    // value.
    AnimatParams p{};
    p.SetDefaults();
    return p;
}

TEST(AnimatProperties, NoHostCountsAsCancelled)
{
    NullDialogHost host; // a host that cancels every dialog
    AnimatParams p = DefaultAnimatParams();
    // EditAnimatParams returns 1 when the dialog ends with OK and 0 when it is cancelled. The
    // tests below rely on this to tell the two apart.
    EXPECT_EQ(EditAnimatParams(p, 0, host), 0);
    EXPECT_EQ(p.nodeCount, 8);
}

TEST(AnimatProperties, DefaultWorldShowsItsSettings)
{
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    // The script stands in for the user: it gets the open dialog, and returning false closes it as
    // Cancel does. The form is read from host.opened afterwards.
    host.Expect<AnimatPropertiesData>([](AnimatPropertiesData&) { return false; });
    EXPECT_EQ(EditAnimatParams(p, 1, host), 0);
    const DialogForm& shown = host.opened.at(0).form;
    // An initialMutation of -1 stands for random, and the form shows it twice: as -1 in the text
    // field and as a ticked box.
    EXPECT_EQ(TextOf(shown, IDC_FIXED_MUTATION), "-1");
    EXPECT_TRUE(shown.Field(IDC_RANDOM_MUTATION).checked);
    // The field holds the nodes beyond the fixed eight, nodeCount - 8, so the default of 8 nodes
    // shows as 0.
    EXPECT_EQ(TextOf(shown, IDC_HIDDEN_NODES), "0");
    EXPECT_EQ(TextOf(shown, IDC_VISUAL_RANGE), "0.5");
    EXPECT_EQ(TextOf(shown, IDC_BREEDING_AGE), "16");
    EXPECT_EQ(TextOf(shown, IDC_BRAIN_DRAIN), "1e-05");
}

TEST(AnimatProperties, AFixedMutationShowsRandomClear)
{
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    p.initialMutation = 300;
    host.Expect<AnimatPropertiesData>([](AnimatPropertiesData&) { return false; });
    EditAnimatParams(p, 1, host);
    EXPECT_EQ(TextOf(host.opened.at(0).form, IDC_FIXED_MUTATION), "300");
    EXPECT_FALSE(host.opened.at(0).form.Field(IDC_RANDOM_MUTATION).checked);
}

// The state of the random box and the text in the number field, with the initialMutation that OK
// must store for the pair.
struct MutationCase {
    bool random;
    const char* fixed;
    std::int32_t stored;
};

class AnimatPropertiesMutation : public ::testing::TestWithParam<MutationCase> {};

TEST_P(AnimatPropertiesMutation, RandomWinsOverFixed)
{
    const MutationCase& c = GetParam();
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
        Tick(d, IDC_RANDOM_MUTATION, c.random);
        Type(d, IDC_FIXED_MUTATION, c.fixed);
        return host.PressOk(d);
    });
    // The lock is on here, and the mutation is stored all the same: the lock concerns only the
    // node count.
    EXPECT_EQ(EditAnimatParams(p, 1, host), 1);
    EXPECT_EQ(p.initialMutation, c.stored);
}

// A ticked box stores -1 whatever number stands beside it, so 200 and 300 are both dropped. With
// the box clear the number is stored as typed, and a typed -1 therefore also means random. The
// 65535 row needs a field wider than 16 signed bits.
INSTANTIATE_TEST_SUITE_P(Ticks, AnimatPropertiesMutation,
                         ::testing::Values(MutationCase{false, "200", 200}, MutationCase{true, "200", -1},
                                           MutationCase{true, "300", -1}, MutationCase{false, "-1", -1},
                                           MutationCase{false, "65535", 65535}, MutationCase{false, "0", 0}));

// A text typed into the field with this id, and whether OK takes it. The message is compared only
// for a refused text, so accepted rows leave it empty.
struct RangeCase {
    int id;
    const char* text;
    bool accepted;
    const char* message;
};

class AnimatPropertiesRange : public ::testing::TestWithParam<RangeCase> {};

TEST_P(AnimatPropertiesRange, BoundsAreIncluded)
{
    const RangeCase& c = GetParam();
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
        // With the box ticked OK would store -1 whatever was typed, and the accepted row for 65535
        // could not be read back from the record.
        Tick(d, IDC_RANDOM_MUTATION, false);
        Type(d, c.id, c.text);
        // The script passes on the answer of PressOk, so a refused text ends the dialog as a
        // cancel and EditAnimatParams must return 0.
        EXPECT_EQ(host.PressOk(d), c.accepted);
        return c.accepted;
    });
    EXPECT_EQ(EditAnimatParams(p, 0, host), c.accepted ? 1 : 0);
    if (!c.accepted) {
        // Exactly one failure is reported, for the field that was typed into, and the record still
        // has its defaults.
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_EQ(host.failures[0].id, c.id);
        EXPECT_EQ(host.failures[0].message, c.message);
        EXPECT_EQ(p.initialMutation, -1);
        EXPECT_EQ(p.nodeCount, 8);
        return;
    }
    // An accepted text must arrive in the member that belongs to its field. The expected value
    // goes through the parsing functions with the same text, so the comparison of doubles can be
    // exact.
    switch (c.id) {
    case IDC_FIXED_MUTATION: EXPECT_EQ(p.initialMutation, *ParseInteger(c.text, 32)); break;
    case IDC_VISUAL_RANGE: EXPECT_EQ(p.visualRange, *ParseNumber(c.text)); break;
    case IDC_BREEDING_AGE: EXPECT_EQ(p.breedingAge, *ParseInteger(c.text, 32)); break;
    // The field counts from eight, so the highest accepted text, 24, gives 24 + 8 = 32 nodes.
    case IDC_HIDDEN_NODES: EXPECT_EQ(p.nodeCount, *ParseInteger(c.text, 16) + 8); break;
    case IDC_BRAIN_DRAIN: EXPECT_EQ(p.brainDrain, *ParseNumber(c.text)); break;
    // A row for a field without a case here fails instead of passing unchecked.
    default: FAIL();
    }
}

const char* const kFixedRange = "Please enter an integer between -1 and 65535.";
const char* const kVisualRange = "Please enter a number between 0 and 10.";
const char* const kAgeRange = "Please enter an integer between 0 and 99999.";
const char* const kHiddenRange = "Please enter an integer between 0 and 24.";

// The ranged fields are tried at both bounds and just outside them. A text that cannot be read as
// its type gets the shorter message without a range: 1.5 is no integer, and 40000 does not fit the
// 16 bits of the hidden nodes field, whose largest value is 32767. By contrast 25 is read and then
// fails the range, and 100000 fits the 32 bits of the breeding age. Brain drain takes a negative
// number.
INSTANTIATE_TEST_SUITE_P(
    Fields, AnimatPropertiesRange,
    ::testing::Values(RangeCase{IDC_FIXED_MUTATION, "-1", true, ""},
                      RangeCase{IDC_FIXED_MUTATION, "65535", true, ""},
                      RangeCase{IDC_FIXED_MUTATION, "-2", false, kFixedRange},
                      RangeCase{IDC_FIXED_MUTATION, "65536", false, kFixedRange},
                      RangeCase{IDC_FIXED_MUTATION, "1.5", false, "Please enter an integer."},
                      RangeCase{IDC_VISUAL_RANGE, "0", true, ""}, RangeCase{IDC_VISUAL_RANGE, "10", true, ""},
                      RangeCase{IDC_VISUAL_RANGE, "10.5", false, kVisualRange},
                      RangeCase{IDC_VISUAL_RANGE, "-0.1", false, kVisualRange},
                      RangeCase{IDC_VISUAL_RANGE, "far", false, "Please enter a number."},
                      RangeCase{IDC_BREEDING_AGE, "99999", true, ""}, RangeCase{IDC_BREEDING_AGE, "0", true, ""},
                      RangeCase{IDC_BREEDING_AGE, "100000", false, kAgeRange},
                      RangeCase{IDC_BREEDING_AGE, "-1", false, kAgeRange},
                      RangeCase{IDC_HIDDEN_NODES, "24", true, ""}, RangeCase{IDC_HIDDEN_NODES, "0", true, ""},
                      RangeCase{IDC_HIDDEN_NODES, "25", false, kHiddenRange},
                      RangeCase{IDC_HIDDEN_NODES, "-1", false, kHiddenRange},
                      RangeCase{IDC_HIDDEN_NODES, "40000", false, "Please enter an integer."},
                      RangeCase{IDC_BRAIN_DRAIN, "-0.5", true, ""},
                      RangeCase{IDC_BRAIN_DRAIN, "", false, "Please enter a number."}));

TEST(AnimatProperties, FocusGoesToTheFirstFailureInExchangeOrder)
{
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
        // The fields are filled in another order than they are checked, so the order of the
        // failures below cannot come from the order of typing.
        Type(d, IDC_BREEDING_AGE, "100000");
        Type(d, IDC_HIDDEN_NODES, "25");
        Type(d, IDC_VISUAL_RANGE, "11");
        EXPECT_FALSE(host.PressOk(d));
        // Each OK stops at the first bad field and reports that one alone. Putting it right
        // uncovers the next: visual range, then hidden nodes, then breeding age.
        Type(d, IDC_VISUAL_RANGE, "2");
        EXPECT_FALSE(host.PressOk(d));
        Type(d, IDC_HIDDEN_NODES, "2");
        EXPECT_FALSE(host.PressOk(d));
        return false;
    });
    EXPECT_EQ(EditAnimatParams(p, 0, host), 0);
    ASSERT_EQ(host.failures.size(), 3u);
    EXPECT_EQ(host.failures[0].id, IDC_VISUAL_RANGE);
    EXPECT_EQ(host.failures[1].id, IDC_HIDDEN_NODES);
    EXPECT_EQ(host.failures[2].id, IDC_BREEDING_AGE);
    // The visual range of 2 was valid from the second OK on, but no OK went through, so the record
    // keeps 0.5. Nothing is stored field by field.
    EXPECT_EQ(p.visualRange, 0.5);
}

TEST(AnimatProperties, HiddenNodesApplyOnlyWithoutTheLock)
{
    for (std::int16_t lock : {0, 1}) {
        FakeDialogHost host;
        AnimatParams p = DefaultAnimatParams();
        host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
            // The script types here even when the field is locked, to show that the stored node
            // count is guarded as well as the field.
            Type(d, IDC_HIDDEN_NODES, "3");
            Type(d, IDC_BREEDING_AGE, "40");
            Type(d, IDC_BRAIN_DRAIN, "0.002");
            Type(d, IDC_VISUAL_RANGE, "1.25");
            return host.PressOk(d);
        });
        EXPECT_EQ(EditAnimatParams(p, lock, host), 1);
        // Unlocked, the typed 3 becomes 3 + 8 = 11 nodes. Locked, the count stays at 8 while the
        // other three edits are stored in both passes.
        EXPECT_EQ(p.nodeCount, lock ? 8 : 11) << "lock " << lock;
        EXPECT_EQ(p.breedingAge, 40);
        EXPECT_EQ(p.brainDrain, 0.002);
        EXPECT_EQ(p.visualRange, 1.25);
    }
}

TEST(AnimatProperties, LockedDialogStillShowsTheHiddenNodes)
{
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    p.nodeCount = 13;
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) { return host.PressOk(d); });
    EXPECT_EQ(EditAnimatParams(p, 1, host), 1);
    // The field shows 13 - 8 = 5 under the lock, and an OK without edits leaves the 13 nodes as
    // they were.
    EXPECT_EQ(TextOf(host.opened.at(0).form, IDC_HIDDEN_NODES), "5");
    EXPECT_EQ(p.nodeCount, 13);
}

TEST(AnimatProperties, CancelAfterEditsKeepsTheRecord)
{
    FakeDialogHost host;
    AnimatParams p = DefaultAnimatParams();
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
        // These edits live in the dialog only. The script returns without pressing OK, so they
        // must not reach the record.
        Type(d, IDC_BREEDING_AGE, "40");
        Tick(d, IDC_RANDOM_MUTATION, false);
        return false;
    });
    EXPECT_EQ(EditAnimatParams(p, 0, host), 0);
    EXPECT_EQ(p.breedingAge, 16);
    EXPECT_EQ(p.initialMutation, -1);
}

// While the node count is locked the field shows it but cannot be edited, so
// nothing typed there is dropped without a word.
TEST(AnimatProperties, TheHiddenNodesFieldIsDisabledOnlyWhileLocked)
{
    // The lock value 0 leaves the node count free and 1 locks it. The other five fields must stay
    // enabled in both passes.
    for (std::int16_t lock : {0, 1}) {
        FakeDialogHost host;
        AnimatParams p = DefaultAnimatParams();
        host.Expect<AnimatPropertiesData>([](AnimatPropertiesData&) { return false; });
        EditAnimatParams(p, lock, host);
        const DialogForm& shown = host.opened.at(0).form;
        EXPECT_EQ(shown.Field(IDC_HIDDEN_NODES).enabled, lock == 0) << "lock " << lock;
        for (int id : std::initializer_list<int>{IDC_FIXED_MUTATION, IDC_RANDOM_MUTATION, IDC_VISUAL_RANGE, IDC_BREEDING_AGE, IDC_BRAIN_DRAIN}) {
            EXPECT_TRUE(shown.Field(id).enabled) << id;
        }
    }
}

// Settings far from those a new program starts with.
AnimatParams OddAnimatParams()
{
    AnimatParams p = DefaultAnimatParams();
    // Each value set here differs from its default, so a Reset that passed over one of these
    // fields would be noticed.
    p.nodeCount = 13;
    p.brainDrain = 0.25;
    p.visualRange = 3.5;
    p.initialMutation = 300;
    p.breedingAge = 99;
    return p;
}

TEST(AnimatProperties, ResetShowsTheStartingSettingsAndCancelKeepsTheRecord)
{
    FakeDialogHost host;
    AnimatParams p = OddAnimatParams();
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
        Type(d, IDC_BREEDING_AGE, "40"); // thrown away by Reset
        // Reset refills the form from the defaults, not from the record the dialog was opened
        // with: breeding age shows 16, neither the typed 40 nor the stored 99.
        d.OnReset();
        EXPECT_EQ(d.form.Field(IDC_FIXED_MUTATION).text, "-1");
        EXPECT_TRUE(d.form.Field(IDC_RANDOM_MUTATION).checked);
        EXPECT_EQ(d.form.Field(IDC_HIDDEN_NODES).text, "0");
        EXPECT_EQ(d.form.Field(IDC_VISUAL_RANGE).text, "0.5");
        EXPECT_EQ(d.form.Field(IDC_BREEDING_AGE).text, "16");
        EXPECT_EQ(d.form.Field(IDC_BRAIN_DRAIN).text, "1e-05");
        return false;
    });
    // Reset changes the form alone, so a cancel after it must leave all five settings equal to
    // this copy.
    const AnimatParams before = p;
    EXPECT_EQ(EditAnimatParams(p, 0, host), 0);
    EXPECT_EQ(p.nodeCount, before.nodeCount);
    EXPECT_EQ(p.brainDrain, before.brainDrain);
    EXPECT_EQ(p.visualRange, before.visualRange);
    EXPECT_EQ(p.initialMutation, before.initialMutation);
    EXPECT_EQ(p.breedingAge, before.breedingAge);
}

TEST(AnimatProperties, ResetThenOkStoresTheStartingSettingsButALockedNodeCount)
{
    for (std::int16_t lock : {0, 1}) {
        FakeDialogHost host;
        AnimatParams p = OddAnimatParams();
        host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
            d.OnReset();
            // Under the lock Reset leaves the node count out: the field still shows 13 - 8 = 5.
            // Without the lock it shows 0, for the default of 8.
            EXPECT_EQ(d.form.Field(IDC_HIDDEN_NODES).text, lock ? "5" : "0") << "lock " << lock;
            return host.PressOk(d);
        });
        EXPECT_EQ(EditAnimatParams(p, lock, host), 1);
        const AnimatParams defaults = DefaultAnimatParams();
        // OK stores what Reset put in the form, so the locked record keeps its 13 nodes and takes
        // the defaults for everything else checked here.
        EXPECT_EQ(p.nodeCount, lock ? 13 : defaults.nodeCount) << "lock " << lock;
        EXPECT_EQ(p.brainDrain, defaults.brainDrain);
        EXPECT_EQ(p.visualRange, defaults.visualRange);
        EXPECT_EQ(p.initialMutation, defaults.initialMutation);
        EXPECT_EQ(p.breedingAge, defaults.breedingAge);
    }
}

// Edit Animat on a real animat of a default world.
class EditAnimatTest : public ::testing::Test {
protected:
    EditAnimatTest()
    {
        // The settings are filled in before the animat is made, because its constructor is given
        // both records.
        animatParams.SetDefaults();
        SetPhysicsDefaults(glidonParams);
        SetDisplayDefaults(glidonParams);
        animat = std::make_unique<CAnimat>(&animatParams, &glidonParams, random, nextId);
    }

    // A brain whose answers are known: turn clockwise follows Centre at
    // once, thrust forward fires while Centre is off, and thrust backward
    // follows turn clockwise one cycle later.
    void GiveKnownBrain()
    {
        CBrain& b = animat->m_brain;
        // The tests use these node numbers: 1 is the Centre input, 2 the right one, 4 turn
        // clockwise, 5 turn anticlockwise, 6 thrust forward and 7 thrust backward. Build must also
        // drop the links of an earlier call, since one test calls this twice and expects a single
        // link on node 6.
        b.Build(8, 4, 4);
        b.m_nodes[4].AddLink(1, 5000);
        // With Centre off the sum is 0, which is above -1, so the node fires without any input.
        // With Centre on the link brings the sum down to -5000 and it stays off.
        b.m_nodes[6].threshold = -1;
        b.m_nodes[6].AddLink(1, -5000);
        b.m_nodes[7].AddLink(4, 5000);
    }

    // The outputs as the dialog's data holds them, in the order clockwise, anticlockwise, forward,
    // backward.
    static std::array<std::int16_t, 4> Outputs(const EditAnimatData& d)
    {
        return {d.m_outputChecks[0], d.m_outputChecks[1], d.m_outputChecks[2], d.m_outputChecks[3]};
    }

    // The same four outputs in the same order, read from the tick boxes, which shows whether a
    // result also reached the form.
    static std::array<bool, 4> OutputBoxes(const EditAnimatData& d)
    {
        return {d.form.Field(IDC_TURN_CLOCKWISE).checked, d.form.Field(IDC_TURN_ANTICLOCKWISE).checked,
                d.form.Field(IDC_THRUST_FORWARD).checked, d.form.Field(IDC_THRUST_BACKWARD).checked};
    }

    AnimatParams animatParams{};
    RandomGenerator random;
    std::int32_t nextId = 0;
    GlidonParams glidonParams{};
    // Declared after the settings and the generator it is made from, so it is destroyed before
    // them.
    std::unique_ptr<CAnimat> animat;
    FakeDialogHost host;
};

TEST_F(EditAnimatTest, NewAnimatShowsAllBoxesClear)
{
    ASSERT_TRUE(animat->IsBuilt());
    host.Expect<EditAnimatData>([](EditAnimatData&) { return false; });
    EXPECT_EQ(EditAnimat(*animat, host), 0);
    const DialogForm& shown = host.opened.at(0).form;
    for (int id : {IDC_INPUT_LEFT, IDC_INPUT_CENTRE, IDC_INPUT_RIGHT, IDC_INPUT_ENERGY, IDC_TURN_CLOCKWISE,
                   IDC_TURN_ANTICLOCKWISE, IDC_THRUST_FORWARD, IDC_THRUST_BACKWARD, IDC_SHOW_VISION}) {
        EXPECT_FALSE(shown.Field(id).checked) << id;
    }
    EXPECT_EQ(TextOf(shown, IDC_GENERATION), "1");
    // Generation and mutation are shown for reading only.
    EXPECT_FALSE(shown.Field(IDC_GENERATION).enabled);
    EXPECT_FALSE(shown.Field(IDC_MUTATION).enabled);
}

TEST_F(EditAnimatTest, OpensWithTheStatesOfTheBrainsNodes)
{
    GiveKnownBrain();
    // The outputs are set by hand and no cycle is run, so the ticks can only come from the states
    // stored in the nodes.
    animat->m_brain.m_nodes[2].output = 1; // right peripheral
    animat->m_brain.m_nodes[5].output = 1; // turn anticlockwise
    animat->m_showVision = 1;
    host.Expect<EditAnimatData>([](EditAnimatData&) { return false; });
    EditAnimat(*animat, host);
    const DialogForm& shown = host.opened.at(0).form;
    EXPECT_TRUE(shown.Field(IDC_INPUT_RIGHT).checked);
    EXPECT_FALSE(shown.Field(IDC_INPUT_CENTRE).checked);
    EXPECT_TRUE(shown.Field(IDC_TURN_ANTICLOCKWISE).checked);
    EXPECT_FALSE(shown.Field(IDC_TURN_CLOCKWISE).checked);
    EXPECT_TRUE(shown.Field(IDC_SHOW_VISION).checked);
}

TEST_F(EditAnimatTest, EachCycleNeuralNetworkIsOneMoreCycle)
{
    GiveKnownBrain();
    host.Expect<EditAnimatData>([&](EditAnimatData& d) {
        // Centre on gives node 4 a sum of 5000, so it fires in this same cycle. Node 7 reads node
        // 4 as it was before the cycle, still off, and waits.
        Tick(d, IDC_INPUT_CENTRE, true);
        d.OnCycleNeuralNetwork();
        EXPECT_EQ(Outputs(d), (std::array<std::int16_t, 4>{1, 0, 0, 0}));
        EXPECT_EQ(OutputBoxes(d), (std::array<bool, 4>{true, false, false, false}));
        // Now node 4 was on before the cycle, so thrust backward joins it. The dialog has to keep
        // the brain's state between presses for this.
        d.OnCycleNeuralNetwork();
        EXPECT_EQ(OutputBoxes(d), (std::array<bool, 4>{true, false, false, true}));
        // Centre off silences node 4 and lets node 6 fire at once, while node 7 still answers to
        // the node 4 of the cycle before.
        Tick(d, IDC_INPUT_CENTRE, false);
        d.OnCycleNeuralNetwork();
        EXPECT_EQ(OutputBoxes(d), (std::array<bool, 4>{false, false, true, true}));
        return false;
    });
    EXPECT_EQ(EditAnimat(*animat, host), 0);
}

TEST_F(EditAnimatTest, CancelLeavesTheBrainAndOkCopiesTheCycledState)
{
    for (bool ok : {false, true}) {
        // Each pass starts from a rebuilt brain with its outputs off. On a cancel the cycle must
        // leave no trace in the animat, so the dialog has to cycle a brain of its own.
        GiveKnownBrain();
        host.Expect<EditAnimatData>([&](EditAnimatData& d) {
            Tick(d, IDC_INPUT_CENTRE, true);
            d.OnCycleNeuralNetwork();
            // With ok false PressOk is not called at all, and the dialog ends as cancelled.
            return ok && host.PressOk(d);
        });
        EXPECT_EQ(EditAnimat(*animat, host), ok ? 1 : 0);
        const CBrain& b = animat->m_brain;
        EXPECT_EQ(b.m_nodes[1].output, ok ? 1 : 0) << "centre input, ok " << ok;
        EXPECT_EQ(b.m_nodes[4].output, ok ? 1 : 0) << "turn clockwise, ok " << ok;
        // OK brings over the sums as well as the outputs: 5000 for node 4 and -5000 for node 6,
        // both caused by Centre.
        EXPECT_EQ(b.m_nodes[4].sum, ok ? 5000 : 0);
        EXPECT_EQ(b.m_nodes[6].sum, ok ? -5000 : 0);
        // The links must come through the copy unharmed, in number and in source.
        EXPECT_EQ(b.m_nodes[6].linkCount, 1);
        EXPECT_EQ(b.m_nodes[7].links[0].source, 4);
    }
}

TEST_F(EditAnimatTest, TickingAnOutputBoxDoesNotReachTheBrain)
{
    GiveKnownBrain();
    host.Expect<EditAnimatData>([&](EditAnimatData& d) {
        // Node 5 has no links, so the cycle works out its output as off and clears the box that
        // was ticked by hand.
        Tick(d, IDC_TURN_ANTICLOCKWISE, true);
        d.OnCycleNeuralNetwork();
        EXPECT_FALSE(d.form.Field(IDC_TURN_ANTICLOCKWISE).checked);
        // Ticked again with no cycle after it. OK must store the output the brain worked out, not
        // the state of the box.
        Tick(d, IDC_TURN_ANTICLOCKWISE, true);
        return host.PressOk(d);
    });
    EXPECT_EQ(EditAnimat(*animat, host), 1);
    EXPECT_EQ(animat->m_brain.m_nodes[5].output, 0);
    EXPECT_EQ(animat->m_brain.m_nodes[6].output, 1); // thrust forward with no centre
}

TEST_F(EditAnimatTest, ShowVisionIsStoredOnOkOnly)
{
    // The cancelled pass comes first because both passes share one animat: after an OK the flag
    // would already be 1.
    for (bool ok : {false, true}) {
        host.Expect<EditAnimatData>([&](EditAnimatData& d) {
            Tick(d, IDC_SHOW_VISION, true);
            return ok && host.PressOk(d);
        });
        EditAnimat(*animat, host);
        EXPECT_EQ(animat->m_showVision, ok ? 1 : 0);
    }
}

// A mutation gene, the text the dialog shows for it, and the gene stored when OK is pressed with
// that text unchanged.
struct GeneCase {
    std::uint16_t gene;
    const char* shown;
    std::uint16_t back;
};

// The fixture already derives from Test, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base.
class EditAnimatMutation : public EditAnimatTest, public ::testing::WithParamInterface<GeneCase> {};

TEST_P(EditAnimatMutation, ComesBackFromItsSixDigitText)
{
    const GeneCase& c = GetParam();
    animat->MutationGene() = c.gene;
    host.Expect<EditAnimatData>([&](EditAnimatData& d) { return host.PressOk(d); });
    EXPECT_EQ(EditAnimat(*animat, host), 1);
    EXPECT_EQ(TextOf(host.opened.at(0).form, IDC_MUTATION), c.shown);
    EXPECT_EQ(animat->MutationGene(), c.back);
}

// The rows fit gene / 65535 written with six digits, then multiplied back and cut to a whole
// number. Gene 2 shows as 3.0518e-05, and times 65535 that is about 1.999997, which is stored as
// 1. Gene 32768 shows as 0.500008, which gives about 32768.02 and comes back whole. Gene 0 shows
// the same text as gene 1, and both come back as 0.
INSTANTIATE_TEST_SUITE_P(Genes, EditAnimatMutation,
                         ::testing::Values(GeneCase{2, "3.0518e-05", 1}, GeneCase{0, "1.5259e-05", 0},
                                           GeneCase{1, "1.5259e-05", 0}, GeneCase{65535, "1", 65535},
                                           GeneCase{32768, "0.500008", 32768}));

TEST_F(EditAnimatTest, GenerationComesBackAsItsSixDigitValue)
{
    // Six digits turn 1234567.5 into 1.23457e+06, and OK stores that text as 1234570 although
    // nobody edited the field.
    animat->m_generation = 1234567.5;
    host.Expect<EditAnimatData>([&](EditAnimatData& d) { return host.PressOk(d); });
    EXPECT_EQ(EditAnimat(*animat, host), 1);
    EXPECT_EQ(TextOf(host.opened.at(0).form, IDC_GENERATION), "1.23457e+06");
    EXPECT_EQ(animat->m_generation, 1234570.0);
}

TEST_F(EditAnimatTest, CancelKeepsGeneAndGeneration)
{
    // Both values would change if they went through their texts, as the tests above show, so
    // finding them exact proves that Cancel stores neither.
    animat->MutationGene() = 2;
    animat->m_generation = 1234567.5;
    host.Expect<EditAnimatData>([](EditAnimatData&) { return false; });
    EXPECT_EQ(EditAnimat(*animat, host), 0);
    EXPECT_EQ(animat->MutationGene(), 2);
    EXPECT_EQ(animat->m_generation, 1234567.5);
}

TEST_F(EditAnimatTest, GlidonButtonStoresAtOnceWhateverEditAnimatEndsWith)
{
    animat->m_energy = 0.5;
    animat->m_age = 3;
    // Both scripts are queued before the first dialog opens, because OnGlidon opens the second
    // dialog from inside the first.
    host.Expect<EditAnimatData>([&](EditAnimatData& d) {
        d.OnGlidon();
        // Edit Animat is cancelled after the inner dialog ended with OK. The energy and age must
        // be kept, as they belong to the inner dialog.
        return false;
    });
    host.Expect<EditGlidonData>([&](EditGlidonData& d) {
        EXPECT_EQ(d.form.Field(IDC_GLIDON_ID).text, std::to_string(animat->m_id));
        Type(d, IDC_GLIDON_ENERGY, "3");
        Type(d, IDC_GLIDON_AGE, "7");
        return host.PressOk(d);
    });
    ColourMaxima maxima;
    EXPECT_EQ(EditAnimat(*animat, host, &maxima), 0);
    // Without this a glidon dialog that did not open would go unnoticed here, as its script would
    // simply not run.
    EXPECT_TRUE(host.AllScriptsRun());
    EXPECT_EQ(animat->m_energy, 3.0);
    EXPECT_EQ(animat->m_age, 7);
    // The new energy of 3 is also passed on to the maxima given to EditAnimat.
    EXPECT_EQ(maxima.maxEnergy, 3.0);
}

TEST_F(EditAnimatTest, ABrainWithoutNodesIsShownClearAndSurvivesACycle)
{
    animat->m_brain.m_nodes.clear(); // as when Build ran out of memory
    host.Expect<EditAnimatData>([&](EditAnimatData& d) {
        // A ticked input has no node to go to. The cycle must leave the four outputs at 0, and OK
        // must cope with having no node states to copy.
        Tick(d, IDC_INPUT_LEFT, true);
        d.OnCycleNeuralNetwork();
        EXPECT_EQ(Outputs(d), (std::array<std::int16_t, 4>{0, 0, 0, 0}));
        return host.PressOk(d);
    });
    EXPECT_EQ(EditAnimat(*animat, host), 1);
}

} // namespace
