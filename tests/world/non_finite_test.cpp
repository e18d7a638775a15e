// Counting the doubles of a world that are not finite, by kind.
#include <cmath>
#include <functional>
#include <limits>

#include "world/non_finite.h"
#include "world_fixture.h"

namespace {

// One row pairs a single write with the one counter that must notice it. The lambdas capture
// nothing and take the document or the count as an argument, so the same row can run on each
// freshly built world.
struct Spoiler {
    const char* name;
    std::function<void(CQuorvelDoc&, double)> spoil;
    std::function<int(const NonFiniteCount&)> kind;
    const char* described; // the description of a count of one
};

const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

} // namespace

class NonFiniteTest : public WorldTest {};

TEST_F(NonFiniteTest, EachKindIsCountedOnItsOwn)
{
    const Spoiler spoilers[] = {
        {"brain drain", [](CQuorvelDoc& d, double v) { d.m_animatParams.brainDrain = v; },
         [](const NonFiniteCount& c) { return c.settings; }, "1 setting"},
        {"visual range", [](CQuorvelDoc& d, double v) { d.m_animatParams.visualRange = v; },
         [](const NonFiniteCount& c) { return c.settings; }, "1 setting"},
        {"gravity", [](CQuorvelDoc& d, double v) { d.m_glidonParams.gravity = v; },
         [](const NonFiniteCount& c) { return c.settings; }, "1 setting"},
        {"repulsion", [](CQuorvelDoc& d, double v) { d.m_glidonParams.repulsion = v; },
         [](const NonFiniteCount& c) { return c.settings; }, "1 setting"},
        {"y", [](CQuorvelDoc& d, double v) { d.m_animats[2]->m_y = v; },
         [](const NonFiniteCount& c) { return c.positions; }, "1 position"},
        {"vx", [](CQuorvelDoc& d, double v) { d.m_animats[3]->m_vx = v; },
         [](const NonFiniteCount& c) { return c.velocities; }, "1 velocity"},
        {"heading", [](CQuorvelDoc& d, double v) { d.m_animats[0]->m_heading = v; },
         [](const NonFiniteCount& c) { return c.headings; }, "1 heading"},
        {"energy", [](CQuorvelDoc& d, double v) { d.m_animats[1]->m_energy = v; },
         [](const NonFiniteCount& c) { return c.energies; }, "1 energy"},
        {"generation", [](CQuorvelDoc& d, double v) { d.m_animats[4]->m_generation = v; },
         [](const NonFiniteCount& c) { return c.generations; }, "1 generation"},
    };
    for (const Spoiler& s : spoilers) {
        // Both signs of infinity are tried, since a check against the largest double alone would
        // let minus infinity through.
        for (const double bad : {kNan, kInf, -kInf}) {
            // The fixture seeds the generator once per test, so it is seeded again here and each
            // pass builds its members from the same state. Five members are needed because the
            // generation row writes to position 4.
            doc.m_random.state = 1;
            Populate(5);
            // A clean start shows that the count of one further down comes from spoil and not from
            // the values left by an earlier pass.
            ASSERT_EQ(CountNonFinite(doc).Total(), 0) << s.name;
            EXPECT_EQ(DescribeNonFinite(CountNonFinite(doc)), "");
            s.spoil(doc, bad);
            const NonFiniteCount count = CountNonFinite(doc);
            EXPECT_EQ(s.kind(count), 1) << s.name;
            // Together with the check of its own kind, a total of one rules out a value that is
            // counted under a second kind too.
            EXPECT_EQ(count.Total(), 1) << s.name;
            EXPECT_EQ(DescribeNonFinite(count), s.described) << s.name;
            // The largest double is finite.
            s.spoil(doc, std::numeric_limits<double>::max());
            EXPECT_EQ(CountNonFinite(doc).Total(), 0) << s.name;
        }
    }
}

TEST_F(NonFiniteTest, TheDescriptionNamesEveryKindInOrderWithPlurals)
{
    Populate(3);
    for (int i = 0; i < 3; i++) {
        doc.m_animats[i]->m_x = kNan;
        doc.m_animats[i]->m_energy = kInf;
    }
    doc.m_glidonParams.drag = kNan;
    doc.m_glidonParams.turn = kNan;
    // Member 1 already has a bad x and a bad energy. Doubles are counted, not members, so this
    // adds one more: 2 settings, 3 positions, 1 velocity and 3 energies make 9.
    doc.m_animats[1]->m_vy = kNan;
    // Headings and generations are all finite here, and a kind with a count of zero is left out of
    // the text.
    EXPECT_EQ(DescribeNonFinite(CountNonFinite(doc)), "2 settings, 3 positions, 1 velocity, 3 energies");
    EXPECT_EQ(CountNonFinite(doc).Total(), 9);
}
