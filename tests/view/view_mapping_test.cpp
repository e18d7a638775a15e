/*
 * Checks the mapping between world and window coordinates and the zoom levels that set its scale.
 * FitToWindow takes the shorter window side as size and the middle as centre; the scale is size *
 * 2^(zoom / 4). World y grows upwards and window y downwards, so y is subtracted from the centre.
 * Each test starts from default parameters, and some set scale and centre directly to get round
 * numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "glidon/glidon_params.h"
#include "view/view_mapping.h"

namespace {

GlidonParams DisplayParams()
{
    GlidonParams p{};
    SetPhysicsDefaults(p);
    SetDisplayDefaults(p);
    return p;
}

TEST(FitToWindow, Window800x600AtLevel1)
{
    GlidonParams p = DisplayParams();
    p.FitToWindow(WindowRect{0, 0, 800, 600});
    EXPECT_EQ(p.size, 600);
    EXPECT_EQ(p.centreX, 400);
    EXPECT_EQ(p.centreY, 300);
    EXPECT_DOUBLE_EQ(p.scale, 600 * std::pow(2.0, 0.25));
    EXPECT_NEAR(p.scale, 713.5, 0.05);
    EXPECT_EQ(WorldToWindow(p, 0.0, 0.0), (WindowPoint{400, 300}));
    // 0.1 * 713.5 is 71.35, cut to 71: x is 400 + 71 and y is 300 - 71.
    EXPECT_EQ(WorldToWindow(p, 0.1, 0.1), (WindowPoint{471, 229}));
}

TEST(FitToWindow, UsesWidthAndHeightNotPosition)
{
    GlidonParams p = DisplayParams();
    p.FitToWindow(WindowRect{100, 50, 901, 651});
    // The rectangle is 801 by 601, so the size is the height.
    EXPECT_EQ(p.size, 601);
    EXPECT_EQ(p.centreX, 400); // odd width loses its last half pixel
    EXPECT_EQ(p.centreY, 300);
}

TEST(FitToWindow, KeepsTheZoomLevel)
{
    GlidonParams p = DisplayParams();
    p.zoom = 5;
    p.FitToWindow(WindowRect{0, 0, 300, 400});
    EXPECT_EQ(p.size, 300);
    EXPECT_EQ(p.scale, std::pow(2.0, 5 * 0.25) * 300);
}

TEST(WorldToWindow, TruncatesTheProductBeforeAddingTheCentre)
{
    GlidonParams p = DisplayParams();
    p.scale = 100.0;
    p.centreX = 400;
    p.centreY = 300;
    // -1.9 is cut to -1, giving 399; cutting the sum 398.1 instead would give 398. Pixels on both
    // sides of the centre are thus treated alike.
    EXPECT_EQ(WindowXOf(p, -0.019), 399);
    EXPECT_EQ(WindowXOf(p, 0.019), 401);
    EXPECT_EQ(WindowYOf(p, -0.019), 301);
    EXPECT_EQ(WindowYOf(p, 0.019), 299);
}

TEST(WorldToWindow, FarAndNaNPointsLeaveTheDrawingRange)
{
    GlidonParams p = DisplayParams();
    p.scale = 1.0e12;
    p.centreX = 400;
    p.centreY = 300;
    WindowPoint out;
    EXPECT_FALSE(WorldToWindowChecked(p, 1.0, 0.0, out));
    // Out-of-range results are held at the ends of the 16-bit range, on the side the point lies
    // on, and the false return tells them from real positions.
    EXPECT_EQ(out.x, 32767);
    EXPECT_FALSE(WorldToWindowChecked(p, -1.0, 0.0, out));
    EXPECT_EQ(out.x, -32768);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(WorldToWindowChecked(p, nan, 0.0, out));
    EXPECT_FALSE(WorldToWindowChecked(p, 0.0, nan, out));
    EXPECT_FALSE(InDrawingRange(WindowXOf(p, std::numeric_limits<double>::infinity())));
    p.scale = 100.0;
    EXPECT_TRUE(WorldToWindowChecked(p, 0.5, -0.5, out));
    EXPECT_EQ(out, (WindowPoint{450, 350}));
}

// Zooming changes the scale but not the centre, so the origin stays at the same pixel.
TEST(WindowToWorld, CentreIsTheOriginAtEveryZoom)
{
    GlidonParams p = DisplayParams();
    p.FitToWindow(WindowRect{0, 0, 800, 600});
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(WorldXOf(p, 400), 0.0);
        EXPECT_EQ(WorldYOf(p, 300), 0.0);
        ZoomIn(p);
    }
}

TEST(WindowToWorld, PixelsOverScaleWithoutTruncation)
{
    GlidonParams p = DisplayParams();
    p.scale = 400.0;
    p.centreX = 400;
    p.centreY = 300;
    EXPECT_EQ(WorldXOf(p, 500), 100 / 400.0);
    EXPECT_EQ(WorldYOf(p, 200), 0.25); // 100 pixels above the centre
    // A single pixel keeps its full fraction of a world unit; cutting to whole numbers would give
    // 0.
    EXPECT_EQ(WorldXOf(p, 399), -1 / 400.0);
}

TEST(Zoom, FourStepsDoubleOrHalveTheScale)
{
    GlidonParams p = DisplayParams();
    p.FitToWindow(WindowRect{0, 0, 800, 600});
    const double level1 = p.scale;
    for (int i = 0; i < 4; ++i) {
        ZoomIn(p);
    }
    EXPECT_EQ(p.zoom, 5);
    EXPECT_DOUBLE_EQ(p.scale, 2 * level1);
    for (int i = 0; i < 8; ++i) {
        ZoomOut(p);
    }
    // Eight steps down from level 5 pass level 1 and end at -3, four below it, which is half the
    // scale.
    EXPECT_EQ(p.zoom, -3);
    EXPECT_DOUBLE_EQ(p.scale, level1 / 2);
    EXPECT_EQ(p.size, 600);
    EXPECT_EQ(p.centreX, 400);
}

// Level 0 is an ordinary level with scale equal to size, not a lower limit; one step below it
// divides by 2^0.25.
TEST(Zoom, OutFromLevelZeroGoesNegative)
{
    GlidonParams p = DisplayParams();
    p.FitToWindow(WindowRect{0, 0, 800, 600});
    p.zoom = 0;
    ZoomOut(p);
    EXPECT_EQ(p.zoom, -1);
    EXPECT_DOUBLE_EQ(p.scale, 600 / std::pow(2.0, 0.25));
}

TEST(Zoom, ResetOnlyAwayFromLevelOne)
{
    GlidonParams p = DisplayParams();
    p.FitToWindow(WindowRect{0, 0, 800, 600});
    // A value no zoom level gives, so an unwanted recalculation would show.
    p.scale = 123.0; // would be restored by a reset
    EXPECT_FALSE(CanZoomReset(p));
    EXPECT_FALSE(ZoomReset(p));
    EXPECT_EQ(p.scale, 123.0);
    ZoomIn(p);
    ZoomIn(p);
    EXPECT_TRUE(CanZoomReset(p));
    EXPECT_TRUE(ZoomReset(p));
    EXPECT_EQ(p.zoom, 1);
    // Compared exactly: the reset must recompute the scale from size and level, not divide the
    // current one back.
    EXPECT_EQ(p.scale, 600 * std::pow(2.0, 0.25));
}

// Both loops run past the limits, so the extra calls must leave the level where it is. The scale
// has to stay above zero because mapping back to the world divides by it.
TEST(Zoom, LevelStaysWithinItsLimits)
{
    GlidonParams p = DisplayParams();
    for (int i = 0; i < 100; ++i) {
        ZoomIn(p);
    }
    EXPECT_EQ(p.zoom, kMaxZoom);
    EXPECT_FALSE(CanZoomIn(p));
    for (int i = 0; i < 200; ++i) {
        ZoomOut(p);
    }
    EXPECT_EQ(p.zoom, kMinZoom);
    EXPECT_FALSE(CanZoomOut(p));
    EXPECT_GT(p.scale, 0.0);
}

} // namespace
