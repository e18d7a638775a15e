/*
 * Turns a stream of bytes into a 64-bit digest. Add cuts the bytes into eight-byte words and folds
 * each into the running state through Word, holding back up to seven left-over bytes for the next
 * call. Hex folds in those and the total length on a copy of the state, so more bytes may be added
 * after it. FileDigest feeds a whole file through one digest.
 */
#include "base/content_digest.h"

#include <bit>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

std::uint64_t Mix(std::uint64_t x)
{
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

// Eight bytes as a little-endian word, whatever the machine's order.
std::uint64_t LittleEndian(const unsigned char* bytes)
{
    std::uint64_t word = 0;
    // Copied because the bytes may start at an address not aligned for a 64-bit word.
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big) {
        word = ((word & 0x00000000FFFFFFFFULL) << 32) | (word >> 32);
        word = ((word & 0x0000FFFF0000FFFFULL) << 16) | ((word >> 16) & 0x0000FFFF0000FFFFULL);
        word = ((word & 0x00FF00FF00FF00FFULL) << 8) | ((word >> 8) & 0x00FF00FF00FF00FFULL);
    }
    return word;
}

} // namespace

void ContentDigest::Word(std::uint64_t word)
{
    // Each word turns the state before it is mixed in; the end (Hex) mixes
    // the whole well.
    m_hash = ((m_hash << 27) | (m_hash >> 37)) * 0x9E3779B97F4A7C15ULL ^ (word * 0xC2B2AE3D27D4EB4FULL);
}

void ContentDigest::Add(const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    m_length += size;
    // Completes the tail of an earlier call first, so that words fall on the same boundaries
    // however the input is cut: 5 bytes and then 6 give one word and a tail of 3.
    while (size > 0 && m_tailSize > 0 && m_tailSize < 8) {
        m_tail[m_tailSize++] = *bytes++;
        --size;
        if (m_tailSize == 8) {
            Word(LittleEndian(m_tail));
            m_tailSize = 0;
        }
    }
    for (; size >= 8; size -= 8, bytes += 8) {
        Word(LittleEndian(bytes));
    }
    for (; size > 0; --size) {
        m_tail[m_tailSize++] = *bytes++;
    }
}

std::string ContentDigest::Hex() const
{
    std::uint64_t hash = m_hash;
    for (std::size_t i = 0; i < m_tailSize; ++i) {
        hash = (hash ^ m_tail[i]) * 0x100000001B3ULL;
    }
    hash = Mix(hash ^ m_length);
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

std::string FileDigest(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return "";
    }
    ContentDigest digest;
    std::vector<unsigned char> buffer(1 << 20);
    std::size_t n = 0;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), file)) > 0) {
        digest.Add(buffer.data(), n);
    }
    // fread returns 0 at the end and on an error alike; ferror tells them apart, and must be asked
    // before fclose.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    return failed ? "" : digest.Hex();
}
