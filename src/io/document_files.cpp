// Open and Save: the world read from and written to a ".sim" file. A save
// goes to a temporary file beside the target and replaces the target only
// when everything was written, so a failed save leaves the old file alone.
// Neither lets an error escape: each reports it in the message it returns.
#include "world/quorvel_doc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "io/archive.h"
#include "io/archive_error.h"

namespace {

// Stores a message for the user; when even that finds no memory, the
// message stays empty rather than the failure being lost.
void Report(std::string& error, const char* message)
{
    error.clear();
    try {
        error = message;
    } catch (const std::bad_alloc&) {
    }
}

void ReportSystemError(std::string& error, int code)
{
    error.clear();
    try {
        error = SystemMessage(code);
    } catch (const std::bad_alloc&) {
    }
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
// error number, or -1 for a file that does not hold a world.
constexpr int kNotAWorld = -1;

int LoadWorld(CQuorvelDoc& doc, std::FILE* file)
{
    try {
        CArchive ar(file, CArchive::load);
        doc.Serialize(ar);
    } catch (const ArchiveError&) {
        return kNotAWorld;
    } catch (const FileError& e) {
        return e.Error();
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
    return 0;
}

// The permissions a saved file gets: those of the file it replaces, or the
// usual ones for a new file.
mode_t SavedFileMode(const char* path)
{
    struct stat info {};
    if (stat(path, &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new temporary file next to target, its name in the given buffer, opened
// for writing.
std::FILE* CreateTemporary(const char* target, std::vector<char>& name, int& error)
{
    const int fd = mkstemp(name.data());
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    std::FILE* file = nullptr;
    if (fchmod(fd, SavedFileMode(target)) != 0 || (file = fdopen(fd, "wb")) == nullptr) {
        error = errno;
        close(fd);
        unlink(name.data());
        return nullptr;
    }
    return file;
}

// Flushes the data to the disk and closes the file; 0 or the error.
int FinishWriting(std::FILE* file)
{
    int error = 0;
    if (std::fflush(file) != 0) {
        error = errno;
    } else if (fsync(fileno(file)) != 0 && errno != EINVAL) {
        error = errno;
    }
    if (std::fclose(file) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// Writes the world and closes the file; 0 or the first error.
int StoreWorld(CQuorvelDoc& doc, std::FILE* file)
{
    int error = 0;
    try {
        CArchive ar(file, CArchive::store);
        doc.Serialize(ar);
    } catch (const FileError& e) {
        error = e.Error();
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    }
    const int finishError = FinishWriting(file);
    return error != 0 ? error : finishError;
}

// A device or a pipe is written to directly: it cannot be replaced by a
// renamed file, and must not be.
bool IsSpecialFile(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

int WriteInPlace(CQuorvelDoc& doc, const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return errno;
    }
    return StoreWorld(doc, file);
}

// The file a symbolic link leads to, so that the saved file replaces it and
// the link stays; any other path as it is.
std::string ResolveLinks(const std::string& path)
{
    struct stat info {};
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
        return path;
    }
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return path;
    }
    std::string target;
    try {
        target = resolved;
    } catch (const std::bad_alloc&) {
        std::free(resolved);
        throw;
    }
    std::free(resolved);
    return target;
}

int WriteThroughTemporary(CQuorvelDoc& doc, const std::string& path)
{
    const std::string target = ResolveLinks(path);
    const std::string pattern = target + ".XXXXXX";
    std::vector<char> name(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
    int error = 0;
    std::FILE* file = CreateTemporary(target.c_str(), name, error);
    if (file == nullptr) {
        return error;
    }
    error = StoreWorld(doc, file);
    if (error == 0 && std::rename(name.data(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(name.data());
    }
    return error;
}

int SaveWorld(CQuorvelDoc& doc, const std::string& path)
{
    try {
        return IsSpecialFile(path) ? WriteInPlace(doc, path) : WriteThroughTemporary(doc, path);
    } catch (const std::bad_alloc&) {
        return ENOMEM;
    }
}

} // namespace

bool CQuorvelDoc::OnOpenDocument(const std::string& path, std::string& error)
{
    std::string newPath;
    try {
        newPath = path;
    } catch (const std::bad_alloc&) {
        ReportSystemError(error, ENOMEM);
        return false;
    }
    int openError = 0;
    std::FILE* file = OpenForReading(path, openError);
    if (file == nullptr) {
        ReportSystemError(error, openError);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);
    const int loadError = LoadWorld(*this, file);
    std::fclose(file);
    if (loadError != 0) {
        DeleteContents();
        if (loadError == kNotAWorld) {
            Report(error, kUnexpectedFileFormat);
        } else {
            ReportSystemError(error, loadError);
        }
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(std::move(newPath));
    return true;
}

bool CQuorvelDoc::OnSaveDocument(const std::string& path, std::string& error)
{
    std::string newPath;
    try {
        newPath = path;
    } catch (const std::bad_alloc&) {
        ReportSystemError(error, ENOMEM);
        return false;
    }
    const int failure = SaveWorld(*this, path);
    if (failure != 0) {
        ReportSystemError(error, failure);
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(std::move(newPath));
    return true;
}
