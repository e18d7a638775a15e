/*
 * Draws glidons on an in-memory raster and checks the pixels left, the log of drawing calls and
 * the glidon's record of its last drawing. Redraw compares the glidon with that record; on a
 * visible change it erases the old image, paints the new one and updates the record, which the
 * next call starts from. Many tests therefore draw once, clear the log or the raster, change one
 * input and draw again. A long random test then shows that remembered shapes and colours lead to
 * the same calls as newly computed ones.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "drawing_fixture.h"
#include "view/colour_maxima.h"
#include "view/glidon_drawing.h"

namespace {

class GlidonDrawing : public ::testing::Test, public DrawingFixture {
protected:
    // The DrawingFixture base is built before this member, so params, generator and nextId are
    // ready when the glidon takes them.
    ShownGlidon glidon{&params, generator, nextId};

    // Puts the glidon at pixel (100, 100), heading up the window, with energy equal to the
    // maximum, so it draws green unless a test changes that.
    void SetUp() override { Place(glidon, 0.0, 0.0); }

    void Draw(std::int16_t force = 0) { Redraw(glidon, surface, force); }
};

// Points and box come from the recorded position and heading, not from the body, which is still at
// the origin here. That is what lets an old image be found again after its glidon has moved.
TEST_F(GlidonDrawing, ArrowPointsAndBoxAtTheRecordedState)
{
    glidon.m_drawnX = 0.1;
    glidon.m_drawnY = -0.2;
    glidon.m_drawnHeading = 0.0;
    WindowPoint arrow[3];
    ArrowPoints(glidon, arrow);
    // k = +1, 0, -1: right wing, tip straight up the window, left wing.
    const double r = 0.05;
    // r * sin(2.5) is about 0.0299, so x is 100 + int(12.99) = 112; in the same way y is 100 -
    // int(-24.006) = 124.
    EXPECT_EQ(arrow[0].x, 100 + static_cast<int>((0.1 + r * std::sin(2.5)) * 100));
    EXPECT_EQ(arrow[0].y, 100 - static_cast<int>((-0.2 + r * std::cos(2.5)) * 100));
    EXPECT_EQ(arrow[1], (WindowPoint{110, 115}));
    EXPECT_GT(arrow[0].x, arrow[1].x);
    EXPECT_LT(arrow[2].x, arrow[1].x);
    WindowBox box;
    BoundingBox(glidon, box);
    // The centre maps to (110, 120) and the radius to 5 pixels. Right and bottom lie one past the
    // last pixel, hence 110 + 5 + 1 = 116 and 120 + 5 + 1 = 126.
    EXPECT_EQ(box, (WindowBox{105, 115, 116, 126}));
}

// A new record differs from the glidon in both window point and colour, so the first Draw needs no
// force.
TEST_F(GlidonDrawing, NewGlidonsFirstRedrawAlwaysPaints)
{
    Draw();
    EXPECT_EQ(glidon.m_isDrawn, 1);
    EXPECT_EQ(glidon.m_drawnPoint, (WindowPoint{100, 100}));
    EXPECT_EQ(glidon.m_drawnColour, MakeColour(0, 255, 0));
    EXPECT_GT(surface.Count(MakeColour(0, 255, 0)), 10); // filled triangle
    EXPECT_GT(surface.Count(kBlack), 10);                // its outline
}

// Movement is judged by window point against the last drawing: 0.004 is 0.4 pixel and still maps
// to 100, while the sum 0.012 is 1.2 pixels and maps to 101. The small step is not recorded, so a
// slow drift adds up until it shows.
TEST_F(GlidonDrawing, UnchangedGlidonIsNotTouched)
{
    Draw();
    surface.ClearLog();
    glidon.m_x += 0.004; // less than a pixel
    Draw();
    EXPECT_TRUE(surface.Log().empty()) << surface.LogText();
    glidon.m_x += 0.008; // now past the next pixel
    Draw();
    EXPECT_FALSE(surface.Log().empty());
    EXPECT_EQ(glidon.m_drawnPoint, (WindowPoint{101, 100}));
    EXPECT_DOUBLE_EQ(glidon.m_drawnX, 0.012);
}

TEST_F(GlidonDrawing, TurnRedrawsOnlyArrows)
{
    Draw();
    surface.ClearLog();
    glidon.m_heading = 1e-9;
    Draw();
    EXPECT_FALSE(surface.Log().empty()) << "any change of heading redraws an arrow";
    params.style = STYLE_CIRCLE | STYLE_SOLID | STYLE_COLOUR_ENERGY;
    // Forced so that the standing image is in the circle style first; the heading is then the one
    // change left for the next Draw.
    Draw(1);
    surface.ClearLog();
    glidon.m_heading = 2.0;
    Draw();
    EXPECT_TRUE(surface.Log().empty()) << surface.LogText();
}

// Position and heading stay the same, so the colour alone must cause the redraw, and no green
// pixel may survive the erase.
TEST_F(GlidonDrawing, ColourChangeRedraws)
{
    Draw();
    glidon.m_energy = 0.0;
    Draw();
    EXPECT_EQ(glidon.m_drawnColour, kRed);
    EXPECT_EQ(surface.Count(MakeColour(0, 255, 0)), 0);
    EXPECT_GT(surface.Count(kRed), 10);
}

TEST_F(GlidonDrawing, ForceRepaintsOnlyAStandingImage)
{
    Draw();
    // Wipes the pixels but not the record: the glidon still counts as drawn, which is why force
    // paints it again.
    surface.Fill(kWhite);
    Draw(1);
    EXPECT_GT(surface.Count(MakeColour(0, 255, 0)), 10);

    // Erased and not changed since: even a forced redraw leaves it alone.
    Erase(glidon, surface);
    surface.ClearLog();
    Draw(1);
    EXPECT_TRUE(surface.Log().empty()) << surface.LogText();
}

TEST_F(GlidonDrawing, DotStyleIsOneRedPixelWhateverTheColour)
{
    for (int style : {0, STYLE_COLOUR_AGE | STYLE_SOLID, STYLE_COLOUR_ENERGY | STYLE_SOLID}) {
        surface.Fill(kWhite);
        params.style = static_cast<std::int16_t>(style);
        glidon.m_highlight = style == 0 ? 1 : 0;
        // Two pixels further each round, so the dot is painted again without force.
        glidon.m_x += 0.02;
        Draw();
        EXPECT_EQ(surface.Count(kRed), 1) << style;
        EXPECT_EQ(surface.Count(kWhite), 200 * 200 - 1) << style;
        EXPECT_EQ(surface.At(glidon.m_drawnPoint.x, glidon.m_drawnPoint.y), kRed);
    }
}

TEST_F(GlidonDrawing, DotTrailsLeaveGreyPixels)
{
    params.style = STYLE_TRAILS;
    for (int i = 0; i < 5; ++i) {
        // Five pixels a step, at x = 100, 105, 110, 115 and 120. Each move turns the old red dot
        // grey, so just the last one is red.
        glidon.m_x = 0.05 * i;
        Draw();
    }
    EXPECT_EQ(surface.Count(kRed), 1);
    EXPECT_EQ(surface.At(105, 100), kGrey);
    EXPECT_EQ(surface.At(100, 100), kGrey);
    EXPECT_EQ(surface.At(120, 100), kRed);
}

TEST_F(GlidonDrawing, ErasingWithoutTrailsLeavesWhite)
{
    for (int style : {1, 2, 3, 17,
                      18, 19}) { // arrow, circle, both; each also solid
        params.style = static_cast<std::int16_t>(style | STYLE_COLOUR_ENERGY);
        surface.Fill(kWhite);
        Draw(1);
        // The Erase of the round before left the glidon undrawn, and an undrawn, unchanged glidon
        // ignores even force. Marking it as drawn in a colour it cannot have makes the next Draw
        // paint in every round.
        glidon.m_isDrawn = 1;
        glidon.m_drawnColour = kNoColour;
        Draw(1);
        EXPECT_GT(surface.Count(kWhite), 0);
        ASSERT_TRUE(Erase(glidon, surface));
        EXPECT_EQ(glidon.m_isDrawn, 0);
        EXPECT_EQ(surface.Count(kWhite), 200 * 200) << "style " << style;
        // Both stacks start with one entry, so a depth of 1 means that each selected pen and brush
        // was restored.
        EXPECT_EQ(surface.PenDepth(), 1);
        EXPECT_EQ(surface.BrushDepth(), 1);
    }
}

TEST_F(GlidonDrawing, CircleTrailsLeaveGreyChevrons)
{
    params.style = STYLE_CIRCLE | STYLE_TRAILS | STYLE_COLOUR_ENERGY;
    Draw();
    WindowPoint arrow[3];
    // Must be read before the move: the points follow the record, which the next Draw sets to the
    // new place.
    ArrowPoints(glidon, arrow);
    glidon.m_x = 0.5;
    Draw();
    // The old circle is gone; a grey chevron through its arrow points stays.
    EXPECT_EQ(surface.At(arrow[0].x, arrow[0].y), kGrey);
    EXPECT_EQ(surface.At(arrow[1].x, arrow[1].y), kGrey);
    EXPECT_EQ(surface.At(arrow[2].x, arrow[2].y), kGrey);
    EXPECT_EQ(surface.At(95, 100), kWhite); // left edge of the old circle
    const std::string log = surface.LogText();
    // The box of the first circle: centre (100, 100), 5 pixels each way, with right and bottom
    // exclusive. The second circle is drawn around (150, 100).
    EXPECT_NE(log.find("ellipse 95,95,106,106"), std::string::npos) << log;
    EXPECT_NE(log.find("pen 808080\npolyline"), std::string::npos) << log;
}

TEST_F(GlidonDrawing, SolidArrowAndCircleIsAnOutlineAndAFilledTriangle)
{
    params.style = STYLE_ARROW | STYLE_CIRCLE | STYLE_SOLID | STYLE_COLOUR_ENERGY;
    Draw();
    const std::string log = surface.LogText();
    // The black pen and green brush are selected once and serve both shapes: the arc uses the pen
    // alone, and the polygon after it uses both.
    EXPECT_NE(log.find("pen 000000\nbrush 00ff00\narc 95,95,106,106"), std::string::npos) << log;
    EXPECT_NE(log.find("\npolygon"), std::string::npos) << log;
    EXPECT_EQ(log.find("ellipse"), std::string::npos) << log;
    // Inside the circle but outside the triangle the surface stays white.
    EXPECT_EQ(surface.At(103, 103), kWhite);
    // Three pixels below the tip at (100, 95) the two outline edges run through x = 99 and 101,
    // which leaves this pixel to the brush.
    EXPECT_EQ(surface.At(100, 98), MakeColour(0, 255, 0));
    EXPECT_EQ(surface.At(95, 100), kBlack);
}

TEST_F(GlidonDrawing, OutlineStylesUseTheGlidonsColour)
{
    params.style = STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_ENERGY;
    glidon.m_energy = 0.0;
    Draw();
    EXPECT_EQ(surface.Count(kBlack), 0);
    EXPECT_GT(surface.Count(kRed), 20);
    // The centre lies inside both the circle and the triangle, so any fill would show here.
    EXPECT_EQ(surface.At(100, 100), kWhite); // not filled
    const std::string log = surface.LogText();
    EXPECT_NE(log.find("pen 0000ff\narc"), std::string::npos) << log; // red is 0000ff in BGR order
}

TEST_F(GlidonDrawing, HighlightIsBlue)
{
    Draw();
    glidon.m_highlight = 1;
    // The highlight takes the place of the energy colour, which would be green here.
    Draw(1);
    EXPECT_EQ(glidon.m_drawnColour, kBlue);
    EXPECT_GT(surface.Count(kBlue), 10);
    glidon.m_highlight = 0;
    Draw(1);
    EXPECT_EQ(surface.Count(kBlue), 0);
}

TEST_F(GlidonDrawing, NegativeEnergyIsWhite)
{
    glidon.m_energy = -0.5;
    Draw();
    EXPECT_EQ(glidon.m_drawnColour, kWhite);
    // The white filling cannot be told from the background, but the outline stays black, so the
    // raster holds no third colour.
    EXPECT_EQ(surface.Count(kWhite) + surface.Count(kBlack), 200 * 200);
}

TEST_F(GlidonDrawing, StandingImageOutsideTheSurfaceIsLeftAlone)
{
    Draw();
    // The recorded x of 0 now maps to pixel 1000, outside the 200 wide raster, while the body at
    // -10 maps to 1000 - 1000 = 0, its left column.
    params.centreX = 1000; // the mapping moved the recorded image away
    glidon.m_x = -10.0;     // the body is on the surface again
    surface.ClearLog();
    EXPECT_FALSE(Erase(glidon, surface));
    // The old image cannot be erased, so the new one is not painted either and the record keeps
    // describing the old one.
    Draw();
    EXPECT_TRUE(surface.Log().empty()) << surface.LogText();
    EXPECT_EQ(glidon.m_drawnX, 0.0) << "nothing is recorded";
    EXPECT_EQ(glidon.m_isDrawn, 1);
}

// x = 5 maps to pixel 600. The position is still recorded, but the glidon does not count as drawn,
// so there is no image to erase later.
TEST_F(GlidonDrawing, PaintOffTheSurfaceLeavesNoStandingImage)
{
    glidon.m_x = 5.0;
    Draw();
    EXPECT_EQ(glidon.m_isDrawn, 0);
    EXPECT_EQ(glidon.m_drawnX, 5.0);
    EXPECT_EQ(surface.Count(kWhite), 200 * 200);
}

TEST_F(GlidonDrawing, ShapesBeyondTheDrawingRangeAreNotDrawn)
{
    // A radius of 0.05 becomes 50 million pixels, far beyond the window coordinates, although the
    // centre stays at (100, 100).
    params.scale = 1.0e9;
    glidon.m_x = 0.0;
    glidon.m_y = 0.0;
    Draw(); // a box millions of pixels wide around a visible centre
    EXPECT_EQ(glidon.m_isDrawn, 0);
    EXPECT_EQ(surface.Count(kWhite), 200 * 200) << surface.LogText();
    glidon.m_x = std::nan("");
    Draw();
    EXPECT_EQ(glidon.m_isDrawn, 0);
}

// The drawing keeps the colour, arrow and box it worked out with what they
// were worked out from. Whatever changed in between (the glidon, its
// recorded state, the mapping, the colour scale), a redraw must make the
// very calls one without anything kept makes, whether or not the glidon was
// prepared ahead (and maybe for a state it then left).
TEST_F(GlidonDrawing, KeptShapesAndColoursDrawWhatFreshOnesDraw)
{
    // The fixed seed repeats the same sequence on every run, so a failure reported by style and
    // step can be reproduced.
    std::mt19937 random(99);
    auto uniform = [&](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random); };
    // True about once in the given number of calls.
    auto chance = [&](int in) { return std::uniform_int_distribution<int>(0, in - 1)(random) == 0; };
    for (int style : {STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_SOLID, STYLE_CIRCLE | STYLE_COLOUR_AGE,
                      STYLE_ARROW | STYLE_CIRCLE | STYLE_COLOUR_ENERGY | STYLE_TRAILS,
                      STYLE_ARROW | STYLE_COLOUR_ENERGY | STYLE_COLOUR_AGE | STYLE_TRAILS | STYLE_SOLID,
                      STYLE_COLOUR_ENERGY | 0}) {
        // The mapping and the colour scale are not reset between styles; each style starts from
        // what the one before left. The last style has neither arrow nor circle and so draws dots.
        params.style = static_cast<std::int16_t>(style);
        ShownGlidon kept{&params, generator, nextId};
        ShownGlidon prepared{&params, generator, nextId};
        Place(kept, 0.0, 0.0);
        Place(prepared, 0.0, 0.0);
        for (int step = 0; step < 400; ++step) {
            const double x = uniform(-0.9, 0.9);
            const double y = uniform(-0.9, 0.9);
            const double heading = chance(3) ? kept.m_heading : uniform(-3.2, 3.2);
            // Reaches below zero and, like the ages, past the current maximum at times, so white
            // and clamped colours turn up too. Repeating the old value now and then gives what is
            // kept a chance to be used again.
            const double energy = chance(3) ? kept.m_energy : uniform(-0.1, 1.2);
            const std::int32_t age = chance(2) ? kept.m_age : static_cast<std::int32_t>(uniform(0.0, 50.0));
            if (chance(4)) {
                // Prepared for a state the glidon then leaves.
                prepared.m_x = x + 0.1;
                prepared.m_y = y;
                prepared.m_heading = heading;
                PrepareRedraw(prepared);
            }
            for (ShownGlidon* g : {&kept, &prepared}) {
                // Sometimes returns the body to its recorded coordinate, so that the state to
                // erase and the state to paint agree on that axis.
                g->m_x = chance(5) ? g->m_drawnX : x;
                g->m_y = chance(5) ? g->m_drawnY : y;
                g->m_heading = heading;
                g->m_energy = energy;
                g->m_age = age;
            }
            // The loop above draws chances for each glidon separately, so the positions must be
            // made equal again before the logs can be compared.
            prepared.m_x = kept.m_x;
            prepared.m_y = kept.m_y;
            // One input at a time, so that each must be part of what is kept.
            switch (std::uniform_int_distribution<int>(0, 11)(random)) {
            case 0: params.scale = uniform(50.0, 150.0); break;
            case 1: params.centreX = static_cast<std::int16_t>(uniform(80.0, 120.0)); break;
            case 2: params.centreY = static_cast<std::int16_t>(uniform(80.0, 120.0)); break;
            case 3: params.radius = uniform(0.02, 0.08); break;
            case 4: maxima.maxEnergy = uniform(0.5, 1.5); break;
            case 5: maxima.maxAge = static_cast<std::int32_t>(uniform(0.0, 60.0)); break;
            case 6: kept.m_highlight = prepared.m_highlight = static_cast<std::int16_t>(1 - kept.m_highlight); break;
            case 7: kept.m_familyColour = prepared.m_familyColour = chance(2) ? kNoColour : MakeColour(9, 99, 199); break;
            default: break;
            }
            if (chance(10)) {
                // Moves the recorded image without a drawing call, so a shape kept for the old
                // record must not be used to erase.
                kept.m_drawnX = prepared.m_drawnX = uniform(-0.5, 0.5); // written from outside
            }
            if (chance(2)) {
                // Comes after the changes above, so it prepares for the very state that is drawn;
                // the earlier call prepared for a place 0.1 away.
                PrepareRedraw(prepared);
            }
            // Copied before any of the three is redrawn, so it has the same body and record as
            // kept. Clearing the known flags forces it to work out shapes and colour anew.
            ShownGlidon fresh = kept;
            fresh.m_shapeMemo[0].known = false;
            fresh.m_shapeMemo[1].known = false;
            fresh.m_colourMemo.known = false;
            const std::int16_t force = chance(6) ? 1 : 0;
            // New surfaces in each step keep the logs to this step's calls. The log holds order,
            // coordinates and colours, so equal text means equal drawing.
            RasterSurface freshSurface{200, 200};
            RasterSurface keptSurface{200, 200};
            RasterSurface preparedSurface{200, 200};
            Redraw(fresh, freshSurface, force);
            Redraw(kept, keptSurface, force);
            Redraw(prepared, preparedSurface, force);
            ASSERT_EQ(keptSurface.LogText(), freshSurface.LogText()) << "style " << style << " step " << step;
            ASSERT_EQ(preparedSurface.LogText(), freshSurface.LogText()) << "style " << style << " step " << step;
            ASSERT_EQ(kept.m_drawnPoint, fresh.m_drawnPoint);
            ASSERT_EQ(prepared.m_drawnColour, fresh.m_drawnColour);
        }
    }
}

TEST(UpdateMaxima, RaisesEitherMaximum)
{
    ColourMaxima p;
    p.maxEnergy = 1.0;
    p.maxAge = 10;
    EXPECT_FALSE(p.UpdateMaxima(0.5, 5));
    EXPECT_TRUE(p.UpdateMaxima(1.5, 5));
    EXPECT_EQ(p.maxEnergy, 1.5);
    EXPECT_TRUE(p.UpdateMaxima(0.0, 11));
    EXPECT_EQ(p.maxAge, 11);
    EXPECT_FALSE(p.UpdateMaxima(1.5, 11));
}

} // namespace
