#include <gtest/gtest.h>

#include "glidon/random.h"

TEST(Random, FirstDrawsFromStateOne)
{
    SetRandomState(1);
    // 1 * 214013 + 2531011 = 2745024 -> bits 16..30 = 41
    EXPECT_EQ(RandomDraw(), 41);
    EXPECT_EQ(RandomDraw(), 18467);
    EXPECT_EQ(RandomDraw(), 6334);
}
