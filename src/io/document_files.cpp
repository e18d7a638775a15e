// Open and Save: the world read from and written to a ".sim" file. A save
// makes the whole file in memory and hands it to the careful save, so a
// failed save leaves the old file alone. Neither lets an error escape: each
// reports it in the message it returns.
#include "io/document_files.h"

#include <cerrno>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>

#include "io/archive.h"
#include "io/archive_error.h"
#include "io/serialize.h"
#include "io/safe_save.h"
#include "io/world_bytes.h"
#include "world/quorvel_doc.h"

namespace {

// Stores a message for the user; when even that finds no memory, the
// message stays empty rather than the failure being lost.
void ReportNotAWorld(DocumentError& error)
{
    error.what = DocumentError::What::kNotAWorld;
    error.code = 0;
    error.message.clear();
    try {
        error.message = kUnexpectedFileFormat;
    } catch (const std::bad_alloc&) {
    }
}

void ReportTooLarge(DocumentError& error, int members)
{
    error.what = DocumentError::What::kTooLarge;
    error.code = members;
    error.message.clear();
    try {
        error.message = LargeWorldError(members).what();
    } catch (const std::bad_alloc&) {
    }
}

void ReportSystemError(DocumentError& error, int code)
{
    error.what = DocumentError::What::kSystem;
    error.code = code;
    error.message.clear();
    try {
        error.message = SystemMessage(code);
    } catch (const std::bad_alloc&) {
    }
}

// The message alone, for the callers that only show it.
bool WithMessage(bool done, DocumentError& failure, std::string& error)
{
    if (!done) {
        error.clear();
        try {
            error = failure.message;
        } catch (const std::bad_alloc&) {
        }
    }
    return done;
}

// Opens a file for reading; a folder counts as a file that cannot be opened.
std::FILE* OpenForReading(const std::string& path, int& error)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        error = errno;
        return nullptr;
    }
    struct stat info {};
    if (fstat(fileno(file), &info) == 0 && S_ISDIR(info.st_mode)) {
        std::fclose(file);
        error = EISDIR;
        return nullptr;
    }
    return file;
}

// Loads the world from an open file: 0 on success, otherwise the system's
// error number, -1 for a file that does not hold a world, or -2 for a world
// larger than this one may take (its member count in `members`).
constexpr int kNotAWorld = -1;
constexpr int kTooLarge = -2;

int LoadWorld(CQuorvelDoc& doc, std::FILE* file, int& members)
{
    try {
        CArchive ar(file, CArchive::load);
        Serialize(ar, doc);
    } catch (const LargeWorldError& e) {
        members = e.Members();
        return kTooLarge;
    } catch (const ArchiveError&) {
        return kNotAWorld;
    } catch (const FileError& e) {
        return e.Error();
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    return 0;
}

// The world in memory first, then the careful save of its bytes.
int SaveWorld(CQuorvelDoc& doc, const std::string& path)
{
    std::vector<unsigned char> bytes;
    const int error = WorldToBytes(doc, bytes);
    if (error != 0) {
        return error;
    }
    try {
        return SaveFileSafely(path, bytes);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

// The world stands as its file: the path first, so that whoever watches
// the modified flag reads the new title.
void ClaimPath(CQuorvelDoc& doc, std::string path)
{
    doc.SetPathName(std::move(path));
    doc.SetModifiedFlag(false);
}

// The world's new path, copied before anything changes, so that running out
// of memory for it fails the command before the world is touched.
bool CopyPath(const std::string& path, std::string& copy, DocumentError& error)
{
    try {
        copy = path;
    } catch (const std::bad_alloc&) {
        ReportSystemError(error, ENOMEM);
        return false;
    }
    return true;
}

} // namespace

bool OnOpenDocument(CQuorvelDoc& doc, const std::string& path, DocumentError& error)
{
    error = DocumentError();
    std::string newPath;
    if (!CopyPath(path, newPath, error)) {
        return false;
    }
    int openError = 0;
    std::FILE* file = OpenForReading(path, openError);
    if (file == nullptr) {
        ReportSystemError(error, openError);
        return false;
    }
    doc.DeleteContents();
    doc.SetModifiedFlag(true);
    int members = 0;
    const int loadError = LoadWorld(doc, file, members);
    std::fclose(file);
    // The observers see the world read whole (or emptied again), settings too.
    doc.NotifySettingsChanged();
    if (loadError != 0) {
        doc.DeleteContents();
        doc.NotifyMembersReplaced();
        if (loadError == kNotAWorld) {
            ReportNotAWorld(error);
        } else if (loadError == kTooLarge) {
            ReportTooLarge(error, members);
        } else {
            ReportSystemError(error, loadError);
        }
        return false;
    }
    doc.NotifyMembersReplaced();
    ClaimPath(doc, std::move(newPath));
    return true;
}

bool OnSaveDocument(CQuorvelDoc& doc, const std::string& path, DocumentError& error)
{
    error = DocumentError();
    std::string newPath;
    if (!CopyPath(path, newPath, error)) {
        return false;
    }
    const int failure = SaveWorld(doc, path);
    if (failure != 0) {
        ReportSystemError(error, failure);
        return false;
    }
    ClaimPath(doc, std::move(newPath));
    return true;
}

bool OnOpenDocument(CQuorvelDoc& doc, const std::string& path, std::string& error)
{
    DocumentError failure;
    return WithMessage(OnOpenDocument(doc, path, failure), failure, error);
}

bool OnSaveDocument(CQuorvelDoc& doc, const std::string& path, std::string& error)
{
    DocumentError failure;
    return WithMessage(OnSaveDocument(doc, path, failure), failure, error);
}
