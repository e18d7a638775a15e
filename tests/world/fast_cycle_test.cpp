// The fast cycle against the straightforward one: arranged worlds at the
// edges of every test a pair goes through, and seeded worlds of 1000 members
// run for many cycles, on 1, 2, 3, 7, 8, 15 and all threads and with the sector test's
// safety margin so large that every pair in range takes the exact road.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "animat/animat.h"
#include "glidon/angle.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "io/archive.h"
#include "io/serialize.h"
#include "member_setup.h"
#include "world/fast_cycle.h"
#include "world/quorvel_doc.h"
#include "world/worker_pool.h"
#include "world/world_observer.h"
#include "world_fixture.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Everything of a world that a later cycle or a saved file can show: the
// saved bytes, the velocities at full precision (saved too, but kept here so
// a failure names them), every brain's links, and the generator's state.
struct WorldPrint {
    Bytes saved;
    std::vector<std::int64_t> births; // child, parents, cycle, mating, in the order told
    std::vector<int> links;
    std::uint32_t random = 0;
    std::int32_t nextId = 0;
    friend bool operator==(const WorldPrint&, const WorldPrint&) = default;
};

Bytes SavedBytes(CQuorvelDoc& doc)
{
    std::FILE* file = std::tmpfile();
    EXPECT_NE(file, nullptr);
    {
        CArchive ar(file, CArchive::store);
        Serialize(ar, doc);
    }
    std::fflush(file);
    Bytes bytes;
    std::rewind(file);
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file)) {
        bytes.push_back(static_cast<unsigned char>(c));
    }
    std::fclose(file);
    return bytes;
}

// Writes down every birth the world tells of, with the generator's state at
// that moment, which shows where in the pass it came.
class BirthLog : public WorldObserver {
public:
    explicit BirthLog(const CQuorvelDoc& doc) : doc(doc) {}
    void OnBirth(const Birth& b) override
    {
        births.insert(births.end(), {b.child, b.parent1, b.parent2, b.cycle, b.mating ? 1 : 0,
                                     static_cast<std::int64_t>(doc.m_random.state)});
    }
    std::vector<std::int64_t> births;
    const CQuorvelDoc& doc;
};

WorldPrint PrintOf(CQuorvelDoc& doc, const BirthLog& log)
{
    WorldPrint print;
    print.births = log.births;
    print.saved = SavedBytes(doc);
    for (int i = 0; i < doc.m_count; i++) {
        const CBrain& brain = doc.m_animats[i]->m_brain;
        for (const BrainNode& node : brain.m_nodes) {
            print.links.push_back(node.linkCount);
            print.links.push_back(node.threshold);
            for (int k = 0; k < node.linkCount; k++) {
                print.links.push_back(node.links[k].source);
                print.links.push_back(node.links[k].weight);
            }
        }
    }
    print.random = doc.m_random.state;
    print.nextId = doc.m_nextId;
    return print;
}

// How a fast run is set up.
struct Engine {
    const char* name;
    int threads;       // 0: all cores
    double margin;     // of the sector test
    bool sweepSmall;   // also small worlds take the sweep
};

const Engine kEngines[] = {
    {"one thread", 1, FastCycle::kDefaultMargin, true},
    {"two threads", 2, FastCycle::kDefaultMargin, true},
    {"three threads", 3, FastCycle::kDefaultMargin, true},
    {"seven threads", 7, FastCycle::kDefaultMargin, true},
    {"eight threads", 8, FastCycle::kDefaultMargin, true},
    {"fifteen threads", 15, FastCycle::kDefaultMargin, true},
    {"all cores", 0, FastCycle::kDefaultMargin, true},
    {"exact fallback", 3, 1.0e3, true},
    {"ordered pass", 1, FastCycle::kDefaultMargin, false},
};

void Configure(CQuorvelDoc& doc, const Engine& engine)
{
    doc.SetCycleThreads(engine.threads);
    FastCycle& fast = doc.FastEngine();
    fast.SetMargin(engine.margin);
    doc.SetParallelFrom(1);
    fast.SetSweepFrom(engine.sweepSmall ? 1 : 64);
    // Every pass's grid built and contacts put in order and applied on the
    // threads, however small.
    fast.SetSmallOnThreads(true);
}

// ---- Arranged worlds at the edges ----

// A world of `count` quiet members, arranged by a fixture.
struct Fixture {
    const char* name;
    int count;
    bool intercourse;
    bool human;
    void (*arrange)(CQuorvelDoc& doc);
};

void AtBearing(CAnimat& a, const CAnimat& from, double bearing, double distance, double heading)
{
    PlaceMember(a, from.m_x + distance * std::sin(from.m_heading + bearing),
                from.m_y + distance * std::cos(from.m_heading + bearing), heading);
}

// The cycle moves the members before they meet; these worlds are arranged
// so that they stand still (quiet brains, no gravity, no drag).
void Still(CQuorvelDoc& doc)
{
    doc.m_glidonParams.gravity = 0.0;
    doc.m_glidonParams.drag = 0.0;
    for (int i = 0; i < doc.m_count; i++) {
        MakeQuiet(*doc.m_animats[i]);
    }
}

void ExactlyTwoRadii(CQuorvelDoc& doc)
{
    const double r = doc.m_glidonParams.radius;
    PlaceMember(*doc.m_animats[0], 0.0, 0.0, 0.5);
    PlaceMember(*doc.m_animats[1], 2.0 * r, 0.0, -0.5);
    PlaceMember(*doc.m_animats[2], 0.0, 2.0 * r, 2.0);
    PlaceMember(*doc.m_animats[3], 2.0 * r, 2.0 * r - 1e-17, 0.1);
    PlaceMember(*doc.m_animats[4], std::nextafter(2.0 * r, 0.0), -0.3, 1.0);
    PlaceMember(*doc.m_animats[5], 0.0, -0.3, 1.0);
}

void ExactlyTheVisualRange(CQuorvelDoc& doc)
{
    const double v = doc.m_animatParams.visualRange;
    for (int i = 0; i < doc.m_count; i++) {
        doc.m_animats[i]->m_centreRange = v;
        doc.m_animats[i]->m_peripheralRange = v;
    }
    PlaceMember(*doc.m_animats[0], 0.0, 0.0, 0.0);
    PlaceMember(*doc.m_animats[1], 0.0, v, kHalfTurn);
    PlaceMember(*doc.m_animats[2], v, 0.0, -1.0);
    PlaceMember(*doc.m_animats[3], 0.0, std::nextafter(-v, 0.0), 0.0);
    PlaceMember(*doc.m_animats[4], -0.3, 0.4, 2.5);
}

// Members on one point, and two so near that the square of their distance
// is 0 although they are not on one point.
void OnOnePoint(CQuorvelDoc& doc)
{
    for (int i = 0; i < doc.m_count; i++) {
        PlaceMember(*doc.m_animats[i], 0.1, -0.2, -3.0 + 1.3 * i, 1.0, 20);
    }
    PlaceMember(*doc.m_animats[doc.m_count - 2], 1e-300, 0.0, 0.4, 1.0, 20);
    PlaceMember(*doc.m_animats[doc.m_count - 1], 0.0, 0.0, -2.0, 1.0, 20);
}

// Pairs far apart from one another: in each an observer and one other
// member on the very edge of one of its sectors, or a least step of a double
// either side of it, or straight behind it. Nothing else is in sight, so the
// observer's flag shows how that one bearing was judged.
void PairsOnEdges(CQuorvelDoc& doc, double c, double w, double o)
{
    const double edges[] = {c * 0.5, c * -0.5, o, -o, w + o, -(w + o), kHalfTurn, -kHalfTurn, 3.141592653589793, 0.0};
    int next = 0;
    for (double edge : edges) {
        for (double nudge : {-4e-16, 0.0, 4e-16}) {
            if (next + 1 >= doc.m_count) {
                return;
            }
            CAnimat& eye = *doc.m_animats[next];
            CAnimat& other = *doc.m_animats[next + 1];
            eye.m_centreWidth = c;
            eye.m_peripheralWidth = w;
            eye.m_peripheralOffset = o;
            PlaceMember(eye, 1.5 * next - 20.0, 0.25 * (next % 3), -2.9 + 0.19 * next);
            AtBearing(other, eye, edge + nudge, 0.03 + 0.0041 * next, 1.0 - 0.1 * next);
            next += 2;
        }
    }
}

void OnTheSectorEdges(CQuorvelDoc& doc) { PairsOnEdges(doc, 0.9, 0.7, 0.3); }

// Sectors ending where the bearing wraps, at and beyond the half turn.
void SectorsToTheBack(CQuorvelDoc& doc) { PairsOnEdges(doc, kQuarterTurn, kQuarterTurn, kQuarterTurn); }

void SectorsPastTheBack(CQuorvelDoc& doc) { PairsOnEdges(doc, 1.2, 1.5707963, 1.5707963); }

// Member 0 and member 5 touch back to back and may mate; member 3 is the
// weakest, so the child is born into member 3, which meets member 5 later in
// the same row.
void BirthMidRow(CQuorvelDoc& doc)
{
    for (int i = 0; i < doc.m_count; i++) {
        CAnimat& a = *doc.m_animats[i];
        a.m_rearHalfAngle = kQuarterTurn;
        PlaceMember(a, -0.3 + 0.1 * i, 0.35, 0.2 * i, 1.0 + 0.01 * i, 30);
    }
    PlaceMember(*doc.m_animats[0], 0.0, 0.0, 0.0, 1.0, 30);
    PlaceMember(*doc.m_animats[5], 0.0, -0.01, kHalfTurn, 1.0, 30);
    doc.m_animats[3]->m_energy = 0.1;
    PlaceMember(*doc.m_animats[7], 0.005, -0.004, 1.0, 0.2, 30);
}

void HumanTouching(CQuorvelDoc& doc)
{
    CHumanGlidon* human = doc.m_human.get();
    human->m_x = 0.0;
    human->m_y = 0.0;
    human->m_heading = 0.0;
    human->m_targetX = 0.0;
    human->m_targetY = 0.0;
    PlaceMember(*doc.m_animats[0], 0.0, 0.012, 0.0);
    PlaceMember(*doc.m_animats[1], 0.001, 0.015, 3.0);
    PlaceMember(*doc.m_animats[2], -0.011, -0.003, -1.0);
    PlaceMember(*doc.m_animats[3], 0.2, 0.2, -1.0);
}

// Headings many turns out and a member very far away: the contact pass then
// runs pair by pair as the reference cycle does.
void BeyondTheFastTests(CQuorvelDoc& doc)
{
    ExactlyTwoRadii(doc);
    doc.m_animats[1]->m_heading = 20.0;
    doc.m_animats[3]->m_heading = -1.0e5;
    PlaceMember(*doc.m_animats[5], 3.0e6, 0.5, 1.0);
}

// A crowd in which every member touches every other: more contacts than the
// sweep keeps a list for, so the contact pass goes on in pair order after
// the sight search.
void Crowd(CQuorvelDoc& doc)
{
    for (int i = 0; i < doc.m_count; i++) {
        PlaceMember(*doc.m_animats[i], 0.004 * std::sin(1.7 * i), 0.004 * std::cos(2.3 * i), 0.37 * i);
    }
}

// Chains of members, each touching the ones beside it, their indices far
// from their order along the chain, so that one member's impacts come early
// and late in the pair order; little energy, so that members run out of it
// part way along and the impacts after that do not happen.
void Chains(CQuorvelDoc& doc)
{
    const double r = doc.m_glidonParams.radius;
    const int count = doc.m_count;
    for (int i = 0; i < count; i++) {
        const int at = (i * 37) % count;
        const int chain = at / 20;
        const int link = at % 20;
        PlaceMember(*doc.m_animats[i], 1.5 * r * link + 0.1 * r * (chain % 3), 40.0 * r * chain + 0.2 * r * (link % 2),
                    0.7 * i, 0.01 + 0.02 * (i % 5));
    }
}

// Tight clusters in which every member touches every other, some members
// with hardly any energy: impacts that share members all round, and members
// that run out of energy in the middle of their cluster's impacts.
void Clusters(CQuorvelDoc& doc)
{
    const double r = doc.m_glidonParams.radius;
    const int count = doc.m_count;
    for (int i = 0; i < count; i++) {
        const int cluster = (i * 7) % 9;
        const double angle = 2.3 * i;
        PlaceMember(*doc.m_animats[i], 30.0 * r * cluster + 0.6 * r * std::sin(angle), 0.6 * r * std::cos(angle), 1.1 * i,
                    i % 4 == 0 ? 0.005 : 0.3);
    }
}

const Fixture kFixtures[] = {
    {"distance exactly two radii", 6, false, false, ExactlyTwoRadii},
    {"distance exactly the visual range", 5, false, false, ExactlyTheVisualRange},
    {"members on one point", 6, false, false, OnOnePoint},
    {"members on one point, mating", 6, true, false, OnOnePoint},
    {"bearings on the sector edges", 60, false, false, OnTheSectorEdges},
    {"bearings on the sector edges, mating", 60, true, false, OnTheSectorEdges},
    {"sectors reaching behind", 60, false, false, SectorsToTheBack},
    {"sectors reaching past the back", 60, false, false, SectorsPastTheBack},
    {"a birth mid-row into a later member", 8, true, false, BirthMidRow},
    {"the human glidon touching", 4, false, true, HumanTouching},
    {"the human glidon touching, mating", 4, true, true, HumanTouching},
    {"geometry beyond the fast tests", 6, false, false, BeyondTheFastTests},
    {"geometry beyond the fast tests, mating", 6, true, false, BeyondTheFastTests},
    {"a crowd with more contacts than the sweep keeps", 80, false, false, Crowd},
    {"chains of impacts sharing members", 120, false, false, Chains},
    {"chains of impacts sharing members, mating", 120, true, false, Chains},
    {"clusters where members die mid-impacts", 90, false, false, Clusters},
    {"clusters where members die mid-impacts, mating", 90, true, false, Clusters},
    {"clusters with the human glidon", 90, false, true, Clusters},
};

WorldPrint RunFixture(const Fixture& fixture, const Engine* engine, int cycles)
{
    CQuorvelDoc doc;
    doc.m_random.state = 7;
    doc.NewWorld(fixture.count);
    doc.m_intercourse = fixture.intercourse ? 1 : 0;
    doc.m_animatParams.breedingAge = 0;
    if (fixture.human) {
        doc.m_human = std::make_unique<CHumanGlidon>(&doc.m_glidonParams, doc.m_random, doc.m_nextId);
        doc.m_humanOn = 1;
    }
    Still(doc);
    fixture.arrange(doc);
    if (engine == nullptr) {
        doc.SetReferenceCycle(true);
    } else {
        Configure(doc, *engine);
    }
    BirthLog log(doc);
    doc.AddObserver(&log);
    for (int i = 0; i < cycles; i++) {
        doc.RunCycle();
    }
    doc.RemoveObserver(&log);
    return PrintOf(doc, log);
}

void PrintTo(const Fixture& fixture, std::ostream* out) { *out << fixture.name; }

class FastCycleEdgeTest : public ::testing::TestWithParam<Fixture> {};

TEST_P(FastCycleEdgeTest, GivesTheBitsOfTheStraightforwardCycle)
{
    const Fixture& fixture = GetParam();
    for (int cycles : {1, 3}) {
        const WorldPrint reference = RunFixture(fixture, nullptr, cycles);
        for (const Engine& engine : kEngines) {
            EXPECT_TRUE(RunFixture(fixture, &engine, cycles) == reference)
                << fixture.name << ", " << engine.name << ", " << cycles << " cycles";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Edges, FastCycleEdgeTest, ::testing::ValuesIn(kFixtures),
                         [](const ::testing::TestParamInfo<Fixture>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

// ---- Seeded worlds of 1000 members ----

struct Seeded {
    const char* name;
    std::uint32_t seed;
    int nodes;
    bool intercourse;
    int cycles;
};

WorldPrint RunSeeded(const Seeded& world, const Engine* engine, int* births = nullptr)
{
    CQuorvelDoc doc;
    doc.m_random.state = world.seed;
    doc.m_intercourse = world.intercourse ? 1 : 0;
    doc.m_animatParams.nodeCount = static_cast<std::int16_t>(world.nodes);
    doc.NewWorld(1000);
    // Births within a short run: some members start dead, and touching
    // members may mate from the start.
    doc.m_animatParams.breedingAge = 2;
    for (int i = 0; i < doc.m_count; i += 97) {
        doc.m_animats[i]->m_energy = 0.0;
    }
    std::vector<std::int32_t> ages(static_cast<std::size_t>(doc.m_count), 0);
    if (engine == nullptr) {
        doc.SetReferenceCycle(true);
    } else {
        Configure(doc, *engine);
    }
    BirthLog log(doc);
    doc.AddObserver(&log);
    int born = 0;
    for (int c = 0; c < world.cycles; c++) {
        doc.RunCycle();
        for (int i = 0; i < doc.m_count; i++) {
            const std::int32_t age = doc.m_animats[i]->m_age;
            born += age <= ages[static_cast<std::size_t>(i)] ? 1 : 0;
            ages[static_cast<std::size_t>(i)] = age;
        }
    }
    if (births != nullptr) {
        *births = born;
    }
    doc.RemoveObserver(&log);
    return PrintOf(doc, log);
}

const Seeded kSeeded[] = {
    {"8 nodes", 11, 8, false, 40},
    {"8 nodes, intercourse", 12, 8, true, 40},
    {"32 nodes", 13, 32, false, 12},
    {"32 nodes, intercourse", 14, 32, true, 12},
};

void PrintTo(const Seeded& world, std::ostream* out) { *out << world.name; }

class FastCycleSeededTest : public ::testing::TestWithParam<Seeded> {};

TEST_P(FastCycleSeededTest, SavesTheBytesOfTheStraightforwardCycle)
{
    const Seeded& world = GetParam();
    int births = 0;
    const WorldPrint reference = RunSeeded(world, nullptr, &births);
    ASSERT_GT(births, 0) << "the run needs births to show anything";
    for (const Engine& engine : kEngines) {
        if (!engine.sweepSmall) {
            continue; // a world of 1000 takes the sweep or the ordered pass by its settings
        }
        EXPECT_TRUE(RunSeeded(world, &engine) == reference) << world.name << ", " << engine.name;
    }
}

INSTANTIATE_TEST_SUITE_P(Worlds, FastCycleSeededTest, ::testing::ValuesIn(kSeeded),
                         [](const ::testing::TestParamInfo<Seeded>& info) {
                             std::string name;
                             for (const char* c = info.param.name; *c != '\0'; ++c) {
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(FastCycleSettingsTest, ThreadsDefaultToAllCores)
{
    CQuorvelDoc doc;
    EXPECT_EQ(doc.CycleThreads(), 0);
    EXPECT_EQ(doc.Workers().Threads(), WorkerPool::AllCores());
    doc.SetCycleThreads(3);
    EXPECT_EQ(doc.Workers().Threads(), 3);
}

} // namespace

namespace {

// Worlds beyond the desktop's 1000 members, as the runner makes them with
// --large: a few cycles of the fast cycle on 1, 2, 3, 7, 8, 15 and all threads save the
// bytes of the straightforward cycle. Crowded as they are, their contacts
// outgrow the contact list's first room.
WorldPrint RunLarge(int members, int threads, bool reference)
{
    CQuorvelDoc doc;
    doc.m_random.state = 21;
    doc.AllowLargeWorlds(true);
    doc.NewWorld(members);
    EXPECT_EQ(doc.m_count, members);
    for (int i = 0; i < doc.m_count; i += 61) {
        doc.m_animats[i]->m_energy = 0.0;
    }
    doc.SetReferenceCycle(reference);
    doc.SetCycleThreads(threads);
    BirthLog log(doc);
    doc.AddObserver(&log);
    for (int c = 0; c < 3; c++) {
        doc.RunCycle();
    }
    doc.RemoveObserver(&log);
    return PrintOf(doc, log);
}

class LargeWorldTest : public ::testing::TestWithParam<int> {};

TEST_P(LargeWorldTest, SavesTheBytesOfTheStraightforwardCycle)
{
    const int members = GetParam();
    const WorldPrint reference = RunLarge(members, 1, true);
    ASSERT_FALSE(reference.births.empty()) << "the run needs births to show anything";
    for (const int threads : {1, 2, 3, 7, 8, 15, 0}) {
        EXPECT_TRUE(RunLarge(members, threads, false) == reference) << members << " members, threads " << threads;
    }
}

INSTANTIATE_TEST_SUITE_P(Members, LargeWorldTest, ::testing::Values(2000, 4000));

TEST(LargeWorldLimitTest, OnlyAllowedWorldsGrowPastOneThousand)
{
    CQuorvelDoc doc;
    EXPECT_EQ(doc.MostMembers(), 1000);
    doc.AllowLargeWorlds(true);
    EXPECT_EQ(doc.MostMembers(), 32767);
}

} // namespace
