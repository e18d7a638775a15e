/*
 * Stores integers and doubles as little-endian bytes, whatever the byte order of the machine. The
 * typed operators turn values into bytes and back, and pass them through WriteBytes and ReadBytes.
 * Writing goes to the memory buffer when there is one and otherwise to the file, while reading
 * uses the file alone. A stream error throws FileError, and input that ends too early throws
 * ArchiveError.
 */
#include "io/archive.h"

#include <cerrno>
#include <cstring>

#include "io/archive_error.h"

FileError::FileError(int error) : std::runtime_error(SystemMessage(error)), m_error(error) {}

std::string SystemMessage(int error)
{
    return std::strerror(error);
}

namespace {

// Puts the lowest byte first, so 0x1234 becomes 34 12; shifting the value makes this independent
// of its layout in memory.
template <typename U>
void PutLittleEndian(U bits, unsigned char* bytes)
{
    for (std::size_t i = 0; i < sizeof(U); i++) {
        bytes[i] = static_cast<unsigned char>(bits >> (8 * i));
    }
}

template <typename U>
U GetLittleEndian(const unsigned char* bytes)
{
    U bits = 0;
    for (std::size_t i = 0; i < sizeof(U); i++) {
        bits = static_cast<U>(bits | static_cast<U>(static_cast<U>(bytes[i]) << (8 * i)));
    }
    return bits;
}

} // namespace

void CArchive::WriteBytes(const unsigned char* bytes, std::size_t count)
{
    if (m_memory != nullptr) {
        m_memory->insert(m_memory->end(), bytes, bytes + count);
        return;
    }
    // Cleared so that an error left by an earlier call is not reported; EIO stands in when the
    // failed write sets none.
    errno = 0;
    if (std::fwrite(bytes, 1, count, m_file) != count) {
        throw FileError(errno != 0 ? errno : EIO);
    }
}

// Finds the end by seeking there and back. Gives -1 when the position or the end cannot be
// reached, but throws when the return seek fails, since later reads would start at the wrong
// place.
long long CArchive::BytesLeft() const
{
    const long here = std::ftell(m_file);
    if (here < 0 || std::fseek(m_file, 0, SEEK_END) != 0) {
        return -1;
    }
    const long end = std::ftell(m_file);
    if (std::fseek(m_file, here, SEEK_SET) != 0) {
        throw FileError(errno != 0 ? errno : EIO);
    }
    return end < here ? -1 : static_cast<long long>(end - here);
}

void CArchive::ReadBytes(unsigned char* bytes, std::size_t count)
{
    errno = 0;
    if (std::fread(bytes, 1, count, m_file) != count) {
        // A short count means either a device error or the end of the data, and only the stream's
        // error flag tells them apart.
        if (std::ferror(m_file)) {
            throw FileError(errno != 0 ? errno : EIO);
        }
        throw ArchiveError();
    }
}

CArchive& CArchive::operator<<(std::int16_t value)
{
    return *this << static_cast<std::uint16_t>(value);
}

CArchive& CArchive::operator<<(std::uint16_t value)
{
    unsigned char bytes[2];
    PutLittleEndian<std::uint16_t>(value, bytes);
    WriteBytes(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator<<(std::int32_t value)
{
    unsigned char bytes[4];
    PutLittleEndian<std::uint32_t>(static_cast<std::uint32_t>(value), bytes);
    WriteBytes(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator<<(double value)
{
    // Copies the bit pattern rather than converting the number, so -0.0 and infinities come back
    // unchanged.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    unsigned char bytes[8];
    PutLittleEndian<std::uint64_t>(bits, bytes);
    WriteBytes(bytes, sizeof bytes);
    return *this;
}

CArchive& CArchive::operator>>(std::int16_t& value)
{
    // Reading into a local leaves value untouched if ReadBytes throws.
    std::uint16_t bits = 0;
    *this >> bits;
    value = static_cast<std::int16_t>(bits);
    return *this;
}

CArchive& CArchive::operator>>(std::uint16_t& value)
{
    unsigned char bytes[2];
    ReadBytes(bytes, sizeof bytes);
    value = GetLittleEndian<std::uint16_t>(bytes);
    return *this;
}

CArchive& CArchive::operator>>(std::int32_t& value)
{
    unsigned char bytes[4];
    ReadBytes(bytes, sizeof bytes);
    value = static_cast<std::int32_t>(GetLittleEndian<std::uint32_t>(bytes));
    return *this;
}

CArchive& CArchive::operator>>(double& value)
{
    unsigned char bytes[8];
    ReadBytes(bytes, sizeof bytes);
    const std::uint64_t bits = GetLittleEndian<std::uint64_t>(bytes);
    std::memcpy(&value, &bits, sizeof value);
    return *this;
}
