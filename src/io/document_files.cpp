// Open and Save: the world read from and written to a ".sim" file. A save
// goes to a temporary file beside the target and replaces the target only
// when everything was written, so a failed save leaves the old file alone.
#include "world/quorvel_doc.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "io/archive.h"
#include "io/archive_error.h"

namespace {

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

// The permissions a saved file gets: those of the file it replaces, or the
// usual ones for a new file.
mode_t SavedFileMode(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        return info.st_mode & 07777;
    }
    const mode_t mask = umask(0);
    umask(mask);
    return 0666 & ~mask;
}

// A new temporary file next to path, opened for writing.
std::FILE* CreateTemporary(const std::string& path, std::string& temporary, int& error)
{
    std::string name = path + ".XXXXXX";
    std::vector<char> buffer(name.begin(), name.end());
    buffer.push_back('\0');
    const int fd = mkstemp(buffer.data());
    if (fd < 0) {
        error = errno;
        return nullptr;
    }
    temporary.assign(buffer.data());
    if (fchmod(fd, SavedFileMode(path)) != 0) {
        error = errno;
        close(fd);
        unlink(temporary.c_str());
        return nullptr;
    }
    std::FILE* file = fdopen(fd, "wb");
    if (file == nullptr) {
        error = errno;
        close(fd);
        unlink(temporary.c_str());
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
    std::string target(resolved);
    std::free(resolved);
    return target;
}

int WriteThroughTemporary(CQuorvelDoc& doc, const std::string& path)
{
    int error = 0;
    std::string temporary;
    std::FILE* file = CreateTemporary(path, temporary, error);
    if (file == nullptr) {
        return error;
    }
    error = StoreWorld(doc, file);
    if (error == 0 && std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

} // namespace

bool CQuorvelDoc::OnOpenDocument(const std::string& path, std::string& error)
{
    int openError = 0;
    std::FILE* file = OpenForReading(path, openError);
    if (file == nullptr) {
        error = SystemMessage(openError);
        return false;
    }
    DeleteContents();
    SetModifiedFlag(true);
    try {
        CArchive ar(file, CArchive::load);
        Serialize(ar);
    } catch (const std::exception& e) {
        std::fclose(file);
        error = e.what();
        if (dynamic_cast<const std::bad_alloc*>(&e) != nullptr) {
            error = SystemMessage(ENOMEM);
        }
        DeleteContents();
        return false;
    }
    std::fclose(file);
    SetModifiedFlag(false);
    SetPathName(path);
    return true;
}

bool CQuorvelDoc::OnSaveDocument(const std::string& path, std::string& error)
{
    const int failure = IsSpecialFile(path) ? WriteInPlace(*this, path)
                                            : WriteThroughTemporary(*this, ResolveLinks(path));
    if (failure != 0) {
        error = SystemMessage(failure);
        return false;
    }
    SetModifiedFlag(false);
    SetPathName(path);
    return true;
}
