/*
 * Gives tests of saving and loading worlds a temporary folder, byte-level file access and
 * little-endian field helpers. A document goes out through Save, which returns the bytes that
 * reached the disk, and comes back through Load, which writes bytes to a file and opens it, so a
 * test can inspect or alter the bytes in between. Paths are built on dir, which SetUp must fill
 * first.
 */
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "animat/animat.h"
#include "glidon/random.h"
#include "base/null_surface.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"

using Bytes = std::vector<unsigned char>;

inline Bytes ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    // A file that cannot be opened yields an empty vector, so a missing file reads the same as an
    // empty one.
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline void WriteFileBytes(const std::string& path, const Bytes& bytes)
{
    // Truncates and rewrites an existing file in place, so its inode, mode and hard links stay.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

inline void PutInt16(Bytes& bytes, std::size_t offset, std::int16_t value)
{
    // Works on the unsigned bits, low byte first: -2 becomes 0xfffe and is stored as fe ff.
    const auto bits = static_cast<std::uint16_t>(value);
    bytes[offset] = static_cast<unsigned char>(bits & 0xff);
    bytes[offset + 1] = static_cast<unsigned char>(bits >> 8);
}

inline std::int16_t GetInt16(const Bytes& bytes, std::size_t offset)
{
    return static_cast<std::int16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::int32_t GetInt32(const Bytes& bytes, std::size_t offset)
{
    std::uint32_t bits = 0;
    for (int i = 3; i >= 0; i--) {
        bits = (bits << 8) | bytes[offset + i];
    }
    return static_cast<std::int32_t>(bits);
}

inline double GetDouble(const Bytes& bytes, std::size_t offset)
{
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; i--) {
        bits = (bits << 8) | bytes[offset + i];
    }
    double value = 0.0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Layout of a file of default animats (8 nodes, 48 gene words).
constexpr std::size_t kFixedPart = 104;
// A file of n such animats takes 104 + n * 172 bytes, so 25 of them take 4404.
constexpr std::size_t kDefaultRecord = 172;
constexpr std::size_t kCountOffset = 98;
constexpr std::size_t kNodeCountOffset = 0;

// A folder of its own for each test, removed afterwards.
class IoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "quorvel-io-XXXXXX").string();
        // mkdtemp replaces the X's in the string's own buffer, so pattern holds the real folder
        // name afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        // Restores the owner's rights first, since remove_all cannot empty a folder it may not
        // write to.
        std::filesystem::permissions(dir, std::filesystem::perms::owner_all, ignored);
        std::filesystem::remove_all(dir, ignored);
    }

    std::string Path(const std::string& name) const { return dir + "/" + name; }

    static void NewWorld(CQuorvelDoc& doc, int population)
    {
        doc.NewWorld(population);
    }

    static void Run(CQuorvelDoc& doc, int cycles)
    {
        NullSurface surface;
        WorldPicture picture(doc);
        doc.m_paused = 0;
        for (int i = 0; i < cycles; i++) {
            AdvanceAndDraw(picture, surface);
        }
    }

    Bytes Save(CQuorvelDoc& doc, const std::string& name = "saved.sim")
    {
        std::string error;
        // EXPECT rather than ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(OnSaveDocument(doc, Path(name), error)) << error;
        return ReadFileBytes(Path(name));
    }

    bool Load(CQuorvelDoc& doc, const Bytes& bytes, std::string& error, const std::string& name = "loaded.sim")
    {
        WriteFileBytes(Path(name), bytes);
        return OnOpenDocument(doc, Path(name), error);
    }

    // Files of the folder, for checking that no temporary file is left.
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            names.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, so sorting lets tests compare whole lists.
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string dir;
};

inline void ExpectEmpty(const CQuorvelDoc& doc)
{
    EXPECT_EQ(doc.m_count, 0);
    EXPECT_TRUE(doc.m_animats.empty());
    EXPECT_EQ(doc.m_humanOn, 0);
    EXPECT_EQ(doc.m_human.get(), nullptr);
}
