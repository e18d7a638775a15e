#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

// A stream of little-endian values over an open file, in one direction:
// storing writes each value's bytes and nothing else, loading reads them
// back. Storing raises FileError when a write fails; loading raises
// ArchiveError at the end of the data and FileError when the read fails.
class CArchive {
public:
    enum Mode { store, load };

    CArchive(std::FILE* file, Mode mode) : m_file(file), m_mode(mode) {}
    // Storing into memory: the bytes are appended to `memory` (std::bad_alloc
    // when it cannot grow).
    explicit CArchive(std::vector<unsigned char>& memory) : m_memory(&memory), m_mode(store) {}
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    bool IsStoring() const { return m_mode == store; }
    bool IsLoading() const { return m_mode == load; }

    CArchive& operator<<(std::int16_t value);
    CArchive& operator<<(std::uint16_t value);
    CArchive& operator<<(std::int32_t value);
    CArchive& operator<<(double value);

    CArchive& operator>>(std::int16_t& value);
    CArchive& operator>>(std::uint16_t& value);
    CArchive& operator>>(std::int32_t& value);
    CArchive& operator>>(double& value);

    // Loading: the bytes from here to the end of the file, or -1 when the
    // file cannot say (it is no regular file).
    long long BytesLeft() const;

private:
    void WriteBytes(const unsigned char* bytes, std::size_t count);
    void ReadBytes(unsigned char* bytes, std::size_t count);

    std::FILE* m_file = nullptr;
    std::vector<unsigned char>* m_memory = nullptr;
    Mode m_mode;
};

// Stores or loads one value, as the archive's direction says.
template <typename T>
void Exchange(CArchive& ar, T& value)
{
    if (ar.IsStoring()) {
        ar << value;
    } else {
        ar >> value;
    }
}
