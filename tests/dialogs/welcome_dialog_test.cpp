// The Welcome dialog on a world: population size, Intercourse, the setup
// buttons and the statistics.
#include <gtest/gtest.h>

#include "animat/animat.h"
#include "animat/homogenesis.h"
#include "fake_dialog_host.h"
#include "world/quorvel_doc.h"
#include "view/world_dialogs.h"

namespace {

// Runs the Welcome dialog on a real document and checks what it shows, what OK and Cancel leave
// behind and how its buttons open the two property dialogs. An accepted EditPopulation stores the
// size in populationSize and the option in the document, but builds no members; OnNewDocument
// clears the world, shows the dialog and builds the population only after OK. Where dialogs nest,
// their scripts are queued in opening order, the outer one first, because the host takes a script
// off the queue before running it. Size and document start afresh for each test.
class WelcomeTest : public ::testing::Test {
protected:
    // The size the next New starts from, as the program keeps it.
    std::int16_t populationSize = 25;
    CQuorvelDoc doc;
};

TEST_F(WelcomeTest, NoHostCountsAsCancelled)
{
    NullDialogHost host; // a host that cancels every dialog
    EXPECT_FALSE(EditPopulation(doc, false, populationSize, host));
    EXPECT_FALSE(OnNewDocument(doc, populationSize, host));
    EXPECT_EQ(doc.m_count, 0);
}

TEST_F(WelcomeTest, EmptyWorldShowsSizeOptionAndZeroStatistics)
{
    FakeDialogHost host;
    // Set away from its initial 0, so that a ticked box can only come from the document.
    doc.m_intercourse = 1;
    host.Expect<WelcomeData>([](WelcomeData&) { return false; });
    EXPECT_FALSE(EditPopulation(doc, false, populationSize, host));
    const DialogForm& shown = host.opened.at(0).form;
    EXPECT_EQ(TextOf(shown, IDC_POPULATION), "25");
    EXPECT_TRUE(shown.Field(IDC_INTERCOURSE).checked);
    EXPECT_EQ(TextOf(shown, IDC_HOMOGENESIS), "0");
    EXPECT_EQ(TextOf(shown, IDC_CYCLE_SHOWN), "0");
    EXPECT_FALSE(shown.Field(IDC_HOMOGENESIS).enabled);
    EXPECT_FALSE(shown.Field(IDC_CYCLE_SHOWN).enabled);
}

TEST_F(WelcomeTest, RunningWorldShowsItsHomogenesisAndCycle)
{
    // Gives the world members to compute the homogenesis from, and a count that differs from the
    // setting of 25.
    ASSERT_TRUE(doc.SetPopulation(5));
    doc.m_cycle = 123456;
    // Narrowed to float because the dialog shows the statistic in the six-digit float form;
    // comparing the texts avoids any tolerance.
    float expected = static_cast<float>(Homogenesis(doc.MemberPointers().data(), doc.m_count));
    FakeDialogHost host;
    host.Expect<WelcomeData>([](WelcomeData&) { return false; });
    EXPECT_FALSE(EditPopulation(doc, true, populationSize, host));
    const DialogForm& shown = host.opened.at(0).form;
    EXPECT_EQ(TextOf(shown, IDC_HOMOGENESIS), FormatFloat(expected));
    // Without this the comparison above would also pass if both sides were zero, and the test
    // would say nothing about a running world.
    EXPECT_NE(TextOf(shown, IDC_HOMOGENESIS), "0");
    EXPECT_EQ(TextOf(shown, IDC_CYCLE_SHOWN), "123456");
    EXPECT_EQ(TextOf(shown, IDC_POPULATION), "25"); // the setting, not the member count
    EXPECT_EQ(doc.m_count, 5); // the dialog never resizes the population
}

struct PopulationCase {
    const char* text;
    bool accepted;
    const char* message;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from WelcomeTest.
class WelcomePopulation : public WelcomeTest, public ::testing::WithParamInterface<PopulationCase> {};

TEST_P(WelcomePopulation, AcceptsThreeToAThousand)
{
    const PopulationCase& c = GetParam();
    FakeDialogHost host;
    host.Expect<WelcomeData>([&](WelcomeData& d) {
        Type(d, IDC_POPULATION, c.text);
        // Changed along with the size, so that a refused size can be seen to hold back the option
        // too.
        Tick(d, IDC_INTERCOURSE, true);
        EXPECT_EQ(host.PressOk(d), c.accepted);
        return c.accepted;
    });
    EXPECT_EQ(EditPopulation(doc, false, populationSize, host), c.accepted);
    if (c.accepted) {
        // Parsed at 16 bits, the width of populationSize; " 40 " is expected to arrive as 40.
        EXPECT_EQ(populationSize, *ParseInteger(c.text, 16));
        EXPECT_EQ(doc.m_intercourse, 1);
        EXPECT_TRUE(doc.IsModified());
    } else {
        ASSERT_EQ(host.failures.size(), 1u);
        EXPECT_EQ(host.failures[0].id, IDC_POPULATION);
        EXPECT_EQ(host.failures[0].message, c.message);
        EXPECT_EQ(populationSize, 25);
        EXPECT_EQ(doc.m_intercourse, 0);
        EXPECT_FALSE(doc.IsModified());
    }
}

const char* const kPopulationRange = "Please enter an integer between 3 and 1000.";

// 1001 and 40000 are both too large but fail at different steps. 1001 parses and then misses the
// range, while 40000 does not fit in 16 bits, so it counts as no integer and gets the message
// without bounds.
INSTANTIATE_TEST_SUITE_P(Texts, WelcomePopulation,
                         ::testing::Values(PopulationCase{"3", true, ""}, PopulationCase{"1000", true, ""},
                                           PopulationCase{" 40 ", true, ""},
                                           PopulationCase{"2", false, kPopulationRange},
                                           PopulationCase{"1001", false, kPopulationRange},
                                           PopulationCase{"-5", false, kPopulationRange},
                                           PopulationCase{"many", false, "Please enter an integer."},
                                           PopulationCase{"", false, "Please enter an integer."},
                                           PopulationCase{"40000", false, "Please enter an integer."},
                                           PopulationCase{"25.0", false, "Please enter an integer."}));

TEST_F(WelcomeTest, CancelKeepsSizeAndOptionButNotTheNestedChanges)
{
    FakeDialogHost host;
    host.Expect<WelcomeData>([&](WelcomeData& d) {
        Type(d, IDC_POPULATION, "50");
        Tick(d, IDC_INTERCOURSE, true);
        // Each button opens its dialog inside this script and returns when that dialog has ended,
        // so the two scripts queued below must stand in the order of these calls.
        d.OnGlidon();
        d.OnAnimat();
        return false;
    });
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        Type(d, IDC_DRAG, "0.5");
        return host.PressOk(d);
    });
    host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
        Type(d, IDC_BREEDING_AGE, "30");
        return host.PressOk(d);
    });
    EXPECT_FALSE(EditPopulation(doc, false, populationSize, host));
    // A button that opened no dialog would leave its script in the queue.
    EXPECT_TRUE(host.AllScriptsRun());
    EXPECT_EQ(populationSize, 25);
    EXPECT_EQ(doc.m_intercourse, 0);
    EXPECT_FALSE(doc.IsModified());
    // The nested dialogs stored their values in the document at their own OK, and cancelling the
    // outer dialog afterwards does not undo that.
    EXPECT_EQ(doc.m_glidonParams.drag, 0.5);
    EXPECT_EQ(doc.m_animatParams.breedingAge, 30);
}

TEST_F(WelcomeTest, NestedCancelChangesNothing)
{
    FakeDialogHost host;
    host.Expect<WelcomeData>([&](WelcomeData& d) {
        d.OnGlidon();
        // The outer OK is accepted with the unedited size of 25, so the unchanged drag is due to
        // the nested Cancel alone.
        return host.PressOk(d);
    });
    host.Expect<GlidonPropertiesData>([&](GlidonPropertiesData& d) {
        Type(d, IDC_DRAG, "0.5");
        return false;
    });
    EXPECT_TRUE(EditPopulation(doc, false, populationSize, host));
    EXPECT_EQ(doc.m_glidonParams.drag, 0.1);
}

TEST_F(WelcomeTest, AnimatButtonLocksTheHiddenNodesOnARunningWorld)
{
    for (bool running : {false, true}) {
        FakeDialogHost host;
        // Set anew in each turn, because the document outlives the turn and the first one leaves
        // 11 nodes behind.
        doc.m_animatParams.nodeCount = 8;
        host.Expect<WelcomeData>([&](WelcomeData& d) {
            d.OnAnimat();
            return false;
        });
        host.Expect<AnimatPropertiesData>([&](AnimatPropertiesData& d) {
            Type(d, IDC_HIDDEN_NODES, "3");
            return host.PressOk(d);
        });
        EditPopulation(doc, running, populationSize, host);
        // Without a running world the 3 hidden nodes are added to the 8, giving 11. On a running
        // one the typed 3 has no effect.
        EXPECT_EQ(doc.m_animatParams.nodeCount, running ? 8 : 11) << "running " << running;
    }
}

TEST_F(WelcomeTest, NewDocumentBuildsThePopulationTheDialogAccepted)
{
    FakeDialogHost host;
    host.Expect<WelcomeData>([&](WelcomeData& d) {
        Type(d, IDC_POPULATION, "7");
        return host.PressOk(d);
    });
    EXPECT_TRUE(OnNewDocument(doc, populationSize, host));
    // Unlike EditPopulation, which stores the size and leaves the members alone, this call builds
    // the seven members.
    EXPECT_EQ(doc.m_count, 7);
    EXPECT_EQ(populationSize, 7);
}

TEST_F(WelcomeTest, CancelledNewDocumentLeavesAnEmptyWorld)
{
    // Members and a cycle count for the call to clear. The script finds both statistics at 0, so
    // the world is emptied before the dialog opens, and Cancel does not bring it back.
    ASSERT_TRUE(doc.SetPopulation(5));
    doc.m_cycle = 99;
    FakeDialogHost host;
    host.Expect<WelcomeData>([&](WelcomeData& d) {
        EXPECT_EQ(d.form.Field(IDC_CYCLE_SHOWN).text, "0");
        EXPECT_EQ(d.form.Field(IDC_HOMOGENESIS).text, "0");
        return false;
    });
    EXPECT_FALSE(OnNewDocument(doc, populationSize, host));
    EXPECT_EQ(doc.m_count, 0);
    EXPECT_EQ(doc.m_cycle, 0);
}

} // namespace
