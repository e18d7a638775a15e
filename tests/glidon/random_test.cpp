#include <gtest/gtest.h>

#include "glidon/random.h"

TEST(Random, FirstDrawsFromStateOne)
{
    SetRandomState(1);
    EXPECT_EQ(RandomDraw(), 41);
    EXPECT_EQ(RandomDraw(), 18467);
    EXPECT_EQ(RandomDraw(), 6334);
    EXPECT_EQ(RandomState(), 1u * 214013u * 214013u * 214013u + 2531011u * 214013u * 214013u
                                 + 2531011u * 214013u + 2531011u);
}

TEST(Random, StateWrapsModulo32Bits)
{
    SetRandomState(0xffffffffu);
    const int draw = RandomDraw();
    EXPECT_EQ(RandomState(), 0xffffffffu * 214013u + 2531011u);
    EXPECT_EQ(draw, static_cast<int>((RandomState() >> 16) & 0x7fff));
}

TEST(Random, FractionCombinesTwoDrawsHighFirst)
{
    SetRandomState(1);
    EXPECT_EQ(RandomFraction(), (41.0 * 32768.0 + 18467.0) / 1073741824.0);
    // The largest fraction stays below 1.
    EXPECT_LT((32767.0 * 32768.0 + 32767.0) / 1073741824.0, 1.0);
}
