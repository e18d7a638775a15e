#include "io/world_file_length.h"

#include <cstdint>
#include <cstdio>

#include <sys/stat.h>

#include "animat/genome.h"
#include "base/world_limits.h"

namespace {

// Where the counts stand in the file, and the fixed part before the members.
constexpr long kNodeCountAt = 0;
constexpr long kMemberCountAt = 98;
constexpr long long kFixedPart = 104;

// A member's record: the body (six doubles and the age), the generation,
// the genome, the outputs of nodes 4 and up, and the four sense flags.
long long RecordBytes(int nodeCount)
{
    return 6 * 8 + 4 + 8 + 2LL * GenomeLength(nodeCount) + 2LL * (nodeCount - 4) + 4 * 2;
}

bool ReadInt16(std::FILE* file, long at, std::int16_t& value)
{
    unsigned char bytes[2];
    if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(bytes, 1, 2, file) != 2) {
        return false;
    }
    value = static_cast<std::int16_t>(bytes[0] | (bytes[1] << 8));
    return true;
}

} // namespace

bool WorldFileHoldsItsMembers(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return true;
    }
    struct stat info {};
    std::int16_t nodes = 0;
    std::int16_t members = 0;
    const bool known = fstat(fileno(file), &info) == 0 && S_ISREG(info.st_mode) && info.st_size >= kFixedPart &&
                       ReadInt16(file, kNodeCountAt, nodes) && ReadInt16(file, kMemberCountAt, members);
    std::fclose(file);
    if (!known || nodes < kLeastNodes || nodes > kMostNodes || members < 0) {
        return true;
    }
    return info.st_size >= kFixedPart + members * RecordBytes(nodes);
}
