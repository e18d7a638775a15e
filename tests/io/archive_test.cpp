// The archive's values: little-endian, nothing added, the end of the data
// reported.
#include <cmath>
#include <cstdio>

#include <gtest/gtest.h>

#include "io/archive.h"
#include "io/archive_error.h"

namespace {

// Writes values through a CArchive into memory and checks the bytes, then reads bytes back through
// a second archive on a memory file. Stored ends the archive's scope before it closes the stream,
// and it takes the buffer only after the close, when open_memstream guarantees its address and
// size. The tests open and close the FILE themselves around the archive.
std::vector<unsigned char> Stored(void (*write)(CArchive&))
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* file = open_memstream(&buffer, &size);
    {
        CArchive ar(file, CArchive::store);
        write(ar);
    }
    std::fclose(file);
    std::vector<unsigned char> bytes(buffer, buffer + size);
    std::free(buffer);
    return bytes;
}

} // namespace

TEST(ArchiveTest, ValuesAreWrittenLittleEndianWithNothingAdded)
{
    const auto bytes = Stored([](CArchive& ar) {
        // The sizes are 2, 2, 4 and 8 bytes, 16 in all; -2 is 0xFFFE and so starts with FE.
        ar << std::int16_t{-2} << std::uint16_t{0xABCD} << std::int32_t{0x01020304} << 1.0;
    });
    const std::vector<unsigned char> expected = {0xFE, 0xFF, 0xCD, 0xAB, 0x04, 0x03, 0x02, 0x01,
                                                 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F};
    EXPECT_EQ(bytes, expected);
}

TEST(ArchiveTest, ValuesReadBackBitForBit)
{
    auto bytes = Stored([](CArchive& ar) {
        ar << std::int16_t{-32768} << std::uint16_t{65535} << std::int32_t{-2147483647 - 1} << -0.0
           << std::nan("7") << 1e-310;
    });
    std::FILE* file = fmemopen(bytes.data(), bytes.size(), "rb");
    CArchive ar(file, CArchive::load);
    std::int16_t a = 0;
    std::uint16_t b = 0;
    std::int32_t c = 0;
    double d = 1.0, e = 0.0, f = 0.0;
    ar >> a >> b >> c >> d >> e >> f;
    EXPECT_EQ(a, -32768);
    EXPECT_EQ(b, 65535);
    EXPECT_EQ(c, -2147483647 - 1);
    // -0.0 equals 0.0, so only the sign bit tells them apart.
    EXPECT_TRUE(std::signbit(d));
    EXPECT_TRUE(std::isnan(e));
    EXPECT_EQ(f, 1e-310);
    std::fclose(file);
}

TEST(ArchiveTest, ReadingPastTheEndIsAFormatError)
{
    unsigned char bytes[3] = {1, 2, 3};
    std::FILE* file = fmemopen(bytes, sizeof bytes, "rb");
    CArchive ar(file, CArchive::load);
    std::int16_t a = 0;
    ar >> a;
    std::int16_t b = 0;
    try {
        // The first read took two of the three bytes, so one is left for a two-byte value.
        ar >> b;
        FAIL() << "no error at the end of the data";
    } catch (const ArchiveError& e) {
        EXPECT_STREQ(e.what(), "Unexpected file format.");
    }
    std::fclose(file);
}
