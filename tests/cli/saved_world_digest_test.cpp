// Saved worlds pinned to their bytes: each run of the runner below must write
// exactly the file whose SHA-256 digest is listed. The digests were taken
// from the program as it stood before its core was reorganised; any change to
// the cycle, the random draws or the file format shows here.
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/sha256.h"
#include "sim_process.h"

namespace {

struct DigestCase {
    const char* name;
    std::vector<std::string> args; // everything but --save
    const char* sha256;
};

const DigestCase kCases[] = {
    {"defaults", {"--seed", "1", "--cycles", "500"},
     "8b60fb32e0f817c46d36f718e77d7fad3de973cd3b081b07d7b83576daee2e69"},
    {"intercourse", {"--seed", "7", "--population", "40", "--intercourse", "--cycles", "400"},
     "e35c7134ce790528776f9161781abcce5798eeb2cb7d1b8b8667627afe60de7c"},
    {"nodes32", {"--seed", "3", "--nodes", "32", "--population", "12", "--cycles", "300"},
     "99469a965794db53276b6b14e44b32637522aebfbe468d7e176491c6fea77552"},
    {"three_members_no_mutation",
     {"--seed", "11", "--population", "3", "--initial-mutation", "0", "--cycles", "1000"},
     "64d35b3b64714b4fa28618a32b73a5e0b24936cc0a45dd15eecdb36979b5ee1f"},
    {"crowd_top_mutation",
     {"--seed", "5", "--population", "200", "--initial-mutation", "65535", "--cycles", "50"},
     "774ac4d87a72a61375287808b5a15d5db6a7bc2560155f455e68e0520e9e05c3"},
    {"nodes32_intercourse",
     {"--seed", "9", "--nodes", "32", "--intercourse", "--population", "30", "--cycles", "300"},
     "22a264c97bea687151826032be56be308c9bc97ab0077cc96863193501089c76"},
    {"largest_new_world", {"--seed", "4", "--population", "1000", "--cycles", "0"},
     "99492cacbbe5be11a3d22768b6d52387a471334064d394d0db9bc37b407b9ec0"},
};

class SavedWorldDigestTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("QUORVEL_SIM"), nullptr) << "QUORVEL_SIM names the runner to test";
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-digest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }

    // Runs the runner with the arguments and --save, and digests the file.
    std::string SavedDigest(std::vector<std::string> args, const std::string& name)
    {
        const std::string path = dir + "/" + name + ".sim";
        args.push_back("--save");
        args.push_back(path);
        const SimResult result = RunSimProcess(args, dir);
        EXPECT_EQ(result.status, 0) << result.err;
        return Sha256Hex(ReadText(path));
    }

    std::string dir;
};

TEST_F(SavedWorldDigestTest, TheDigestItselfIsSha256)
{
    EXPECT_EQ(Sha256Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    EXPECT_EQ(Sha256Hex(std::string(1000, 'a')),
              "41edece42d63e8d9bf515a9ba6932e1c20cbc9f5a5d134645adb5db1b9737ea3");
}

TEST_F(SavedWorldDigestTest, NewWorldsRunAndSavedKeepTheirBytes)
{
    for (const DigestCase& c : kCases) {
        EXPECT_EQ(SavedDigest(c.args, c.name), c.sha256) << c.name;
    }
}

TEST_F(SavedWorldDigestTest, ALoadedWorldRunOnKeepsItsBytes)
{
    ASSERT_EQ(SavedDigest(kCases[0].args, "first"), kCases[0].sha256);
    EXPECT_EQ(SavedDigest({"--seed", "2", "--load", dir + "/first.sim", "--cycles", "200"}, "again"),
              "0d3cb229e0a347ba4c86e66fb29eb75ea6db6c0ef694970ebf088a65372f9ef3");
}

} // namespace
