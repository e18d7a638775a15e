#include "io/world_bytes.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>

#include "io/archive.h"
#include "io/archive_error.h"
#include "io/serialize.h"
#include "world/quorvel_doc.h"

int WorldToBytes(CQuorvelDoc& doc, std::vector<unsigned char>& bytes)
{
    char* buffer = nullptr;
    std::size_t size = 0;
    std::FILE* stream = open_memstream(&buffer, &size);
    if (stream == nullptr) {
        return errno != 0 ? errno : ENOMEM;
    }
    int error = 0;
    try {
        CArchive ar(stream, CArchive::store);
        Serialize(ar, doc);
    } catch (const FileError& e) {
        error = e.Error();
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    if (std::fclose(stream) != 0 && error == 0) {
        error = errno != 0 ? errno : ENOMEM;
    }
    if (error == 0) {
        try {
            bytes.assign(buffer, buffer + size);
        } catch (const std::bad_alloc&) {
            error = ENOMEM;
        }
    }
    std::free(buffer);
    return error;
}
