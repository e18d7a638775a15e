/*
 * Checks the state a newly made draw record starts in, and that its distance to a window point is
 * the straight-line one.
 */
#include <gtest/gtest.h>

#include "view/drawn_glidon.h"

namespace {

TEST(DrawnGlidonRecord, StartsFarOutsideAnyWindow)
{
    CDrawnGlidon d;
    EXPECT_EQ(d.m_isDrawn, 0);
    EXPECT_EQ(d.m_highlight, 0);
    EXPECT_EQ(d.m_drawnPoint, (WindowPoint{1973, 1996}));
    EXPECT_EQ(d.m_drawnX, 12916.0);
    EXPECT_EQ(d.m_drawnY, 41550.0);
    EXPECT_EQ(d.m_drawnHeading, 0.0);
    EXPECT_EQ(d.m_drawnColour, 0xffffffffu);
    EXPECT_EQ(d.m_familyColour, kNoColour);
}

TEST(DrawnGlidonRecord, WindowDistanceIsEuclideanInPixels)
{
    CDrawnGlidon d;
    d.m_drawnPoint = {100, 200};
    EXPECT_EQ(d.WindowDistance({100, 200}), 0.0);
    // The offsets (3, 4) and, below, (-3, -4) both give 5, so direction does not matter.
    EXPECT_EQ(d.WindowDistance({103, 204}), 5.0);
    EXPECT_EQ(d.WindowDistance({97, 196}), 5.0);
}

} // namespace
