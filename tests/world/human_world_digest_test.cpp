// A world with the human glidon on, run and saved: the saved bytes must stay
// those the program wrote before its core was reorganised. The human glidon
// is not saved, but it draws from the generator and meets the members, so the
// file shows any change in how it takes part.
#include <cstdio>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "common/sha256.h"
#include "glidon/human_glidon.h"
#include "glidon/random.h"
#include "base/null_surface.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

namespace {

std::string SavedBytes(CQuorvelDoc& doc)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quorvel-human-digest-" + std::to_string(getpid()) + ".sim");
    std::string error;
    EXPECT_TRUE(OnSaveDocument(doc, path.string(), error)) << error;
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::filesystem::remove(path);
    return bytes.str();
}

struct HumanCase {
    std::uint32_t seed;
    int population;
    bool intercourse;
    int cycles;
    const char* sha256;
};

TEST(HumanWorldDigest, AWorldWithTheHumanGlidonKeepsItsBytes)
{
    const HumanCase cases[] = {
        {1, 25, false, 400, "236e051d4bcaaaa803102d68bbb517b5c3347adb1a6a1a3c619435d026a09614"},
        {8, 20, true, 300, "a386356fc95a1ff3a2a29f8d90067933a527c145aeb5a2548a9ffd0a8ec05440"},
    };
    for (const HumanCase& c : cases) {
        CQuorvelDoc doc;
        doc.m_random.state = c.seed;
        doc.m_intercourse = c.intercourse ? 1 : 0;
        doc.NewWorld(c.population);
        doc.OnSimulationHuman();
        ASSERT_TRUE(doc.m_humanOn);
        doc.m_paused = 0;
        NullSurface surface;
        WorldPicture picture(doc);
        for (int i = 0; i < c.cycles; i++) {
            // The mouse moves the target now and then, as a player would.
            if (i % 50 == 0) {
                doc.m_human->m_targetX = (i * 37) % 500;
                doc.m_human->m_targetY = (i * 53) % 400;
            }
            AdvanceAndDraw(picture, surface);
        }
        EXPECT_EQ(Sha256Hex(SavedBytes(doc)), c.sha256) << "seed " << c.seed;
    }
}

} // namespace
