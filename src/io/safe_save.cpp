// The careful save: a hidden temporary file renamed over the target, or the
// target written in place where a rename would change more than its bytes.
#include "io/safe_save.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system gives up after as many links in a row.
constexpr int kMostLinks = 40;
constexpr const char* kTemporarySuffix = ".quorvel-save";

struct SplitPath {
    std::string folder;
    std::string name;
};

// The folder a path names its file in ("." for a bare name) and the name.
SplitPath Split(const std::string& path)
{
    const std::filesystem::path whole(path);
    const std::filesystem::path folder = whole.parent_path();
    return {folder.empty() ? std::string(".") : folder.string(), whole.filename().string()};
}

std::string Join(const std::string& folder, const std::string& name)
{
    return (std::filesystem::path(folder) / name).string();
}

std::uint32_t NameHash(const std::string& text)
{
    std::uint32_t hash = 2166136261u;
    for (const char c : text) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return hash;
}

// A path that ends in a slash names a folder: no file can be made under it,
// and the error is the one opening it for writing would give.
int TrailingSlashError(const std::string& path)
{
    struct stat info {};
    if (stat(path.c_str(), &info) == 0) {
        return S_ISDIR(info.st_mode) ? EISDIR : ENOTDIR;
    }
    if (errno != ENOENT) {
        return errno;
    }
    std::string bare = path;
    while (bare.size() > 1 && bare.back() == '/') {
        bare.pop_back();
    }
    const std::string folder = Split(bare).folder;
    if (stat(folder.c_str(), &info) != 0) {
        return errno;
    }
    return S_ISDIR(info.st_mode) ? EISDIR : ENOTDIR;
}

// The file that path leads to through any symbolic links, whether or not it
// exists yet.
int ResolveLinks(const std::string& path, std::string& target)
{
    std::string current = path;
    for (int hops = 0;; hops++) {
        struct stat info {};
        if (lstat(current.c_str(), &info) != 0) {
            if (errno != ENOENT) {
                return errno;
            }
            break;
        }
        if (!S_ISLNK(info.st_mode)) {
            break;
        }
        if (hops == kMostLinks) {
            return ELOOP;
        }
        std::error_code failure;
        const std::filesystem::path next = std::filesystem::read_symlink(current, failure);
        if (failure) {
            return failure.value();
        }
        current = next.is_absolute() ? next.string() : Join(Split(current).folder, next.string());
    }
    target = current;
    return 0;
}

long NameMax(const std::string& folder)
{
    const long most = pathconf(folder.c_str(), _PC_NAME_MAX);
    return most > 0 ? most : NAME_MAX;
}

int WriteAll(int fd, const std::vector<unsigned char>& bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (n == 0) {
            return EIO;
        }
        done += static_cast<std::size_t>(n);
    }
    return 0;
}

// Brings the data to the disk and closes the file; the first error.
int Finish(int fd, int error)
{
    if (error == 0 && fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

// The temporary file of a save of target, open for writing, or the negated
// error: a stale one of a killed save is removed, then it is made anew, only
// by this save.
int CreateTemporary(const std::string& target, const struct stat* existing, std::string& temporary)
{
    const SplitPath parts = Split(target);
    const long nameMax = NameMax(parts.folder);
    if (static_cast<long>(parts.name.size()) > nameMax) {
        return -ENAMETOOLONG;
    }
    temporary = Join(parts.folder, TemporaryName(parts.name, nameMax));
    unlink(temporary.c_str());
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                        existing != nullptr ? 0600 : 0666);
    if (fd < 0) {
        return -errno;
    }
    // The saved file keeps the permissions of the one it replaces.
    if (existing != nullptr && fchmod(fd, existing->st_mode & 07777) != 0) {
        const int error = errno;
        close(fd);
        unlink(temporary.c_str());
        return -error;
    }
    return fd;
}

// Writes through a temporary file; created tells whether one was made.
int WriteThroughTemporary(const std::string& target, const struct stat* existing,
                          const std::vector<unsigned char>& bytes, bool& created)
{
    std::string temporary;
    const int fd = CreateTemporary(target, existing, temporary);
    created = fd >= 0;
    if (fd < 0) {
        return -fd;
    }
    int error = Finish(fd, WriteAll(fd, bytes));
    if (error == 0 && std::rename(temporary.c_str(), target.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        unlink(temporary.c_str());
    }
    return error;
}

// Whether the bytes will fit before the first one replaces the old ones:
// the largest file this process may write and the room on the disk.
int CheckRoom(int fd, std::size_t size)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        return EFBIG;
    }
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0) {
        // Systems that cannot reserve room say so; only a refusal counts.
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
            return errno;
        }
    }
    return 0;
}

int WriteInPlace(const std::string& target, const std::vector<unsigned char>& bytes, bool regular)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    int error = regular ? CheckRoom(fd, bytes.size()) : 0;
    if (error == 0) {
        error = WriteAll(fd, bytes);
    }
    if (error == 0 && regular && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    return Finish(fd, error);
}

bool Writable(const std::string& path, int& error)
{
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        error = errno;
        return false;
    }
    return true;
}

} // namespace

std::string TemporaryName(const std::string& fileName, long nameMax)
{
    const std::string suffix = kTemporarySuffix;
    std::string whole = "." + fileName + suffix;
    if (static_cast<long>(whole.size()) <= nameMax) {
        return whole;
    }
    // Too long with the suffix: a shortened name, told apart from others
    // that begin alike by a hash of the whole one.
    char hash[16];
    std::snprintf(hash, sizeof hash, "~%08x", static_cast<unsigned>(NameHash(fileName)));
    const long room = nameMax - 1 - static_cast<long>(std::char_traits<char>::length(hash)) -
                      static_cast<long>(suffix.size());
    std::size_t keep = room > 0 ? std::min(static_cast<std::size_t>(room), fileName.size()) : 0;
    // Not in the middle of a character of more than one byte.
    while (keep > 0 && keep < fileName.size() && (static_cast<unsigned char>(fileName[keep]) & 0xC0) == 0x80) {
        keep--;
    }
    return "." + fileName.substr(0, keep) + hash + suffix;
}

namespace {

// The file a save of path writes: its links followed, or the reason there is
// none (no name, or a name that ends like a folder's).
int SaveTargetOf(const std::string& path, std::string& target)
{
    if (path.empty()) {
        return ENOENT;
    }
    if (path.back() == '/') {
        return TrailingSlashError(path);
    }
    return ResolveLinks(path, target);
}

} // namespace

int SaveFileSafely(const std::string& path, const std::vector<unsigned char>& bytes)
{
    std::string target;
    int error = SaveTargetOf(path, target);
    if (error != 0) {
        return error;
    }
    struct stat info {};
    if (lstat(target.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return errno;
        }
        bool created = false;
        return WriteThroughTemporary(target, nullptr, bytes, created);
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(info.st_mode)) {
        return WriteInPlace(target, bytes, false);
    }
    if (!Writable(target, error)) {
        return error;
    }
    if (info.st_nlink > 1) {
        return WriteInPlace(target, bytes, true);
    }
    bool created = false;
    error = WriteThroughTemporary(target, &info, bytes, created);
    if (error != 0 && !created && (error == EACCES || error == EPERM)) {
        // The folder takes no new file, but the file itself may be written.
        return WriteInPlace(target, bytes, true);
    }
    return error;
}

int CheckSaveTarget(const std::string& path)
{
    std::string target;
    int error = SaveTargetOf(path, target);
    if (error != 0) {
        return error;
    }
    struct stat info {};
    if (lstat(target.c_str(), &info) == 0) {
        if (S_ISDIR(info.st_mode)) {
            return EISDIR;
        }
        return Writable(target, error) ? 0 : error;
    }
    if (errno != ENOENT) {
        return errno;
    }
    // A new file: the folder must take one of this name.
    std::string temporary;
    const int fd = CreateTemporary(target, nullptr, temporary);
    if (fd < 0) {
        return -fd;
    }
    close(fd);
    unlink(temporary.c_str());
    return 0;
}
