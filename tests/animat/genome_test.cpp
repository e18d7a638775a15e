/*
 * Pins the bit-level rules of genomes (length, decoding, random words, mutation, crossing) and the
 * placing of a child between its parents. A draw is bits 16 to 30 of the generator's state;
 * StateBeforeDraw picks a state that yields a wanted draw and StateAfterDraws steps a state
 * forward, so tests can foresee results and check how many draws were used.
 */
#include <gtest/gtest.h>

#include "animat/genome.h"
#include "animat_fixture.h"
#include "glidon/angle.h"
#include "glidon/random.h"

#include <cmath>

// The length is n * (n - 3) + 8, for 12 nodes 12 * 9 + 8 = 116. 182 nodes give 32586, the last
// length that fits 16 signed bits; 183 give 32948, which wraps to -32588.
TEST(Genome, LengthForNodeCounts)
{
    EXPECT_EQ(GenomeLength(8), 48);
    EXPECT_EQ(GenomeLength(9), 62);
    EXPECT_EQ(GenomeLength(12), 116);
    EXPECT_EQ(GenomeLength(32), 936);
    EXPECT_EQ(GenomeLength(182), 32586);
    // Beyond that the signed 16-bit count wraps.
    EXPECT_EQ(GenomeLength(183), static_cast<std::int16_t>(183 * 180 + 8 - 65536));
    EXPECT_EQ(GenomeLength(1000000), static_cast<std::int16_t>(static_cast<std::uint16_t>(
                                         (1000000LL * 999997LL + 8) & 0xffff)));
}

// Bit 15 is the sign and the lower 15 bits the magnitude, so 0x8005 is -5 and not the two's
// complement value. 0x8000 would be a negative zero and decodes to -32768 instead.
TEST(Genome, DecodeGeneValueIsSignAndMagnitude)
{
    const struct {
        GeneWord word;
        std::int16_t value;
    } cases[] = {{0x0000, 0},      {0x0005, 5},     {0x8005, -5}, {0x7FFF, 32767},
                 {0xFFFF, -32767}, {0x8000, -32768}, {0x8001, -1}, {0x1000, 4096}};
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeGeneValue(c.word), c.value) << std::hex << c.word;
    }
}

// A draw has 15 bits, so the shifted first one is needed to reach bit 15, while bit 0 comes from
// the second alone. Draws 41 and 18467 give 82 ^ 18467 = 18545.
TEST(Genome, RandomGeneWordShiftsTheFirstDrawOverTheSecond)
{
    RandomGenerator random;
    random.state = 1; // draws 41, 18467
    EXPECT_EQ(RandomGeneWord(random), static_cast<GeneWord>((41 << 1) ^ 18467));
    random.state = StateBeforeDraw(32767);
    const std::uint32_t afterFirst = StateAfterDraws(random.state, 1);
    const int second = static_cast<int>((StateAfterDraws(afterFirst, 1) >> 16) & 0x7fff);
    EXPECT_EQ(RandomGeneWord(random), static_cast<GeneWord>((32767 << 1) ^ second));
    EXPECT_EQ(random.state, StateAfterDraws(afterFirst, 1));
}

TEST(Genome, FullRateInvertsEveryBitInSixteenDraws)
{
    RandomGenerator random;
    random.state = 99;
    GeneWord word = 0x1234;
    EXPECT_EQ(MutateGeneWord(random, 65535, word), 0xEDCB);
    EXPECT_EQ(word, 0xEDCB);
    EXPECT_EQ(random.state, StateAfterDraws(99, 16));
    // 65532 already flips every bit.
    EXPECT_EQ(MutateGeneWord(random, 65532, word), 0x1234);
}

// A bit flips when four times its draw, modulo 65536, does not exceed the rate. 4 * 16384 wraps to
// 0 and flips at rate 0; 4 * 16385 wraps to 4 and does not.
TEST(Genome, RateZeroFlipsOnlyOnDrawsZeroAnd16384)
{
    RandomGenerator random;
    const struct {
        int draw;
        bool flips;
    } cases[] = {{0, true}, {16384, true}, {1, false}, {16383, false}, {16385, false}, {32767, false}};
    for (const auto& c : cases) {
        random.state = StateBeforeDraw(c.draw);
        GeneWord word = 0;
        MutateGeneWord(random, 0, word);
        EXPECT_EQ((word & 1) != 0, c.flips) << c.draw; // bit 0 follows the first draw
    }
    // Rate 4 adds the draws whose four-fold is 4 modulo 65536.
    for (int draw : {1, 16385}) {
        random.state = StateBeforeDraw(draw);
        GeneWord word = 0;
        MutateGeneWord(random, 4, word);
        EXPECT_EQ(word & 1, 1) << draw;
    }
}

TEST(Genome, RateZeroFlipsAboutOneBitIn16384)
{
    RandomGenerator random;
    random.state = 5;
    int flips = 0;
    for (int i = 0; i < 65536; ++i) {
        GeneWord word = 0;
        MutateGeneWord(random, 0, word);
        flips += __builtin_popcount(word);
    }
    // 2^20 bits at 1/16384: 64 expected.
    EXPECT_GT(flips, 30);
    EXPECT_LT(flips, 110);
}

namespace {

// A state from which the 16 mutation draws after two mask draws flip nothing
// at rate 0.
std::uint32_t StateWithoutMutation()
{
    for (std::uint32_t s = 1;; ++s) {
        std::uint32_t t = StateAfterDraws(s, 2);
        bool flip = false;
        for (int i = 0; i < 16; ++i) {
            t = StateAfterDraws(t, 1);
            const int r = static_cast<int>((t >> 16) & 0x7fff);
            flip = flip || r == 0 || r == 16384;
        }
        if (!flip) {
            return s;
        }
    }
}

} // namespace

// A set mask bit takes parent one's bit, a clear one parent two's. Parents of all ones and all
// zeros therefore expose the mask itself, and equal parents return their word under any mask. The
// state is reset before each call so that all see the same mask.
TEST(Genome, CrossGeneWordTakesMaskedBitsFromParentOne)
{
    RandomGenerator random;
    const std::uint32_t s = StateWithoutMutation();
    const int r1 = static_cast<int>((StateAfterDraws(s, 1) >> 16) & 0x7fff);
    const int r2 = static_cast<int>((StateAfterDraws(s, 2) >> 16) & 0x7fff);
    const auto mask = static_cast<GeneWord>((r1 << 1) ^ r2);

    random.state = s;
    EXPECT_EQ(CrossGeneWord(random, 0xFFFF, 0x0000, 0), mask);
    EXPECT_EQ(random.state, StateAfterDraws(s, 18));
    random.state = s;
    EXPECT_EQ(CrossGeneWord(random, 0x0000, 0xFFFF, 0), static_cast<GeneWord>(~mask));
    random.state = s;
    EXPECT_EQ(CrossGeneWord(random, 0xA5C3, 0xA5C3, 0), 0xA5C3);
    // At the full rate the crossed word comes out inverted.
    random.state = s;
    EXPECT_EQ(CrossGeneWord(random, 0xFFFF, 0x0000, 65535), static_cast<GeneWord>(~mask));
}

TEST(Genome, PlaceOffspringBetweenTheParentsAcrossTheirLine)
{
    CGlidon p1;
    CGlidon p2;
    CGlidon child;
    p1.m_x = 0.0;
    p1.m_y = 0.0;
    p2.m_x = 0.0;
    p2.m_y = 1.0;
    child.m_vx = 3.0;
    child.m_vy = 4.0;
    child.m_energy = -2.0;
    child.m_age = 77;
    child.m_id = 12;
    PlaceOffspring(p1, p2, child);
    EXPECT_EQ(child.m_x, 0.0);
    EXPECT_EQ(child.m_y, 0.5);
    EXPECT_EQ(child.m_vx, 0.0);
    EXPECT_EQ(child.m_vy, 0.0);
    // atan2(0, -1) is pi; a quarter turn more wraps to about -pi/2.
    EXPECT_NEAR(child.m_heading, -1.570796326795, 1e-12);
    // Repeats the arithmetic for an exact match. The x difference, p1 minus p2, is the first
    // argument of atan2.
    EXPECT_EQ(child.m_heading, NormalizeAngle(std::atan2(0.0, -1.0) + 1.570796326795));
    EXPECT_EQ(child.m_energy, 1.0);
    EXPECT_EQ(child.m_age, 0);
    EXPECT_EQ(child.m_id, 12);
}

// The child is p1 itself, yet the results must come from its old place: midpoint (2, 4) and
// differences 1 - 3 = -2 and 2 - 6 = -4.
TEST(Genome, PlaceOffspringIntoAParentReadsBeforeWriting)
{
    CGlidon p1;
    CGlidon p2;
    p1.m_x = 1.0;
    p1.m_y = 2.0;
    p2.m_x = 3.0;
    p2.m_y = 6.0;
    PlaceOffspring(p1, p2, p1);
    EXPECT_EQ(p1.m_x, 2.0);
    EXPECT_EQ(p1.m_y, 4.0);
    EXPECT_EQ(p1.m_heading, NormalizeAngle(std::atan2(-2.0, -4.0) + 1.570796326795));
}
