#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// A 64-bit digest of a file's bytes, to tell one version of a file from
// another (a manifest, the world a run loads): fast enough to read a large
// manifest at every task's start, and not meant to withstand a forger. The
// bytes may come in pieces of any size; the digest is that of them all.
class ContentDigest {
public:
    void Add(const void* data, std::size_t size);
    // Sixteen hexadecimal digits.
    std::string Hex() const;

private:
    std::uint64_t m_hash = 0x9E3779B97F4A7C15ULL;
    std::uint64_t m_length = 0;
    unsigned char m_tail[8] = {};
    std::size_t m_tailSize = 0;

    void Word(std::uint64_t word);
};

// The digest of a whole file, or "" when it cannot be read.
std::string FileDigest(const std::string& path);
