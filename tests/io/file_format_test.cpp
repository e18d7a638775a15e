// The ".sim" file: its layout, its exactness and the reader's rejections.
#include <cmath>
#include <cstring>

#include "animat/animat_params.h"
#include "animat/genome.h"
#include "glidon/human_glidon.h"
#include "io_fixture.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

using FileFormatTest = IoTest;

// The seed is set before NewWorld because building the members already draws random numbers. The
// run with seed 43 shows that the equality is not trivial.
TEST_F(FileFormatTest, TheSameSeedAndSettingsGiveTheSameFile)
{
    Bytes files[2];
    for (Bytes& file : files) {
        CQuorvelDoc doc;
        doc.m_random.state = 42;
        NewWorld(doc, 25);
        Run(doc, 200);
        file = Save(doc);
    }
    EXPECT_EQ(files[0], files[1]);

    CQuorvelDoc other;
    other.m_random.state = 43;
    NewWorld(other, 25);
    Run(other, 200);
    EXPECT_NE(Save(other), files[0]);
}

TEST_F(FileFormatTest, SavingALoadedWorldGivesTheSameBytes)
{
    CQuorvelDoc doc;
    NewWorld(doc, 25);
    Run(doc, 3000); // long enough for deaths and children
    const Bytes first = Save(doc, "first.sim");

    // The first file is read into a fresh document, so anything the load dropped or altered would
    // change the second file.
    CQuorvelDoc loaded;
    std::string error;
    ASSERT_TRUE(OnOpenDocument(loaded, Path("first.sim"), error)) << error;
    EXPECT_EQ(Save(loaded, "second.sim"), first);
}

TEST_F(FileFormatTest, ADefaultWorldOf25MembersIs4404Bytes)
{
    CQuorvelDoc doc;
    NewWorld(doc, 25);
    // The fixed part takes 104 bytes and each record 172, so 25 members give 104 + 25 * 172 =
    // 4404.
    EXPECT_EQ(Save(doc).size(), 4404u);
}

// Every value in its place: distinct settings so that a swapped pair shows.
TEST_F(FileFormatTest, TheFixedPartAndTheRecordsHaveTheirLayout)
{
    CQuorvelDoc doc;
    NewWorld(doc, 3);
    doc.m_animatParams.brainDrain = 0.5;
    doc.m_animatParams.visualRange = 1.5;
    doc.m_animatParams.breedingAge = 123456;
    GlidonParams& p = doc.m_glidonParams;
    p.batteryDrain = 2.5;
    p.drag = 3.5;
    p.impact = 4.5;
    p.radius = 5.5;
    p.thrustDrain = 6.5;
    p.thrust = 7.5;
    p.turnDrain = 8.5;
    p.turn = 9.5;
    p.gravity = 10.5;
    doc.m_cycle = -7;
    doc.m_redrawEvery = 13;
    doc.m_intercourse = 1;
    CAnimat& m1 = *doc.m_animats[1];
    m1.m_x = 0.25;
    m1.m_y = -0.5;
    m1.m_vx = 0.125;
    m1.m_vy = -0.0625;
    m1.m_heading = 3.0;
    m1.m_energy = 0.75;
    m1.m_age = -99;
    m1.m_generation = 12.5;
    m1.m_brain.m_nodes[0].output = 1; // input nodes are not saved
    m1.m_brain.m_nodes[4].output = 0;
    // An output is saved as 0 or 1, so this -3 must appear in the file as 1.
    m1.m_brain.m_nodes[7].output = -3;
    m1.m_inputFlags[0] = 1;
    m1.m_inputFlags[3] = 9;

    const Bytes b = Save(doc);
    ASSERT_EQ(b.size(), kFixedPart + 3 * kDefaultRecord);
    EXPECT_EQ(GetInt16(b, 0), 8);
    EXPECT_EQ(GetDouble(b, 2), 0.5);
    EXPECT_EQ(GetDouble(b, 10), 1.5);
    EXPECT_EQ(GetInt32(b, 18), 123456);
    const double physics[9] = {2.5, 3.5, 4.5, 5.5, 6.5, 7.5, 8.5, 9.5, 10.5};
    for (int i = 0; i < 9; i++) {
        // The nine doubles follow the node count (2 bytes), two doubles (16) and the breeding age
        // (4), so they start at 22 and end at 94.
        EXPECT_EQ(GetDouble(b, 22 + 8 * i), physics[i]) << i;
    }
    // The cycle takes four bytes and the three 16-bit values after it two each, which ends the
    // fixed part at 104.
    EXPECT_EQ(GetInt32(b, 94), -7);
    EXPECT_EQ(GetInt16(b, 98), 3);
    EXPECT_EQ(GetInt16(b, 100), 13);
    EXPECT_EQ(GetInt16(b, 102), 1);

    // The second record is the one checked, at 104 + 172 = 276, so a wrong record length shows as
    // well as a wrong field offset.
    const std::size_t r = kFixedPart + kDefaultRecord;
    EXPECT_EQ(GetDouble(b, r + 0), 0.25);
    EXPECT_EQ(GetDouble(b, r + 8), -0.5);
    EXPECT_EQ(GetDouble(b, r + 16), 0.125);
    EXPECT_EQ(GetDouble(b, r + 24), -0.0625);
    EXPECT_EQ(GetDouble(b, r + 32), 3.0);
    EXPECT_EQ(GetDouble(b, r + 40), 0.75);
    EXPECT_EQ(GetInt32(b, r + 48), -99);
    EXPECT_EQ(GetDouble(b, r + 52), 12.5);
    for (int i = 0; i < 48; i++) {
        // GetInt16 gives a signed value; the cast keeps genome words of 0x8000 and above from
        // comparing as negative numbers.
        EXPECT_EQ(static_cast<std::uint16_t>(GetInt16(b, r + 60 + 2 * i)), m1.m_genome[i]) << i;
    }
    // Only nodes 4 to 7 are stored. Nodes 5 and 6 hold whatever the new world gave them, so their
    // expected values are worked out by the same rule of 0 or 1.
    const std::int16_t outputs[4] = {0, m1.m_brain.m_nodes[5].output != 0, m1.m_brain.m_nodes[6].output != 0, 1};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(GetInt16(b, r + 156 + 2 * i), outputs[i]) << i;
    }
    EXPECT_EQ(GetInt16(b, r + 164), 1);
    // Input flags are stored as they are, unlike node outputs: the 9 stays a 9. The four of them
    // fill offsets 164 to 171 and end the record.
    EXPECT_EQ(GetInt16(b, r + 170), 9);
}

TEST_F(FileFormatTest, AWorldWithoutMembersIsTheFixedPartAlone)
{
    CQuorvelDoc doc;
    NewWorld(doc, 0);
    doc.m_cycle = 321;
    const Bytes b = Save(doc);
    EXPECT_EQ(b.size(), kFixedPart);

    CQuorvelDoc loaded;
    // Five members stand in the target beforehand, so an empty file must remove them and still
    // bring in its cycle.
    NewWorld(loaded, 5);
    std::string error;
    ASSERT_TRUE(Load(loaded, b, error)) << error;
    ExpectEmpty(loaded);
    EXPECT_EQ(loaded.m_cycle, 321);
}

// A world whose settings all differ from the defaults, so that a load that
// takes them shows.
void MakeUnusualWorld(CQuorvelDoc& doc, int members)
{
    doc.NewWorld(members);
    doc.m_animatParams.brainDrain = 0.00002;
    doc.m_animatParams.visualRange = 0.4;
    doc.m_animatParams.breedingAge = 20;
    doc.m_glidonParams.drag = 0.2;
    doc.m_glidonParams.gravity = 0.001;
    doc.m_cycle = 77;
    doc.m_redrawEvery = 3;
    doc.m_intercourse = 1;
}

// Counterpart of MakeUnusualWorld: a setting changed there needs the same value here.
void ExpectUnusualSettings(const CQuorvelDoc& doc)
{
    EXPECT_EQ(doc.m_animatParams.brainDrain, 0.00002);
    EXPECT_EQ(doc.m_animatParams.visualRange, 0.4);
    EXPECT_EQ(doc.m_animatParams.breedingAge, 20);
    EXPECT_EQ(doc.m_glidonParams.drag, 0.2);
    EXPECT_EQ(doc.m_glidonParams.gravity, 0.001);
    EXPECT_EQ(doc.m_cycle, 77);
    EXPECT_EQ(doc.m_redrawEvery, 3);
    EXPECT_EQ(doc.m_intercourse, 1);
}

TEST_F(FileFormatTest, EveryTruncationIsRefusedAndLeavesTheWorldEmpty)
{
    CQuorvelDoc source;
    MakeUnusualWorld(source, 5);
    const Bytes whole = Save(source);
    ASSERT_EQ(whole.size(), kFixedPart + 5 * kDefaultRecord);

    CQuorvelDoc doc;
    NewWorld(doc, 30);
    doc.m_human = std::make_unique<CHumanGlidon>(&doc.m_glidonParams, doc.m_random, doc.m_nextId);
    doc.m_humanOn = 1;
    // The whole file is 104 + 5 * 172 = 964 bytes, and every shorter length from 0 to 963 is
    // tried. The first failure empties the 30 members and switches off the human; the later ones
    // start from that empty world.
    for (std::size_t cut = 0; cut < whole.size(); cut++) {
        const Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
        std::string error;
        ASSERT_FALSE(Load(doc, part, error)) << cut;
        ASSERT_EQ(error, "Unexpected file format.") << cut;
        ASSERT_EQ(doc.m_count, 0) << cut;
        ASSERT_TRUE(doc.m_animats.empty()) << cut;
        ASSERT_EQ(doc.m_humanOn, 0) << cut;
        ASSERT_TRUE(doc.IsModified()) << cut;
        // From 104 bytes on, the whole fixed part could be read before the data ran out.
        if (cut >= kFixedPart) {
            // The settings read before the end stay.
            ExpectUnusualSettings(doc);
        }
    }
    std::string error;
    // After all those failures the same document must still accept the complete file.
    ASSERT_TRUE(Load(doc, whole, error)) << error;
    EXPECT_EQ(doc.m_count, 5);
}

// One 16-bit value to write over a good header, and the place where it goes.
struct HeaderCase {
    std::size_t offset;
    std::int16_t value;
};

class CorruptHeaderTest : public IoTest, public ::testing::WithParamInterface<HeaderCase> {};

TEST_P(CorruptHeaderTest, IsRefusedLikeAShortFile)
{
    CQuorvelDoc source;
    NewWorld(source, 3);
    Bytes b = Save(source);
    PutInt16(b, GetParam().offset, GetParam().value);

    CQuorvelDoc doc;
    NewWorld(doc, 4);
    // The starting node count is set openly, since the last check depends on it when the file's
    // count is refused.
    doc.m_animatParams.nodeCount = 8;
    std::string error;
    EXPECT_FALSE(Load(doc, b, error));
    EXPECT_EQ(error, "Unexpected file format.");
    ExpectEmpty(doc);
    // A refused node count is never taken into the settings; an allowed one
    // read before the failure stays, like every setting read.
    const HeaderCase c = GetParam();
    // A node count of 9 is within 8 to 32 and is taken before the records run out, so 9 stays; 33
    // is refused and leaves 8. The member count cases leave the file's own 8.
    const bool nodesAllowed = c.offset == kNodeCountOffset && c.value >= 8 && c.value <= 32;
    EXPECT_EQ(doc.m_animatParams.nodeCount, nodesAllowed ? c.value : 8);
}

// The file holds three records of eight nodes. A member count of 4 asks for a record that is not
// there, while 1 and 2 are refused although there are bytes enough for them.
INSTANTIATE_TEST_SUITE_P(
    Values, CorruptHeaderTest,
    ::testing::Values(HeaderCase{kNodeCountOffset, 0}, HeaderCase{kNodeCountOffset, 7},
                      HeaderCase{kNodeCountOffset, 33}, HeaderCase{kNodeCountOffset, -1},
                      HeaderCase{kNodeCountOffset, 30000}, HeaderCase{kCountOffset, -1},
                      HeaderCase{kCountOffset, 1}, HeaderCase{kCountOffset, 2},
                      HeaderCase{kCountOffset, 1001}, HeaderCase{kCountOffset, 32767},
                      // A node count the world allows but the records do not fit.
                      HeaderCase{kNodeCountOffset, 9}, HeaderCase{kCountOffset, 4}));

// The ends of the allowed ranges load.
struct SizeCase {
    std::int16_t nodes;
    int members;
};

class AllowedSizeTest : public IoTest, public ::testing::WithParamInterface<SizeCase> {};

TEST_P(AllowedSizeTest, LoadsAndSavesAgainUnchanged)
{
    CQuorvelDoc source;
    // The node count comes before NewWorld, because the genome length and the brain of each member
    // follow from it.
    source.m_animatParams.nodeCount = GetParam().nodes;
    NewWorld(source, GetParam().members);
    const Bytes b = Save(source);
    const int n = GetParam().nodes;
    // A record is 68 fixed bytes, two for each genome word and two for each node after the four
    // inputs. With 8 nodes and 48 words that is 68 + 96 + 8 = 172.
    EXPECT_EQ(b.size(), kFixedPart + GetParam().members * (68 + 2 * GenomeLength(n) + 2 * (n - 4)));

    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(Load(doc, b, error)) << error;
    EXPECT_EQ(doc.m_count, GetParam().members);
    // The loading document was never told the node count, so it must come from the file before any
    // record is read.
    EXPECT_EQ(doc.m_animatParams.nodeCount, n);
    EXPECT_EQ(Save(doc, "again.sim"), b);
}

// Node counts of 8 and 32 and populations of 3 and 1000 are the ends; 9 nodes with 4 members lies
// just inside both.
INSTANTIATE_TEST_SUITE_P(Ends, AllowedSizeTest,
                         ::testing::Values(SizeCase{8, 3}, SizeCase{8, 1000}, SizeCase{32, 3},
                                           SizeCase{9, 4}));

TEST_F(FileFormatTest, ANodeOutputIsTakenAsItIsAndSavedAsOne)
{
    CQuorvelDoc source;
    NewWorld(source, 3);
    Bytes b = Save(source);
    // The outputs follow 60 bytes of numbers and 48 genome words, so the first lies at 104 + 60 +
    // 96 = 260. Six bytes further is the fourth, which belongs to node 7.
    const std::size_t firstOutput = kFixedPart + 60 + 2 * 48;
    PutInt16(b, firstOutput, 5);
    PutInt16(b, firstOutput + 6, -2);

    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(Load(doc, b, error)) << error;
    EXPECT_EQ(doc.m_animats[0]->m_brain.m_nodes[4].output, 5);
    EXPECT_EQ(doc.m_animats[0]->m_brain.m_nodes[7].output, -2);
    const Bytes again = Save(doc, "again.sim");
    // Loading keeps the raw 5 and -2, and saving turns any output other than zero into 1, so this
    // file does not come back byte for byte.
    EXPECT_EQ(GetInt16(again, firstOutput), 1);
    EXPECT_EQ(GetInt16(again, firstOutput + 6), 1);
}

TEST_F(FileFormatTest, WhatTheFileDoesNotHoldSurvivesALoad)
{
    CQuorvelDoc source;
    MakeUnusualWorld(source, 3);
    const Bytes b = Save(source);

    CQuorvelDoc doc;
    NewWorld(doc, 6);
    WorldPicture picture(doc);
    // The reference is taken before the load and read after it, so the load has to fill the
    // document's own settings object.
    GlidonParams& p = doc.m_glidonParams;
    p.zoom = -5;
    p.style = STYLE_CIRCLE | STYLE_TRAILS;
    p.scale = 123.0;
    p.centreX = 40;
    p.centreY = 30;
    p.size = 321;
    // The maxima belong to the picture, not to the document, and a load must not reset them
    // either.
    picture.m_maxima.maxEnergy = 2.5;
    picture.m_maxima.maxAge = 99;
    p.repulsion = 0.25;
    doc.m_animatParams.initialMutation = 300;
    doc.m_paused = 0;

    std::string error;
    ASSERT_TRUE(Load(doc, b, error)) << error;
    ExpectUnusualSettings(doc);
    EXPECT_EQ(p.zoom, -5);
    EXPECT_EQ(p.style, STYLE_CIRCLE | STYLE_TRAILS);
    EXPECT_EQ(p.scale, 123.0);
    EXPECT_EQ(p.centreX, 40);
    EXPECT_EQ(p.centreY, 30);
    EXPECT_EQ(p.size, 321);
    EXPECT_EQ(picture.m_maxima.maxEnergy, 2.5);
    EXPECT_EQ(picture.m_maxima.maxAge, 99);
    EXPECT_EQ(p.repulsion, 0.25);
    EXPECT_EQ(doc.m_animatParams.initialMutation, 300);
    EXPECT_EQ(doc.m_paused, 0);
}

TEST_F(FileFormatTest, FiveMembersLoadedIntoThirtyGiveFiveWithNewIdentities)
{
    CQuorvelDoc source;
    NewWorld(source, 5);
    Run(source, 50);
    const Bytes b = Save(source);

    CQuorvelDoc doc;
    NewWorld(doc, 30);
    WorldPicture picture(doc);
    NullSurface surface;
    DrawAll(picture, surface, 1);
    // Marking every entry as drawn makes a stale mark visible, should an entry pass to a loaded
    // member unchanged.
    for (CDrawnGlidon& drawn : picture.m_drawn) {
        drawn.m_isDrawn = 1; // as if all stood drawn on a window
    }
    // Both values are taken just before the load, as it moves the identity counter and the random
    // generator on.
    const std::int32_t nextId = doc.m_nextId;
    const std::uint32_t state = doc.m_random.state;
    std::string error;
    ASSERT_TRUE(Load(doc, b, error)) << error;
    ASSERT_EQ(doc.m_count, 5);

    // The members were first built at random, taking the same draws as five
    // new members would; reading the records draws nothing.
    {
        CQuorvelDoc fresh;
        fresh.m_random.state = state;
        // Starting from the same state, five new members use up the draws that the load is
        // expected to use, so both generators must end alike.
        fresh.SetPopulation(5);
        EXPECT_EQ(doc.m_random.state, fresh.m_random.state);
    }

    for (int i = 0; i < 5; i++) {
        const CAnimat& a = *doc.m_animats[i];
        const CAnimat& s = *source.m_animats[i];
        // Identities are not taken from the file: they go on from the receiving document's
        // counter, so none of the 30 replaced members shares one.
        EXPECT_EQ(a.m_id, nextId + i);
        // Members must point at the settings of the document that holds them; the source's
        // settings would be wrong and could go away with it.
        EXPECT_EQ(a.m_pParams, &doc.m_glidonParams);
        EXPECT_EQ(a.m_pAnimatParams, &doc.m_animatParams);
        EXPECT_EQ(a.m_x, s.m_x);
        EXPECT_EQ(a.m_heading, s.m_heading);
        EXPECT_EQ(a.m_energy, s.m_energy);
        EXPECT_EQ(a.m_age, s.m_age);
        EXPECT_EQ(a.m_generation, s.m_generation);
        EXPECT_EQ(a.m_genome, s.m_genome);
        // The brain and senses were decoded from the loaded genome.
        EXPECT_EQ(a.m_centreWidth, s.m_centreWidth);
        EXPECT_EQ(a.m_rearHalfAngle, s.m_rearHalfAngle);
        EXPECT_EQ(a.m_energyThreshold, s.m_energyThreshold);
        for (int n = 0; n < 8; n++) {
            // Thresholds and link counts have no place in the record, so they can match only if
            // the genome was decoded again after it was read.
            EXPECT_EQ(a.m_brain.m_nodes[n].threshold, s.m_brain.m_nodes[n].threshold);
            EXPECT_EQ(a.m_brain.m_nodes[n].linkCount, s.m_brain.m_nodes[n].linkCount);
        }
        EXPECT_EQ(picture.Drawn(i).m_isDrawn, 0) << "a member read from a file was never drawn";
        EXPECT_EQ(picture.Drawn(i).m_drawnPoint, (WindowPoint{1973, 1996}));
        EXPECT_EQ(a.m_showVision, 0);
    }
}

// The file holds all the cycle needs: a loaded world runs on exactly as the
// saved one does, given the same generator state.
TEST_F(FileFormatTest, ALoadedWorldContinuesExactlyWhereTheSavedOneStood)
{
    CQuorvelDoc source;
    NewWorld(source, 25);
    Run(source, 500);
    const Bytes saved = Save(source, "saved.sim");

    CQuorvelDoc loaded;
    std::string error;
    ASSERT_TRUE(Load(loaded, saved, error)) << error;

    // The generator's state is not in the file, so both worlds get the same one before they run
    // on.
    source.m_random.state = 777;
    Run(source, 1500);
    const Bytes ranOn = Save(source, "ran-on.sim");
    loaded.m_random.state = 777;
    Run(loaded, 1500);
    EXPECT_EQ(Save(loaded, "loaded-ran-on.sim"), ranOn);
}

TEST_F(FileFormatTest, BytesAfterTheLastRecordAreIgnored)
{
    CQuorvelDoc source;
    NewWorld(source, 3);
    Bytes b = Save(source);
    // The copy is taken before the extra bytes go in, as it is what a new save must give.
    const Bytes exact = b;
    // The member count in the header decides where reading stops, so these five bytes are neither
    // read as a record nor kept for the next save.
    b.insert(b.end(), {1, 2, 3, 4, 5});
    CQuorvelDoc doc;
    std::string error;
    ASSERT_TRUE(Load(doc, b, error)) << error;
    EXPECT_EQ(Save(doc, "again.sim"), exact);
}
