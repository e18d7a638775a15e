// The careful save on Windows: the bytes go to a temporary file of this save
// alone beside the target, are flushed to the disk, and the temporary then
// replaces the target in one step with the system's own atomic replace
// (MoveFileExW with MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH), so
// a failed or killed save leaves the old file whole. Paths are UTF-8.
// (What every system shares is in safe_save.cpp; POSIX systems have their
// own part in safe_save_posix.cpp.)
#include "io/safe_save.h"

#ifdef _WIN32

#include "io/safe_save_system.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>

#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <sys/stat.h>
#include <windows.h>

namespace {

// Windows allows 255 UTF-16 units in a name; counted in UTF-8 bytes this is
// a safe bound for names of ASCII and most scripts alike.
constexpr long kNameMax = 255;

std::wstring Wide(const std::string& utf8)
{
    if (utf8.empty()) {
        return std::wstring();
    }
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring w(static_cast<std::size_t>(n > 0 ? n : 0), L'\0');
    if (n > 0) {
        MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), w.data(), n);
    }
    return w;
}

int ErrnoOf(DWORD error)
{
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT: return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE: return ENAMETOOLONG;
    case ERROR_ALREADY_EXISTS:
    case ERROR_FILE_EXISTS: return EEXIST;
    case ERROR_NOT_ENOUGH_MEMORY:
    case ERROR_OUTOFMEMORY: return ENOMEM;
    default: return EIO;
    }
}

bool IsSeparator(char c) { return c == '/' || c == '\\'; }

// The folder of a path ("." for a bare name) and the name in it.
void Split(const std::string& path, std::string& folder, std::string& name)
{
    std::size_t cut = path.size();
    while (cut > 0 && !IsSeparator(path[cut - 1]) && path[cut - 1] != ':') {
        --cut;
    }
    name = path.substr(cut);
    folder = cut == 0 ? std::string(".") : path.substr(0, cut);
}

std::string NextTag()
{
    static unsigned count = 0;
    char tag[32];
    std::snprintf(tag, sizeof tag, "%08x%04x", static_cast<unsigned>(_getpid()), (count++) & 0xffffu);
    return tag;
}

// 0 when the path names a file that may be replaced or does not exist yet.
int CheckExisting(const std::wstring& path, bool& exists)
{
    const DWORD attributes = GetFileAttributesW(path.c_str());
    exists = attributes != INVALID_FILE_ATTRIBUTES;
    if (!exists) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? 0 : ErrnoOf(error);
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
        return EISDIR;
    }
    if (attributes & FILE_ATTRIBUTE_READONLY) {
        return EACCES;
    }
    return 0;
}

// A new temporary file beside target: its descriptor, or the negated error.
int CreateTemporary(const std::string& target, std::string& temporary)
{
    std::string folder, name;
    Split(target, folder, name);
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary = (folder == "." ? std::string() : folder) + TemporaryName(name, kNameMax, NextTag());
        const int fd = _wopen(Wide(temporary).c_str(), _O_WRONLY | _O_CREAT | _O_EXCL | _O_BINARY | _O_NOINHERIT,
                              _S_IREAD | _S_IWRITE);
        if (fd >= 0) {
            return fd;
        }
        if (errno != EEXIST) {
            const int error = errno;
            temporary.clear();
            return -error;
        }
    }
    temporary.clear();
    return -EEXIST;
}

} // namespace

int WriteAll(int fd, const unsigned char* data, std::size_t size)
{
    while (size > 0) {
        const unsigned piece = static_cast<unsigned>(std::min<std::size_t>(size, 1u << 30));
        const int written = _write(fd, data, piece);
        if (written < 0) {
            return errno != 0 ? errno : EIO;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

int SafeFile::OpenTemporary(long)
{
    const int fd = CreateTemporary(m_target, m_temporary);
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
    if (path.empty()) {
        return ENOENT;
    }
    if (IsSeparator(path.back())) {
        return EISDIR;
    }
    m_target = path;
    bool exists = false;
    const int error = CheckExisting(Wide(path), exists);
    if (error != 0) {
        return error;
    }
    return OpenTemporary(-1);
}

int SafeFile::OpenStandardOutput()
{
    Abandon();
    m_failure = 0;
    m_buffer.clear();
    std::fflush(stdout);
    _setmode(_fileno(stdout), _O_BINARY); // the bytes as they are, no CR added
    m_fd = _fileno(stdout);
    m_mode = Mode::kStandardOutput;
    return 0;
}

void SafeFile::Close()
{
    if (m_fd >= 0 && m_mode != Mode::kStandardOutput) {
        _close(m_fd);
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
    Drain();
    int error = m_failure;
    const Mode mode = m_mode;
    if (mode == Mode::kTemporary) {
        if (error == 0 && _commit(m_fd) != 0) {
            error = errno;
        }
        if (_close(m_fd) != 0 && error == 0) {
            error = errno;
        }
        m_fd = -1;
        if (error == 0 && !MoveFileExW(Wide(m_temporary).c_str(), Wide(m_target).c_str(),
                                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            error = ErrnoOf(GetLastError());
        }
        if (error != 0) {
            DeleteFileW(Wide(m_temporary).c_str());
        }
        m_temporary.clear();
    } else {
        std::fflush(stdout);
    }
    Close();
    m_failure = error;
    return error;
}

void SafeFile::Abandon()
{
    if (m_mode == Mode::kClosed) {
        return;
    }
    if (m_mode == Mode::kStandardOutput) {
        Drain();
    }
    if (m_fd >= 0 && m_mode != Mode::kStandardOutput) {
        _close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        DeleteFileW(Wide(m_temporary).c_str());
        m_temporary.clear();
    }
    Close();
}

int CheckSaveTarget(const std::string& path)
{
    if (path.empty()) {
        return ENOENT;
    }
    if (IsSeparator(path.back())) {
        return EISDIR;
    }
    bool exists = false;
    const int error = CheckExisting(Wide(path), exists);
    if (error != 0 || exists) {
        return error;
    }
    std::string temporary;
    const int fd = CreateTemporary(path, temporary);
    if (fd < 0) {
        return -fd;
    }
    _close(fd);
    DeleteFileW(Wide(temporary).c_str());
    return 0;
}

void SyncFolder(const std::string&)
{
    // MOVEFILE_WRITE_THROUGH has put the replacement on the disk.
}

int LockFileExclusively(const std::string& path)
{
    const int fd = _wopen(Wide(path).c_str(), _O_RDWR | _O_CREAT | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) {
        return -errno;
    }
    OVERLAPPED whole{};
    const HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (!LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD, MAXDWORD, &whole)) {
        const DWORD error = GetLastError();
        _close(fd);
        return error == ERROR_LOCK_VIOLATION || error == ERROR_IO_PENDING ? -EWOULDBLOCK : -ErrnoOf(error);
    }
    return fd;
}

void RemoveLockFile(int fd, const std::string& path)
{
    if (fd >= 0) {
        // An open file cannot be removed here: closing releases the lock
        // first, and the removal fails harmlessly if another process has
        // opened the file since.
        _close(fd);
        DeleteFileW(Wide(path).c_str());
    }
}

#endif // _WIN32
