// What a view remembers of the world it draws, kept in step with the world:
// the records follow their members, the picking reads them, and the colour
// scale is the view's own.
#include <gtest/gtest.h>

#include <cmath>

#include "animat/animat.h"
#include "base/null_surface.h"
#include "glidon/human_glidon.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "world/quorvel_doc.h"
#include "world_fixture.h"

namespace {

class WorldPictureTest : public ::testing::Test, public WorldFixture {
protected:
    WorldPictureTest() : WorldFixture(6) {}

    // Every member drawn where it stands, so that each record tells its member.
    void DrawEveryone()
    {
        // Spreads the six members from window x 40 to 290, all on the surface. No two share an x,
        // so m_drawnX alone tells whose record it is.
        for (int i = 0; i < doc->m_count; ++i) {
            Put(i, -0.8 + 0.25 * i, 0.1 * i);
        }
        DrawAll(*picture, view.surface, 1);
    }
};

TEST_F(WorldPictureTest, EveryMemberHasTheRecordOfAGlidonNeverDrawn)
{
    ASSERT_EQ(picture->m_drawn.size(), 6u);
    ASSERT_EQ(picture->m_vision.size(), 6u);
    // Compares addresses: the picture reads the document's own parameters, so a change of zoom or
    // style needs no copying.
    EXPECT_EQ(&picture->DrawParams(), &doc->m_glidonParams);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Drawn(i).m_isDrawn, 0);
        EXPECT_EQ(Drawn(i).m_highlight, 0);
        // This point marks a record never drawn. It lies outside the raster, so it cannot be
        // mistaken for a place where a member was painted.
        EXPECT_EQ(Drawn(i).m_drawnPoint, (WindowPoint{1973, 1996}));
        EXPECT_EQ(Vision(i).m_visionDrawn, 0);
    }
}

TEST_F(WorldPictureTest, ARemovedMembersPlaceIsTakenWithTheLastOnesRecord)
{
    DrawEveryone();
    for (int i = 0; i < 6; ++i) {
        Member(i).m_energy = 1.0;
    }
    Member(2).m_energy = 0.1; // the weakest goes first
    // Marks set by hand on the last record, without drawing. They must turn up at place 2 together
    // with the member that moves there.
    Drawn(5).m_highlight = 1;
    Vision(5).m_visionDrawn = 1;
    const CAnimat* last = doc->m_animats[5].get();
    doc->SetPopulation(5);
    ASSERT_EQ(doc->m_animats[2].get(), last);
    ASSERT_EQ(picture->m_drawn.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(Drawn(i).m_drawnX, Member(i).m_x) << i;
        EXPECT_EQ(Drawn(i).m_isDrawn, 1) << i;
    }
    EXPECT_EQ(Drawn(2).m_highlight, 1);
    EXPECT_EQ(Vision(2).m_visionDrawn, 1);
}

TEST_F(WorldPictureTest, ShrinkingBySeveralKeepsEveryRecordWithItsMember)
{
    DrawEveryone();
    for (int i = 0; i < 6; ++i) {
        Member(i).m_energy = 0.1 * (6 - i); // the last ones are the weakest
    }
    // Member 0 is now the weakest, then 5, 4 and 3. With the last member filling each gap, place 0
    // is taken by 5, then by 4, then by 3, which leaves 3, 1, 2. A record that missed one of these
    // moves would show the wrong position.
    Member(0).m_energy = 0.01;
    doc->SetPopulation(3);
    ASSERT_EQ(picture->m_drawn.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Drawn(i).m_drawnX, Member(i).m_x) << i;
        EXPECT_EQ(Drawn(i).m_drawnY, Member(i).m_y) << i;
    }
}

TEST_F(WorldPictureTest, MembersThatJoinStartUndrawnAndTheOthersKeepTheirs)
{
    DrawEveryone();
    doc->SetPopulation(9);
    ASSERT_EQ(picture->m_drawn.size(), 9u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Drawn(i).m_isDrawn, 1) << i;
    }
    // Only the new places start undrawn. Resetting the first six as well would lose what is needed
    // to erase them later.
    for (int i = 6; i < 9; ++i) {
        EXPECT_EQ(Drawn(i).m_isDrawn, 0) << i;
        EXPECT_EQ(Drawn(i).m_drawnPoint, (WindowPoint{1973, 1996})) << i;
        EXPECT_EQ(Vision(i).m_visionDrawn, 0) << i;
    }
}

TEST_F(WorldPictureTest, AWorldMadeAgainIsAllUndrawn)
{
    DrawEveryone();
    doc->m_random.state = 3;
    // The size stays 6, so the number of records alone would not reveal stale ones; the drawn
    // marks must be reset too.
    doc->NewWorld(6);
    ASSERT_EQ(picture->m_drawn.size(), 6u);
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Drawn(i).m_isDrawn, 0) << i;
    }
}

TEST_F(WorldPictureTest, NewRestartsTheColourScale)
{
    picture->m_maxima.maxEnergy = 4.0;
    picture->m_maxima.maxAge = 70;
    doc->NewWorld(6);
    EXPECT_EQ(picture->m_maxima.maxEnergy, 1.0);
    // New sets the highest age to 0, while a ColourMaxima just constructed starts at 1.
    EXPECT_EQ(picture->m_maxima.maxAge, 0);
}

TEST_F(WorldPictureTest, AHumanGlidonThatGoesIsForgotten)
{
    view.Human(*picture);
    doc->m_human->m_x = 0.0;
    doc->m_human->m_y = 0.0;
    DrawAll(*picture, view.surface, 1);
    ASSERT_EQ(picture->HumanDrawn().m_isDrawn, 1);
    view.Human(*picture); // off: erased, and its record goes with it
    EXPECT_EQ(picture->HumanDrawn().m_isDrawn, 0);
    EXPECT_EQ(picture->HumanDrawn().m_drawnPoint, (WindowPoint{1973, 1996}));
    // The document switches the glidon on with no surface at hand, so the record must still be
    // that of one never drawn, not the old place at the centre.
    doc->OnSimulationHuman(); // on again without drawing: a glidon never drawn
    EXPECT_EQ(picture->HumanDrawn().m_drawnPoint, (WindowPoint{1973, 1996}));
}

TEST_F(WorldPictureTest, FindNearestMeasuresFromWhereEachMemberWasLastDrawn)
{
    doc->SetPopulation(4);
    const WindowPoint drawn[4] = {{100, 100}, {13, 14}, {7, 6}, {40, 40}};
    for (int i = 0; i < 4; i++) {
        // Written straight into the records, so the members' world positions play no part in the
        // result.
        Drawn(i).m_drawnPoint = drawn[i];
    }
    double distance = -1.0;
    // Members 1 and 2 are both 5 pixels from (10, 10); the lower index wins.
    EXPECT_EQ(picture->FindNearest(WindowPoint{10, 10}, distance), 1);
    // The offsets are (3, 4) and (-3, -4), both of length 5, so a tie keeps the first member
    // found.
    EXPECT_EQ(distance, 5.0);
    EXPECT_EQ(picture->FindNearest(WindowPoint{41, 41}, distance), 3);
    EXPECT_DOUBLE_EQ(distance, std::sqrt(2.0));
}

TEST_F(WorldPictureTest, FindNearestOfASingleMemberIsThatMember)
{
    doc->SetPopulation(1);
    Drawn(0).m_drawnPoint = WindowPoint{3, 4};
    double distance = -1.0;
    EXPECT_EQ(picture->FindNearest(WindowPoint{0, 0}, distance), 0);
    EXPECT_EQ(distance, 5.0);
}

TEST_F(WorldPictureTest, FindNearestInAnEmptyWorldFindsNothing)
{
    doc->SetPopulation(0);
    // An arbitrary value that must survive: with nothing found the distance is not written, so a
    // caller has to test for -1 before using it.
    double distance = 123.0;
    EXPECT_EQ(picture->FindNearest(WindowPoint{10, 10}, distance), -1);
    EXPECT_EQ(distance, 123.0);
}

TEST(ColourMaxima, StartAtTheScaleOfAFreshView)
{
    ColourMaxima m;
    EXPECT_EQ(m.maxEnergy, 1.0);
    EXPECT_EQ(m.maxAge, 1);
}

// Two views of one world draw it each from their own records.
TEST(WorldPictures, TwoViewsOfOneWorldKeepTheirOwnRecords)
{
    CQuorvelDoc doc;
    doc.m_glidonParams.FitToWindow(WindowRect{0, 0, 400, 300});
    // The world is filled before the pictures exist, the other way round from the fixture, so each
    // picture must make records for members already there.
    doc.NewWorld(5);
    WorldPicture shown(doc);
    WorldPicture hidden(doc);
    RasterSurface raster(400, 300);
    DrawAll(shown, raster, 1);
    shown.Drawn(0).m_highlight = 1;
    EXPECT_EQ(hidden.Drawn(0).m_highlight, 0);
    EXPECT_EQ(hidden.Drawn(0).m_isDrawn, 0);
    // The shown record has moved to a real window point, while the hidden one still holds the mark
    // of a glidon never drawn.
    EXPECT_NE(shown.Drawn(0).m_drawnPoint, hidden.Drawn(0).m_drawnPoint);
}

} // namespace
