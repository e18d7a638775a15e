/*
 * Runs the world's commands against a five-member document and checks three results: the state
 * left behind, the redraw asked for and the modified flag. A command that returns a RedrawNeed
 * goes through view.DrawCommand, which opens the surface only when the need is not kNone. So
 * view.calls counts draws, and the first log entry tells whether the last one cleared. The
 * property commands take a ScriptedHost that answers their dialogs in place of a user. Tests that
 * compare pixels place the members close together and compare with a full draw on a second raster.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "glidon/human_glidon.h"
#include "view/world_dialogs.h"
#include "view/world_drawing.h"
#include "world_fixture.h"

namespace {

// The fixture base is built before SetUp runs, and building it fills the world. SetUp then lowers
// the modified flag, so a later IsModified tells what the commands did and not what the filling
// did.
class WorldCommands : public ::testing::Test, public WorldFixture {
protected:
    void SetUp() override { doc->SetModifiedFlag(false); }

    // Runs the command and notes the speed after each step. The starting speed is therefore not in
    // the list, and a step that changes nothing shows up as a repeated value.
    std::vector<int> Walk(void (CQuorvelDoc::*command)(), int steps)
    {
        std::vector<int> seen;
        for (int i = 0; i < steps; ++i) {
            (doc.get()->*command)();
            seen.push_back(doc->m_redrawEvery);
        }
        return seen;
    }
};

TEST_F(WorldCommands, FasterAndSlowerWalkTheSpeeds)
{
    // Six steps reach 32 and the seventh repeats it, so the command holds at the top instead of
    // wrapping or overshooting. The walk down starts from that 32 and ends the same way with 1
    // twice.
    EXPECT_EQ(Walk(&CQuorvelDoc::OnSpeedFaster, 7), (std::vector<int>{2, 3, 4, 8, 16, 32, 32}));
    EXPECT_FALSE(doc->CanSpeedFaster());
    EXPECT_EQ(Walk(&CQuorvelDoc::OnSpeedSlower, 7), (std::vector<int>{16, 8, 4, 3, 2, 1, 1}));
    EXPECT_FALSE(doc->CanSpeedSlower());
    EXPECT_FALSE(doc->CanSpeedSlowest());
    // Called when it is already disabled: the command must be harmless at speed 1 even though its
    // Can check says no.
    doc->OnSpeedSlowest();
    EXPECT_EQ(doc->m_redrawEvery, 1);
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(view.calls, 0) << "the speed commands do not redraw";
}

TEST_F(WorldCommands, SpeedsFromAFileValue)
{
    // 5 is not among the speeds the menu walks through, but a world may hold it. Going faster
    // gives 10 and 20, its doublings, and then 32 because 40 would pass the top.
    doc->m_redrawEvery = 5;
    EXPECT_EQ(Walk(&CQuorvelDoc::OnSpeedFaster, 3), (std::vector<int>{10, 20, 32}));
    // The walk left 32 behind, so 5 is put back before each further check. One step slower gives
    // 2, the whole-number half of 5.
    doc->m_redrawEvery = 5;
    doc->OnSpeedSlower();
    EXPECT_EQ(doc->m_redrawEvery, 2);
    doc->m_redrawEvery = 5;
    EXPECT_TRUE(doc->CanSpeedSlowest());
    doc->OnSpeedSlowest();
    EXPECT_EQ(doc->m_redrawEvery, 1);
}

TEST_F(WorldCommands, PauseAndPlayAreTheSameToggle)
{
    // The toggles below are judged from this starting state, so the test stops here if a new world
    // is not paused.
    ASSERT_EQ(doc->m_paused, 1);
    EXPECT_TRUE(doc->IsPauseChecked());
    EXPECT_FALSE(doc->IsPlayChecked());
    doc->OnSimulationPlay();
    EXPECT_EQ(doc->m_paused, 0);
    EXPECT_TRUE(doc->IsPlayChecked());
    doc->OnSimulationPlay(); // Play on a running world pauses it
    EXPECT_EQ(doc->m_paused, 1);
    // The world is paused at this point, so Pause sets it running. Both commands flip the same
    // m_paused, and neither forces a fixed state.
    doc->OnSimulationPause();
    EXPECT_EQ(doc->m_paused, 0);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(WorldCommands, RandomizeSeedsWithTheLow16BitsOfTheTime)
{
    // 0x12345678 keeps only its low half, 0x5678. A fixed argument makes the seed predictable.
    doc->RandomizeFrom(0x12345678);
    EXPECT_EQ(doc->m_random.state, 0x5678u);
    // This seed comes from the clock, so only its range can be checked: it must fit in 16 bits.
    doc->OnSimulationRandomize();
    EXPECT_LE(doc->m_random.state, 0xffffu);
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(WorldCommands, ZoomRedrawsClearingAndResetOnlyAwayFromLevelOne)
{
    // At level one the reset is disabled, and calling it anyway must return kNone: the count of 0
    // below shows that no draw was opened.
    ASSERT_FALSE(doc->CanScaleReset());
    view.DrawCommand(*picture, doc->OnScaleReset());
    EXPECT_EQ(view.calls, 0);
    view.DrawCommand(*picture, doc->OnScaleZoomIn());
    EXPECT_EQ(doc->m_glidonParams.zoom, 2);
    EXPECT_EQ(view.calls, 1);
    EXPECT_TRUE(view.LastDrawCleared());
    // The scale is worked out anew from the zoom level, so the 200 set by the fixture is gone.
    // Level 2 gives the square root of 2 times 300, about 424.26.
    EXPECT_DOUBLE_EQ(doc->m_glidonParams.scale, std::pow(2.0, 0.5) * 300);
    EXPECT_TRUE(doc->CanScaleReset());
    view.DrawCommand(*picture, doc->OnScaleReset());
    EXPECT_EQ(doc->m_glidonParams.zoom, 1);
    EXPECT_EQ(view.calls, 2);
    // Two steps out from level 1 pass through 0 to -1, so zero and negative levels are valid and
    // nothing stops at 1.
    view.DrawCommand(*picture, doc->OnScaleZoomOut());
    view.DrawCommand(*picture, doc->OnScaleZoomOut());
    EXPECT_EQ(doc->m_glidonParams.zoom, -1);
    EXPECT_TRUE(view.LastDrawCleared());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(WorldCommands, DefaultStyleChecksArrowEnergyAndSolid)
{
    // 21 is 16 + 4 + 1, three bits, which are the three styles expected to be checked below.
    EXPECT_EQ(doc->m_glidonParams.style, 21);
    EXPECT_TRUE(doc->IsStyleChecked(STYLE_ARROW));
    EXPECT_TRUE(doc->IsStyleChecked(STYLE_COLOUR_ENERGY));
    EXPECT_TRUE(doc->IsStyleChecked(STYLE_SOLID));
    EXPECT_FALSE(doc->IsStyleChecked(STYLE_CIRCLE));
    EXPECT_FALSE(doc->IsStyleChecked(STYLE_COLOUR_AGE));
    EXPECT_FALSE(doc->IsStyleChecked(STYLE_TRAILS));
}

// One row of the toggle table: the style and pause state to start from, the command to run, the
// one bit it must flip and the redraw it must ask for. The field cleared is read only when redraws
// is 1.
struct ToggleCase {
    const char* name;
    RedrawNeed (CQuorvelDoc::*command)();
    std::int16_t startStyle;
    std::int16_t bit;
    bool paused;
    int redraws;  // 0 or 1
    bool cleared; // when it redraws
};

TEST_F(WorldCommands, StyleTogglesAndTheirRedraws)
{
    // Arrow, circle and trails clear in these rows. Solid added to a circle without an arrow can
    // be painted over the old picture, but with an arrow, or when it is switched off, the picture
    // is cleared. The colour styles never clear here, and they redraw only while the world is
    // paused.
    const ToggleCase cases[] = {
        {"arrow", &CQuorvelDoc::OnStyleArrow, 21, STYLE_ARROW, true, 1, true},
        {"circle", &CQuorvelDoc::OnStyleCircle, 21, STYLE_CIRCLE, false, 1, true},
        {"trails", &CQuorvelDoc::OnEffectsTrails, 21, STYLE_TRAILS, false, 1, true},
        {"solid on without arrow", &CQuorvelDoc::OnStyleSolid, 2 | 4, STYLE_SOLID, false, 1, false},
        {"solid on with arrow", &CQuorvelDoc::OnStyleSolid, 1 | 4, STYLE_SOLID, false, 1, true},
        {"solid off", &CQuorvelDoc::OnStyleSolid, 2 | 4 | 16, STYLE_SOLID, false, 1, true},
        {"energy while paused", &CQuorvelDoc::OnColourEnergy, 21, STYLE_COLOUR_ENERGY, true, 1, false},
        {"energy while running", &CQuorvelDoc::OnColourEnergy, 21, STYLE_COLOUR_ENERGY, false, 0, false},
        {"age while paused", &CQuorvelDoc::OnColourAge, 21, STYLE_COLOUR_AGE, true, 1, false},
        {"age while running", &CQuorvelDoc::OnColourAge, 21, STYLE_COLOUR_AGE, false, 0, false},
    };
    for (const ToggleCase& c : cases) {
        doc->m_glidonParams.style = c.startStyle;
        doc->m_paused = c.paused ? 1 : 0;
        // The rows share one document and one view, so the style, the pause state and the counter
        // are set afresh for each.
        view.calls = 0;
        view.DrawCommand(*picture, (doc.get()->*c.command)());
        // The exclusive or covers both directions: from 21 the arrow bit goes off and the circle
        // bit comes on, while the other bits must stay as they were.
        EXPECT_EQ(doc->m_glidonParams.style, c.startStyle ^ c.bit) << c.name;
        EXPECT_EQ(view.calls, c.redraws) << c.name;
        // Without a draw the log still holds the previous row's calls, so LastDrawCleared would
        // answer for the wrong command.
        if (c.redraws) {
            EXPECT_EQ(view.LastDrawCleared(), c.cleared) << c.name;
        }
    }
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(WorldCommands, VisionTurnsEveryoneOnOrEveryoneOff)
{
    // Adds up the flags themselves, so the sum is a count of members only as long as each flag is
    // 0 or 1.
    auto shown = [this] {
        int n = 0;
        for (int i = 0; i < doc->m_count; ++i) {
            n += Member(i).m_showVision;
        }
        return n;
    };
    view.DrawCommand(*picture, doc->OnEffectsVision());
    EXPECT_EQ(shown(), 5);
    EXPECT_FALSE(view.LastDrawCleared());
    view.DrawCommand(*picture, doc->OnEffectsVision());
    EXPECT_EQ(shown(), 0);
    // A mixed state, one on and four off. The command does not flip each member by itself, which
    // would leave four showing.
    Member(3).m_showVision = 1;
    view.DrawCommand(*picture, doc->OnEffectsVision());
    EXPECT_EQ(shown(), 0) << "one showing is enough to turn all off";
    EXPECT_EQ(view.calls, 3);
    EXPECT_FALSE(doc->IsModified());
}

// Members close enough for their visual fields to cross each other's bodies.
class CloseMembers : public WorldCommands {
protected:
    // At 200 pixels per unit the offsets are at most 12 pixels, so bodies and fields overlap. The
    // ASSERT matters because a running world would leave some colour changes undrawn; when it
    // fails, the test body is not run.
    void SetUp() override
    {
        WorldCommands::SetUp();
        ASSERT_EQ(doc->m_paused, 1);
        Put(0, 0.0, 0.0);
        Put(1, 0.05, 0.02);
        Put(2, -0.04, 0.05);
        Put(3, 0.02, -0.05);
        Put(4, -0.06, -0.03);
        view.surface.Fill(kWhite);
        view.WithClientSurface([this](DrawSurface& s) { DrawAll(*picture, s, 1); });
    }

    // Pixels where the view differs from a full draw of the world as it is.
    int DifferingFromAFullDraw()
    {
        RasterSurface full(400, 300);
        DrawAll(*picture, full, 1);
        int differing = 0;
        for (int y = 0; y < 300; ++y) {
            for (int x = 0; x < 400; ++x) {
                differing += view.surface.At(x, y) != full.At(x, y) ? 1 : 0;
            }
        }
        return differing;
    }
};

// Switching the fields off in a paused world leaves the picture a full draw
// of the world without them gives, not white dotted arcs over the bodies.
TEST_F(CloseMembers, VisionOffLeavesACleanPicture)
{
    view.DrawCommand(*picture, doc->OnEffectsVision());
    ASSERT_EQ(Member(0).m_showVision, 1);
    // The second call takes the erasing path. Whatever it paints white across a body must be put
    // right, or the count below is not 0.
    view.DrawCommand(*picture, doc->OnEffectsVision());
    ASSERT_EQ(Member(0).m_showVision, 0);
    EXPECT_EQ(DifferingFromAFullDraw(), 0);
}

// A redraw on a cleared picture has no old field to erase.
TEST_F(CloseMembers, AClearingRedrawWithVisionShownLeavesACleanPicture)
{
    view.DrawCommand(*picture, doc->OnEffectsVision());
    ASSERT_EQ(Member(0).m_showVision, 1);
    // Fields are still showing when the circle command asks for a clearing redraw. Erasing their
    // old arcs in white here would cut into bodies just painted.
    view.DrawCommand(*picture, doc->OnStyleCircle());
    ASSERT_TRUE(view.LastDrawCleared());
    EXPECT_EQ(DifferingFromAFullDraw(), 0);
}

TEST_F(WorldCommands, HumanOnPlacesItAtRandomAgainAndDrawsIt)
{
    const std::int32_t nextId = doc->m_nextId;
    view.Human(*picture);
    ASSERT_EQ(doc->m_humanOn, 1);
    CHumanGlidon& human = *doc->m_human;
    // Switching on places the glidon twice, and each placement takes a number. From nextId n the
    // glidon keeps n + 1, and the next free number is n + 2.
    EXPECT_EQ(human.m_id, nextId + 1) << "the second placement's number";
    EXPECT_EQ(doc->m_nextId, nextId + 2);
    EXPECT_EQ(human.m_energy, 1.0);
    EXPECT_EQ(human.m_thrust, 0);
    // The target equals the position, so a new human glidon has nowhere to go yet.
    EXPECT_EQ(human.m_targetX, human.m_x);
    EXPECT_EQ(human.m_targetY, human.m_y);
    EXPECT_EQ(human.m_pParams, &doc->m_glidonParams);
    EXPECT_EQ(picture->HumanDrawn().m_drawnX, human.m_x) << "drawn at once";
    EXPECT_EQ(view.calls, 1);
    EXPECT_TRUE(doc->IsHumanChecked());

    // A white surface and a glidon moved to the middle make its pixels countable. The draw without
    // clearing paints it at its new place, which the erase below must find again.
    view.surface.Fill(kWhite);
    human.m_x = 0.0;
    human.m_y = 0.0;
    DrawAll(*picture, view.surface, 0);
    ASSERT_EQ(picture->HumanDrawn().m_isDrawn, 1);
    const int whiteBefore = view.surface.Count(kWhite);
    view.Human(*picture); // off again: erased and released
    EXPECT_EQ(doc->m_humanOn, 0);
    EXPECT_EQ(doc->m_human.get(), nullptr);
    EXPECT_GT(view.surface.Count(kWhite), whiteBefore) << "its pixels are white again";
    EXPECT_FALSE(doc->IsHumanChecked());
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(WorldCommands, HumanOnAgainIsANewGlidon)
{
    view.Human(*picture);
    // Copied out because switching off releases the object, so nothing may be read through the old
    // pointer afterwards.
    const std::int32_t firstId = doc->m_human->m_id;
    const double firstX = doc->m_human->m_x;
    doc->m_human->m_energy = 0.25;
    view.Human(*picture);
    view.Human(*picture);
    ASSERT_EQ(doc->m_humanOn, 1);
    // The first glidon kept the second of its two numbers. The new one takes two more and keeps
    // the later, hence firstId + 2.
    EXPECT_EQ(doc->m_human->m_id, firstId + 2);
    EXPECT_NE(doc->m_human->m_x, firstX);
    EXPECT_EQ(doc->m_human->m_energy, 1.0);
}

TEST_F(WorldCommands, HumanWithoutAViewStillWorks)
{
    doc->OnSimulationHuman(); // the world alone, as a runner would
    EXPECT_EQ(doc->m_humanOn, 1);
    doc->OnSimulationHuman();
    EXPECT_EQ(doc->m_humanOn, 0);
}

TEST_F(WorldCommands, PropertiesCancelLeavesTheWorldAsItWas)
{
    ScriptedHost host;
    std::int16_t populationSize = 3; // another size than the world's 5
    // Kept only to compare identity: the same address after a cancel shows that the member was not
    // replaced.
    CAnimat* first = doc->m_animats[0].get();
    host.answer = false;
    view.DrawCommand(*picture, OnSimulationProperties(*doc, populationSize, host));
    EXPECT_EQ(host.opened, 1);
    EXPECT_EQ(doc->m_count, 5);
    EXPECT_EQ(doc->m_animats[0].get(), first);
    EXPECT_EQ(populationSize, 3);
    // The command asks for a clearing redraw even when the dialog is cancelled, although the world
    // has not changed.
    EXPECT_TRUE(view.LastDrawCleared());
    EXPECT_FALSE(doc->IsModified());

    // OK brings the population to the size in the dialog and marks it.
    host.answer = true;
    view.DrawCommand(*picture, OnSimulationProperties(*doc, populationSize, host));
    EXPECT_EQ(doc->m_count, 3);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(WorldCommands, PropertiesOkWithTheWorldsOwnSizeKeepsEveryMember)
{
    ScriptedHost host;
    host.answer = true;
    std::int16_t populationSize = 5;
    // Comparing pointers catches more than comparing the count: a population thrown away and
    // rebuilt at size 5 would still count 5.
    const std::vector<const CAnimat*> before = doc->MemberPointers();
    view.DrawCommand(*picture, OnSimulationProperties(*doc, populationSize, host));
    EXPECT_EQ(doc->MemberPointers(), before);
}

TEST_F(WorldCommands, GlidonPropertiesRedrawsWithoutClearingEitherWay)
{
    ScriptedHost host;
    host.answer = false;
    view.DrawCommand(*picture, OnGlidonProperties(*doc, host));
    EXPECT_EQ(view.calls, 1);
    EXPECT_FALSE(view.LastDrawCleared());
    EXPECT_FALSE(doc->IsModified());
    host.answer = true;
    // The redraw is the same for both answers; only the modified flag depends on OK.
    view.DrawCommand(*picture, OnGlidonProperties(*doc, host));
    EXPECT_EQ(view.calls, 2);
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(WorldCommands, AnimatPropertiesMarksModifiedOnOkAndDoesNotRedraw)
{
    ScriptedHost host;
    host.answer = false;
    OnAnimatProperties(*doc, host);
    EXPECT_FALSE(doc->IsModified());
    host.answer = true;
    OnAnimatProperties(*doc, host);
    EXPECT_TRUE(doc->IsModified());
    // The host counts a dialog when it opens, so the cancelled one is included.
    EXPECT_EQ(host.opened, 2);
    EXPECT_EQ(view.calls, 0);
}

} // namespace
