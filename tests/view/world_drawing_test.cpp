/*
 * Draws a small world on a raster of 400 by 300 and checks the result in three places: the pixels,
 * the log of drawing calls and the record kept for each glidon. A full draw clears and recomputes
 * the colour maxima, while an incremental one relies on the records to erase and repaint only what
 * changed. With the fixture's scale, a world point lands at window x = 200 + 200 * x and y = 150 -
 * 200 * y. Later tests pick glidons by double click, colour them by family, and compare drawing on
 * threads with drawing directly.
 */
#include <gtest/gtest.h>

#include "base/call_records.h"
#include "glidon/glidon_params.h"
#include "glidon/human_glidon.h"
#include "view/family_colour.h"
#include "view/glidon_drawing.h"
#include "view/pick_and_edit.h"
#include "view/world_drawing.h"
#include "world/fast_cycle.h"
#include "world_fixture.h"

namespace {

// The tests here draw straight on the raster, past the view's own drawing calls. The log therefore
// grows from draw to draw until a test clears it.
class WorldDrawing : public ::testing::Test, public WorldFixture {
protected:
    RasterSurface& Raster() { return view.surface; }
    // The :: is needed: inside the class the plain name finds this member, which hides the free
    // function.
    void DrawAll(std::int16_t clear) { ::DrawAll(*picture, view.surface, clear); }
};

TEST_F(WorldDrawing, EmptyWorldIsABlueOriginPixel)
{
    doc->SetPopulation(0);
    // Black beforehand, so that the count of white pixels proves the clearing: 400 * 300 less the
    // one origin pixel, 119,999.
    Raster().Fill(kBlack);
    DrawAll(1);
    EXPECT_EQ(Raster().At(200, 150), kBlue);
    EXPECT_EQ(Raster().Count(kWhite), 400 * 300 - 1);
}

TEST_F(WorldDrawing, OriginPixelIsRestoredAtEveryIncrementalDraw)
{
    DrawAll(1);
    // Wipes the raster behind the picture's back. The records still say that the members are
    // drawn, but the origin has no such record and must be set at each draw.
    Raster().Fill(kWhite);
    DrawAll(0);
    EXPECT_EQ(Raster().At(200, 150), kBlue);
    // The log writes blue in the highest of the three bytes, so kBlue reads ff0000. Being the last
    // entry, the pixel is set after the members are handled.
    EXPECT_EQ(Raster().Log().back(), "pixel 200,150 ff0000");
}

TEST_F(WorldDrawing, FullDrawPaintsEveryMemberAndRecomputesTheMaxima)
{
    for (int i = 0; i < 5; ++i) {
        Put(i, -0.6 + 0.3 * i, 0.0);
        Member(i).m_energy = 0.2 * (i + 1);
        Member(i).m_age = 10 * i;
    }
    // A maximum above what any member has. A full draw must drop it and take 0.2 * 5 = 1.0 from
    // the members; if it could only grow, 9.0 would remain.
    picture->m_maxima.maxEnergy = 9.0;
    DrawAll(1);
    EXPECT_EQ(picture->m_maxima.maxEnergy, 1.0);
    EXPECT_EQ(picture->m_maxima.maxAge, 40);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Drawn(i).m_isDrawn, 1) << i;
    }
    // Member 4 holds the highest energy, so it gets the full green end of the scale. Its x of 0.6
    // gives 200 + 120 = 320.
    EXPECT_EQ(Drawn(4).m_drawnColour, MakeColour(0, 255, 0));
    EXPECT_EQ(Drawn(4).m_drawnPoint, (WindowPoint{320, 150}));
}

TEST_F(WorldDrawing, IncrementalDrawLeavesStillMembersAlone)
{
    DrawAll(1);
    Raster().ClearLog();
    DrawAll(0);
    // Nothing moved: only the origin pixel is set again.
    ASSERT_EQ(Raster().Log().size(), 1u) << Raster().LogText();
    // A shift of 10 pixels. The log is not cleared again, so it already holds one origin pixel and
    // gains another; more than 3 entries means that the member itself caused drawing.
    Member(2).m_x += 0.05;
    DrawAll(0);
    EXPECT_GT(Raster().Log().size(), 3u);
}

TEST_F(WorldDrawing, HumanGlidonIsDrawnAfterTheMembers)
{
    view.Human(*picture);
    ASSERT_TRUE(doc->m_humanOn);
    doc->m_human->m_x = 0.0;
    doc->m_human->m_y = 0.5;
    doc->m_human->m_energy = 2.0;
    DrawAll(1);
    EXPECT_EQ(picture->m_maxima.maxEnergy, 2.0) << "the human glidon counts for the maxima";
    // y grows upwards in the world and downwards in the window: 0.5 becomes 150 - 100 = 50.
    EXPECT_EQ(picture->HumanDrawn().m_drawnPoint, (WindowPoint{200, 50}));
    EXPECT_EQ(picture->HumanDrawn().m_isDrawn, 1);
}

TEST_F(WorldDrawing, VisionSectorsFollowTheRecordedHeading)
{
    CAnimat& a = Member(0);
    Put(0, 0.1, 0.1);
    a.m_heading = 0.5;
    a.m_showVision = 1;
    DrawAll(1);
    const DrawnVision& v = Vision(0);
    EXPECT_EQ(v.m_visionDrawn, 1);
    // The sectors are built from the heading in the drawing record, not from the member's own, so
    // the expected angles start from the same value.
    const double h = Drawn(0).m_drawnHeading;
    EXPECT_EQ(v.m_sectorRange[0], a.m_peripheralRange);
    EXPECT_EQ(v.m_sectorRange[1], a.m_centreRange);
    EXPECT_EQ(v.m_sectorEnd[0], a.m_peripheralOffset + h);
    // The brackets follow the order of the additions, since EXPECT_EQ compares doubles exactly and
    // another grouping may round differently. Sectors 0 and 2 are the two sides, sector 1 is the
    // centre, and each runs from its start down to its end.
    EXPECT_EQ(v.m_sectorStart[0], a.m_peripheralWidth + (a.m_peripheralOffset + h));
    EXPECT_EQ(v.m_sectorStart[1], h + 0.5 * a.m_centreWidth);
    EXPECT_EQ(v.m_sectorEnd[1], h - 0.5 * a.m_centreWidth);
    EXPECT_EQ(v.m_sectorStart[2], h - a.m_peripheralOffset);
    EXPECT_EQ(v.m_sectorEnd[2], (h - a.m_peripheralOffset) - a.m_peripheralWidth);
    const std::string log = Raster().LogText();
    EXPECT_NE(log.find("dotted 808080\narc"), std::string::npos) << log;
    EXPECT_NE(log.find("line " + std::to_string(Drawn(0).m_drawnPoint.x) + "," + std::to_string(Drawn(0).m_drawnPoint.y)),
              std::string::npos);
    EXPECT_TRUE(Raster().Contains(kGrey));
}

TEST_F(WorldDrawing, VisionIsErasedAndRedrawnEvenWithoutMovement)
{
    Put(0, 0.0, 0.0);
    Member(0).m_showVision = 1;
    DrawAll(1);
    Raster().ClearLog();
    DrawAll(0);
    const std::string log = Raster().LogText();
    // The field is painted over with a white dotted pen and drawn again in grey, even though the
    // member stands still.
    EXPECT_NE(log.find("dotted ffffff"), std::string::npos) << log;
    EXPECT_NE(log.find("dotted 808080"), std::string::npos) << log;

    Member(0).m_showVision = 0;
    DrawAll(0);
    EXPECT_EQ(Vision(0).m_visionDrawn, 0);
    EXPECT_FALSE(Raster().Contains(kGrey)) << "the white pen paints the sectors over";
}

TEST_F(WorldDrawing, VisionOffTheSurfaceIsNotDrawn)
{
    // 50 units are 10,000 pixels, far off the surface. The record must stay at not drawn, or the
    // next draw would erase arcs that were never painted.
    Put(0, 50.0, 50.0);
    Member(0).m_showVision = 1;
    DrawAll(1);
    EXPECT_EQ(Vision(0).m_visionDrawn, 0);
    Raster().ClearLog();
    DrawAll(0);
    EXPECT_EQ(Raster().LogText().find("dotted ffffff"), std::string::npos) << "nothing to erase";
}

TEST_F(WorldDrawing, FullRepaintSkipsAnUnchangedGlidonThatIsNotDrawn)
{
    DrawAll(1);
    // Erase marks the glidon as not drawn but leaves its recorded point. With the same point and
    // the mark off, even a clearing draw passes it by.
    Erase(Drawn(1), doc->m_glidonParams, Raster());
    const WindowPoint where = Drawn(1).m_drawnPoint;
    DrawAll(1);
    EXPECT_EQ(Drawn(1).m_isDrawn, 0);
    EXPECT_EQ(Drawn(1).m_drawnPoint, where);
}

TEST_F(WorldDrawing, GlidonsHiddenByAZoomComeBackWhenTheyMoveIntoView)
{
    Put(0, 0.9, 0.0); // window x 380: on the surface at level 1
    DrawAll(1);
    ASSERT_EQ(Drawn(0).m_isDrawn, 1);
    doc->m_glidonParams.scale = 400.0; // zoomed in: window x 560, off the surface
    // At scale 400 the member falls at 200 + 360 = 560, beyond the width of 400. This draw must
    // record that, so that the incremental draw after the move to 280 sees a change and paints it.
    DrawAll(1);
    Put(0, 0.2, 0.0); // now at window x 280
    DrawAll(0);
    EXPECT_EQ(Drawn(0).m_isDrawn, 1);
    EXPECT_EQ(Drawn(0).m_drawnPoint, (WindowPoint{280, 150}));
}

TEST_F(WorldDrawing, DoubleClickEditsTheNearestAnimatInBlue)
{
    ScriptedHost host;
    for (int i = 0; i < 5; ++i) {
        Put(i, -0.8 + 0.4 * i, 0.0);
    }
    DrawAll(1);
    bool blueWhileOpen = false;
    // Runs while the dialog is open, the only moment when the blue highlight can be seen: it is
    // taken back before PickAndEdit returns.
    host.onOpen = [&] { blueWhileOpen = Drawn(3).m_drawnColour == kBlue && Raster().Contains(kBlue); };
    host.answer = false;
    doc->SetModifiedFlag(false);
    // The members stand at x 40, 120, 200, 280 and 360, all at y 150. From (270, 10) member 3 is
    // about 140 pixels away and member 2 about 157.
    EXPECT_EQ(PickAndEdit(*picture, WindowPoint{270, 10}, Raster(), host), 0); // member 3 at x 280
    EXPECT_TRUE(blueWhileOpen);
    EXPECT_EQ(Drawn(3).m_highlight, 0);
    EXPECT_NE(Drawn(3).m_drawnColour, kBlue);
    EXPECT_FALSE(doc->IsModified()) << "cancel changes nothing";

    host.answer = true;
    // There is no limit on the distance: member 0 is about 154 pixels away and is still picked.
    EXPECT_EQ(PickAndEdit(*picture, WindowPoint{0, 299}, Raster(), host), 1); // far away: still the nearest, member 0
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(host.opened, 2);
}

TEST_F(WorldDrawing, HumanGlidonIsPickedOnlyWhenStrictlyNearer)
{
    ScriptedHost host;
    host.answer = true;
    Put(0, 0.0, 0.0);
    for (int i = 1; i < 5; ++i) {
        // Puts the other members at window point (20, 30), too far away to win either pick.
        Put(i, -0.9, 0.6);
    }
    view.Human(*picture);
    doc->m_human->m_x = 0.1;
    doc->m_human->m_y = 0.0;
    DrawAll(1);
    const CDrawnGlidon& human = picture->HumanDrawn();
    bool humanBlue = false;
    host.onOpen = [&] { humanBlue = human.m_drawnColour == kBlue; };
    doc->SetModifiedFlag(false);
    // The human glidon is at x 220 and member 0 at 200, so this click is 5 pixels from one and 25
    // from the other. The result is 0 although the dialog ends with OK, so 0 does not always mean
    // a cancel.
    EXPECT_EQ(PickAndEdit(*picture, WindowPoint{225, 150}, Raster(), host), 0);
    EXPECT_TRUE(humanBlue);
    EXPECT_FALSE(doc->IsModified()) << "the human glidon is not part of the saved world";

    humanBlue = false;
    // 210 lies 10 pixels from both.
    EXPECT_EQ(PickAndEdit(*picture, WindowPoint{210, 150}, Raster(), host), 1); // a tie goes to the animat
    EXPECT_FALSE(humanBlue);
}

TEST_F(WorldDrawing, DoubleClickOnAnEmptyWorldDoesNothing)
{
    ScriptedHost host;
    doc->SetPopulation(0);
    EXPECT_EQ(PickAndEdit(*picture, WindowPoint{10, 10}, Raster(), host), 0);
    EXPECT_EQ(host.opened, 0);
}

} // namespace

namespace {

// Colour by Family: a living member is drawn in its family's colour whatever
// the colour style; a dead one and a highlighted one keep theirs.
TEST_F(WorldDrawing, AFamilyColourStandsForTheStyleColourOfTheLiving)
{
    for (int i = 0; i < 3; ++i) {
        Put(i, -0.5 + 0.5 * i, 0.0);
        Member(i).m_energy = 1.0;
    }
    const Colour family = FamilyColour(7);
    Drawn(0).m_familyColour = family;
    Drawn(1).m_familyColour = family;
    // Three rules side by side: the living member 0 takes the family colour, member 1 without
    // energy does not, and the highlight of member 2 goes before its family.
    Member(1).m_energy = 0.0;
    Drawn(2).m_familyColour = family;
    Drawn(2).m_highlight = 1;
    DrawAll(1);
    EXPECT_EQ(Drawn(0).m_drawnColour, family);
    EXPECT_NE(Drawn(1).m_drawnColour, family);
    EXPECT_EQ(Drawn(2).m_drawnColour, kBlue);
    EXPECT_TRUE(Raster().Contains(family));
    // Switched off, the style's colour comes back at the next draw.
    Drawn(0).m_familyColour = kNoColour;
    // Member 0 has not moved, so a change of colour alone must be enough for an incremental draw
    // to repaint it.
    DrawAll(0);
    EXPECT_NE(Drawn(0).m_drawnColour, family);
}

TEST(FamilyColour, NeighbouringFamiliesLookApart)
{
    // Compares each family with the next, up to 199 with 200, by the sum of the three channel
    // differences. The casts to int keep those differences signed. White would vanish on the
    // background, and kNoColour stands for no family.
    for (std::int64_t f = 1; f < 200; ++f) {
        const Colour a = FamilyColour(f);
        const Colour b = FamilyColour(f + 1);
        const int distance = std::abs(static_cast<int>(RedOf(a)) - static_cast<int>(RedOf(b)))
            + std::abs(static_cast<int>(GreenOf(a)) - static_cast<int>(GreenOf(b)))
            + std::abs(static_cast<int>(BlueOf(a)) - static_cast<int>(BlueOf(b)));
        EXPECT_GT(distance, 60) << f;
        EXPECT_NE(a, kWhite);
        EXPECT_NE(a, kNoColour);
    }
}

// A raster that lets the world record its members' drawing on threads.
class RecordedRaster : public RasterSurface {
public:
    using RasterSurface::RasterSurface;
    DrawRecords* Records() override { return &records; }
    // Replays the recorded calls on this same raster, so they land in its pixels and its log just
    // as direct calls do.
    void FinishRecords(ParallelLoop&) override { records.ReplayOn(*this); }
    CallRecords records;
};

// Drawn on the world's threads into records and made in member order, the
// world's picture is the very sequence of calls of drawing it directly, in
// every style, with visual fields and the human glidon, cleared or not.
TEST(RecordedWorldDrawing, MakesTheCallsOfDrawingDirectly)
{
    const std::int16_t styles[] = {
        STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID,
        STYLE_CIRCLE | STYLE_COLOUR_AGE | STYLE_TRAILS,
        STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_ENERGY,
        STYLE_COLOUR_ENERGY | STYLE_TRAILS,
    };
    for (const std::int16_t style : styles) {
        CQuorvelDoc direct;
        CQuorvelDoc recorded;
        // Made before NewWorld, so each picture follows its world as it fills. Declared after the
        // documents, so the pictures are destroyed first.
        WorldPicture directPicture(direct);
        WorldPicture recordedPicture(recorded);
        direct.SetCycleThreads(1);
        recorded.SetCycleThreads(3);
        recorded.SetParallelFrom(1);
        for (CQuorvelDoc* doc : {&direct, &recorded}) {
            // The seed is set before NewWorld so that both worlds draw the same random members.
            // Both documents must go through the same steps, or the logs would differ for reasons
            // other than the threads.
            doc->m_random.state = 5;
            doc->m_glidonParams.style = style;
            doc->m_glidonParams.zoom = 3;
            doc->m_glidonParams.FitToWindow(WindowRect{0, 0, 160, 120});
            doc->NewWorld(90);
            doc->OnSimulationHuman();
            doc->m_paused = 0;
            for (int i = 0; i < doc->m_count; i += 4) {
                doc->m_animats[i]->m_showVision = 1;
            }
        }
        RasterSurface directRaster(160, 120);
        RecordedRaster recordedRaster(160, 120);
        for (int cycle = 0; cycle < 60; ++cycle) {
            // Clears at cycles 0, 25 and 50, and draws incrementally in between.
            const std::int16_t clear = cycle % 25 == 0 ? 1 : 0;
            directRaster.ClearLog();
            recordedRaster.ClearLog();
            DrawAll(directPicture, directRaster, clear);
            DrawAll(recordedPicture, recordedRaster, clear);
            ASSERT_EQ(recordedRaster.LogText(), directRaster.LogText()) << "style " << style << " cycle " << cycle;
            // Both worlds advance only after the comparison. Should they ever part, the next log
            // shows it, and the ASSERT stops at the first cycle that differs.
            direct.RunCycle();
            recorded.RunCycle();
        }
    }
}

} // namespace
