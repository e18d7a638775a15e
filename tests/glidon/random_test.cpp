/*
 * Pins the generator's exact sequence, since seeded placement depends on it.
 */
#include <gtest/gtest.h>

#include "glidon/random.h"

TEST(Random, FirstDrawsFromStateOne)
{
    RandomGenerator random;
    EXPECT_EQ(random.Draw(), 41);
    EXPECT_EQ(random.Draw(), 18467);
    EXPECT_EQ(random.Draw(), 6334);
    EXPECT_EQ(random.state, 1u * 214013u * 214013u * 214013u + 2531011u * 214013u * 214013u
                                 + 2531011u * 214013u + 2531011u);
}

TEST(Random, StateWrapsModulo32Bits)
{
    RandomGenerator random{0xffffffffu};
    const int draw = random.Draw();
    // 0xffffffff acts as -1 here, so the new state is 2531011 - 214013 = 2316998 and the draw is
    // 35.
    EXPECT_EQ(random.state, 0xffffffffu * 214013u + 2531011u);
    EXPECT_EQ(draw, static_cast<int>((random.state >> 16) & 0x7fff));
}

TEST(Random, FractionCombinesTwoDrawsHighFirst)
{
    RandomGenerator random;
    // The first draw supplies the upper 15 of 30 bits: 1361955 / 2^30, about 0.00127.
    EXPECT_EQ(random.Fraction(), (41.0 * 32768.0 + 18467.0) / 1073741824.0);
    // The largest fraction stays below 1.
    EXPECT_LT((32767.0 * 32768.0 + 32767.0) / 1073741824.0, 1.0);
}
