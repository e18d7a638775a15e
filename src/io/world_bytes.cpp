/*
 * Stores the world through an archive into a vector made aside and swaps that in only on success,
 * so a failure leaves bytes unchanged.
 */
#include "io/world_bytes.h"

#include <cerrno>
#include <new>

#include "io/archive.h"
#include "io/archive_error.h"
#include "io/serialize.h"
#include "world/quorvel_doc.h"

int WorldToBytes(CQuorvelDoc& doc, std::vector<unsigned char>& bytes)
{
    std::vector<unsigned char> made;
    try {
        CArchive ar(made);
        Serialize(ar, doc);
    } catch (const FileError& e) {
        return e.Error();
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    bytes.swap(made);
    return 0;
}
