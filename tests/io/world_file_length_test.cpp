// The length check made before a load builds any member agrees with the load
// itself: every file the load would find too short is found so from its
// size, and every file the load takes passes.
#include "io/world_file_length.h"
#include "io_fixture.h"

namespace {

class WorldFileLengthTest : public IoTest {};

TEST_F(WorldFileLengthTest, AgreesWithTheLoadOnEveryLength)
{
    for (const int nodes : {8, 13, 32}) {
        CQuorvelDoc doc;
        doc.m_animatParams.nodeCount = static_cast<std::int16_t>(nodes);
        NewWorld(doc, 4);
        const Bytes whole = Save(doc, "whole.sim");
        ASSERT_TRUE(WorldFileHoldsItsMembers(Path("whole.sim"))) << nodes;
        // Cuts around the start of every record and the end of the file, and
        // the whole file with bytes after it.
        const std::size_t record = (whole.size() - kFixedPart) / 4;
        std::vector<std::size_t> lengths;
        for (std::size_t member = 0; member <= 4; member++) {
            for (std::size_t near = member == 0 ? 2 : 0; near < 5; near++) {
                lengths.push_back(kFixedPart + member * record + near - 2);
            }
        }
        for (const std::size_t length : lengths) {
            Bytes bytes(whole.begin(), whole.begin() + static_cast<long>(std::min(length, whole.size())));
            bytes.resize(length, 0);
            WriteFileBytes(Path("cut.sim"), bytes);
            CQuorvelDoc loaded;
            std::string error;
            const bool loads = OnOpenDocument(loaded, Path("cut.sim"), error);
            EXPECT_EQ(WorldFileHoldsItsMembers(Path("cut.sim")), loads) << nodes << " nodes, " << length << " bytes";
        }
    }
}

// A header announcing far more members than the file holds is told at once,
// and what the check cannot judge is left to the load.
TEST_F(WorldFileLengthTest, ItJudgesOnlyWhatItCanTell)
{
    CQuorvelDoc doc;
    NewWorld(doc, 3);
    Bytes bytes = Save(doc, "w.sim");
    bytes.resize(kFixedPart);
    PutInt16(bytes, kCountOffset, 1000);
    PutInt16(bytes, kNodeCountOffset, 32);
    WriteFileBytes(Path("short.sim"), bytes);
    EXPECT_FALSE(WorldFileHoldsItsMembers(Path("short.sim")));
    bytes.resize(50);
    WriteFileBytes(Path("header.sim"), bytes);
    EXPECT_TRUE(WorldFileHoldsItsMembers(Path("header.sim")));
    EXPECT_TRUE(WorldFileHoldsItsMembers(Path("missing.sim")));
    EXPECT_TRUE(WorldFileHoldsItsMembers(dir));
}

} // namespace
