// The careful save on POSIX systems: a temporary file of this save alone
// renamed over the target, or the target written in place where a rename
// would change more than its bytes. (What every system shares is in
// safe_save.cpp; Windows has its own part in safe_save_windows.cpp.)
#include "io/safe_save.h"

#ifndef _WIN32

#include "io/safe_save_system.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The system gives up after as many links in a row.
constexpr int kMostLinks = 40;
// A named temporary that nobody holds and nobody touched for so long is
// left by a save that was killed.
constexpr std::time_t kStaleSeconds = 60;
// Hexadecimal digits of a temporary's tag: the process id and a count.
constexpr std::size_t kTagLength = 12;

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

// Brings the data to the disk; devices and pipes that cannot say so.
int SyncData(int fd)
{
    if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS && errno != ENOTSUP) {
        return errno;
    }
    return 0;
}

// Whether the bytes will fit before the first one replaces the old ones:
// the largest file this process may write and the room on the disk.
int CheckRoom(int fd, std::size_t size)
{
    rlimit limit{};
    if (getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur) {
        return EFBIG;
    }
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (size > 0 && fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0) {
        // Systems that cannot reserve room say so; only a refusal counts.
        if (errno == ENOSPC || errno == EDQUOT || errno == EFBIG) {
            return errno;
        }
    }
#else
    (void)fd; // nothing to reserve room with (the web build's files live in memory)
#endif
    return 0;
}

// Writes the bytes over a regular file that must keep its inode; another
// save in place of the same file waits for this one.
int WriteInPlace(const std::string& target, const std::vector<unsigned char>& bytes)
{
    const int fd = open(target.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        return errno;
    }
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    int error = CheckRoom(fd, bytes.size());
    if (error == 0) {
        error = WriteAll(fd, bytes.data(), bytes.size());
    }
    if (error == 0 && ftruncate(fd, static_cast<off_t>(bytes.size())) != 0) {
        error = errno;
    }
    if (error == 0) {
        error = SyncData(fd);
    }
    if (close(fd) != 0 && error == 0) {
        error = errno;
    }
    return error;
}

bool Writable(const std::string& path, int& error)
{
    if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        error = errno;
        return false;
    }
    return true;
}

// --- Temporary files: the few calls that differ between systems. ---

// A file without a name in the folder, open for writing, or the negated
// error; -EOPNOTSUPP where the system or the disk cannot make one.
int OpenUnnamed(const std::string& folder, mode_t mode)
{
#ifdef O_TMPFILE
    const int fd = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode);
    if (fd >= 0) {
        return fd;
    }
    // Older systems and some disks do not know the flag and say so in
    // several ways.
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) {
        return -EOPNOTSUPP;
    }
    return -errno;
#else
    (void)folder;
    (void)mode;
    return -EOPNOTSUPP;
#endif
}

// Gives an unnamed file the name (which must not exist yet).
int NameUnnamed(int fd, const std::string& name)
{
    char self[64];
    std::snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    if (linkat(AT_FDCWD, self, AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
        return 0;
    }
    if (errno == EEXIST) {
        return EEXIST;
    }
#ifdef AT_EMPTY_PATH
    if (linkat(fd, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0) {
        return 0;
    }
#endif
    return errno;
}

// The tag of this process's next temporary: its process id and a count, so
// that no two saves, in this process or another, share a name.
std::string NextTag()
{
    static unsigned count = 0;
    char tag[32];
    std::snprintf(tag, sizeof tag, "%08x%04x", static_cast<unsigned>(getpid()), (count++) & 0xffffu);
    return tag;
}

// Removes the named temporaries of saves of the target that were killed:
// those no save holds locked and none has touched for a while.
void RemoveStaleTemporaries(const std::string& folder, const std::string& name, long nameMax)
{
    const std::string untagged = TemporaryName(name, nameMax);
    const std::string stem = TemporaryName(name, nameMax, std::string(kTagLength, '0'));
    const std::string prefix =
        stem.substr(0, stem.size() - std::char_traits<char>::length(kTemporarySuffix) - kTagLength);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::string> stale;
    const std::time_t now = std::time(nullptr);
    while (const dirent* entry = readdir(dir)) {
        const std::string candidate = entry->d_name;
        const bool tagged = candidate.size() == stem.size() && candidate.starts_with(prefix) &&
                            candidate.ends_with(kTemporarySuffix);
        if (!tagged && candidate != untagged) {
            continue;
        }
        const std::string path = Join(folder, candidate);
        const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) {
            continue;
        }
        struct stat info {};
        if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && now - info.st_mtime >= kStaleSeconds &&
            flock(fd, LOCK_EX | LOCK_NB) == 0) {
            stale.push_back(path);
        }
        close(fd);
    }
    closedir(dir);
    for (const std::string& path : stale) {
        unlink(path.c_str());
    }
}

// A named temporary of this save, made anew, locked, or the negated error.
int CreateNamed(const std::string& folder, const std::string& name, long nameMax, mode_t mode,
                std::string& temporary)
{
    for (int attempt = 0; attempt < 100; attempt++) {
        temporary = Join(folder, TemporaryName(name, nameMax, NextTag()));
        const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
        if (fd >= 0) {
            flock(fd, LOCK_EX | LOCK_NB);
            return fd;
        }
        if (errno != EEXIST) {
            temporary.clear();
            return -errno;
        }
    }
    temporary.clear();
    return -EEXIST;
}

// The temporary of a save of target, open for writing, or the negated
// error. Unnamed where possible: a save killed while it writes then leaves
// nothing behind. temporary is the name, empty for an unnamed file.
int CreateTemporary(const std::string& target, long mode, std::string& temporary, bool tidy = true)
{
    const SplitPath parts = Split(target);
    const long nameMax = NameMax(parts.folder);
    if (static_cast<long>(parts.name.size()) > nameMax) {
        return -ENAMETOOLONG;
    }
    const mode_t createMode = mode >= 0 ? 0600 : 0666;
    temporary.clear();
    if (tidy) {
        RemoveStaleTemporaries(parts.folder, parts.name, nameMax);
    }
    int fd = OpenUnnamed(parts.folder, createMode);
    if (fd == -EOPNOTSUPP) {
        fd = CreateNamed(parts.folder, parts.name, nameMax, createMode, temporary);
    } else if (fd >= 0) {
        // Held until the file is in place, so that the name it is given on
        // the way there is not taken for a killed save's.
        flock(fd, LOCK_EX | LOCK_NB);
    }
    if (fd < 0) {
        return fd;
    }
    // The saved file keeps the permissions of the one it replaces.
    if (mode >= 0 && fchmod(fd, static_cast<mode_t>(mode) & 07777) != 0) {
        const int error = errno;
        close(fd);
        if (!temporary.empty()) {
            unlink(temporary.c_str());
        }
        return -error;
    }
    return fd;
}

// Puts a finished temporary in place of the target.
int ReplaceTarget(int fd, std::string& temporary, const std::string& target)
{
    if (temporary.empty()) {
        const SplitPath parts = Split(target);
        const long nameMax = NameMax(parts.folder);
        int error = EEXIST;
        for (int attempt = 0; attempt < 100 && error == EEXIST; attempt++) {
            temporary = Join(parts.folder, TemporaryName(parts.name, nameMax, NextTag()));
            error = NameUnnamed(fd, temporary);
        }
        if (error != 0) {
            temporary.clear();
            return error;
        }
    }
    if (std::rename(temporary.c_str(), target.c_str()) != 0) {
        return errno;
    }
    temporary.clear();
    return 0;
}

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

// A device or a pipe the path leads to, found by following it as opening it
// would (/dev/stdout and /dev/fd/N lead through links of their own kind).
bool IsDeviceOrPipe(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

} // namespace

int WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = write(fd, data + done, size - done);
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

int SafeFile::OpenTemporary(long mode)
{
    const int fd = CreateTemporary(m_target, mode, m_temporary);
    if (fd < 0) {
        return -fd;
    }
    m_fd = fd;
    m_mode = Mode::kTemporary;
    return 0;
}

int SafeFile::Open(const std::string& path)
{
    Abandon();
    m_failure = 0;
    m_buffer.clear();
    if (!path.empty() && path.back() != '/' && IsDeviceOrPipe(path)) {
        m_fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) {
            return errno;
        }
        m_mode = Mode::kDirect;
        return 0;
    }
    int error = SaveTargetOf(path, m_target);
    if (error != 0) {
        return error;
    }
    struct stat info {};
    if (lstat(m_target.c_str(), &info) != 0) {
        if (errno != ENOENT) {
            return errno;
        }
        return OpenTemporary(-1);
    }
    if (S_ISDIR(info.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(info.st_mode)) {
        m_fd = open(m_target.c_str(), O_WRONLY | O_CLOEXEC);
        if (m_fd < 0) {
            return errno;
        }
        m_mode = Mode::kDirect;
        return 0;
    }
    if (!Writable(m_target, error)) {
        return error;
    }
    if (info.st_nlink > 1) {
        m_mode = Mode::kInPlace;
        return 0;
    }
    error = OpenTemporary(static_cast<long>(info.st_mode & 07777));
    if (error == EACCES || error == EPERM) {
        // The folder takes no new file, but the file itself may be written.
        m_mode = Mode::kInPlace;
        return 0;
    }
    return error;
}

int SafeFile::OpenStandardOutput()
{
    Abandon();
    m_failure = 0;
    m_buffer.clear();
    m_fd = STDOUT_FILENO;
    m_mode = Mode::kStandardOutput;
    return 0;
}

void SafeFile::Close()
{
    if (m_fd >= 0 && m_mode != Mode::kStandardOutput) {
        close(m_fd);
    }
    m_fd = -1;
    m_mode = Mode::kClosed;
    m_buffer.clear();
    m_buffer.shrink_to_fit();
}

int SafeFile::Commit()
{
    if (m_mode == Mode::kClosed) {
        return m_failure != 0 ? m_failure : EBADF;
    }
    int error = m_failure;
    switch (m_mode) {
    case Mode::kInPlace:
        if (error == 0) {
            error = WriteInPlace(m_target, m_buffer);
        }
        break;
    case Mode::kDirect:
    case Mode::kStandardOutput:
        Drain();
        error = m_failure;
        break;
    case Mode::kTemporary:
        Drain();
        error = m_failure;
        if (error == 0) {
            error = SyncData(m_fd);
        }
        if (error == 0) {
            error = ReplaceTarget(m_fd, m_temporary, m_target);
        }
        break;
    case Mode::kClosed:
        break;
    }
    const Mode mode = m_mode;
    const int fd = m_fd;
    if (fd >= 0 && mode != Mode::kStandardOutput && close(fd) != 0 && error == 0) {
        error = errno;
    }
    m_fd = -1;
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    Close();
    if (error == 0 && mode == Mode::kTemporary) {
        SyncFolder(Split(m_target).folder);
    }
    m_failure = error;
    return error;
}

void SafeFile::Abandon()
{
    if (m_mode == Mode::kClosed) {
        return;
    }
    if (m_mode == Mode::kDirect || m_mode == Mode::kStandardOutput) {
        // What a pipe has received stays received; the rest goes too.
        Drain();
    }
    if (!m_temporary.empty()) {
        unlink(m_temporary.c_str());
        m_temporary.clear();
    }
    Close();
}

int CheckSaveTarget(const std::string& path)
{
    if (!path.empty() && path.back() != '/' && IsDeviceOrPipe(path)) {
        return access(path.c_str(), W_OK) == 0 ? 0 : errno;
    }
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
    // A new file: the folder must take one of this name. (The check leaves
    // even the leftovers of killed saves to the save itself.)
    std::string temporary;
    const int fd = CreateTemporary(target, -1, temporary, false);
    if (fd < 0) {
        return -fd;
    }
    close(fd);
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
    return 0;
}

void SyncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

int LockFileExclusively(const std::string& path)
{
    for (;;) {
        const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd < 0) {
            return -errno;
        }
        int locked = flock(fd, LOCK_EX | LOCK_NB);
        while (locked != 0 && errno == EINTR) {
            locked = flock(fd, LOCK_EX | LOCK_NB);
        }
        if (locked != 0) {
            const int error = errno;
            close(fd);
            return -error;
        }
        // The lock counts only while the file still bears the name: its last
        // holder may have removed it between the open and the lock.
        struct stat held {};
        struct stat named {};
        if (fstat(fd, &held) == 0 && stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
            held.st_ino == named.st_ino) {
            return fd;
        }
        close(fd);
    }
}

void RemoveLockFile(int fd, const std::string& path)
{
    if (fd >= 0) {
        unlink(path.c_str());
        close(fd);
    }
}

#endif // _WIN32
