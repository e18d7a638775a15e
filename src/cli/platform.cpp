/*
 * Wraps system calls for the runner, with failures given back as values: an error number, or an
 * empty name.
 */
#include "cli/platform.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>

#if defined(_WIN32)
#include <io.h>
#include <windows.h>
#else
#include <unistd.h>
#endif

int SyncToDisk(std::FILE* file)
{
#if defined(_WIN32)
    if (_commit(_fileno(file)) != 0 && errno != EBADF && errno != EINVAL) {
        return errno;
    }
#elif defined(__EMSCRIPTEN__)
    (void)file; // node's files: written when the calls return
#else
    // fsync covers only what has left the stream's own buffer, so the caller flushes first;
    // EINVAL, which a pipe gives, counts as success.
    if (fsync(fileno(file)) != 0 && errno != EINVAL) {
        return errno;
    }
#endif
    return 0;
}

std::string MachineName()
{
#if defined(_WIN32)
    char name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = sizeof name;
    return GetComputerNameA(name, &size) ? std::string(name) : std::string();
#else
    // Zeroed and one byte longer than the call may fill, so a name cut short still ends in a null.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) {
        return "";
    }
    return name;
#endif
}

int CutFile(const std::string& path, std::uint64_t size)
{
    std::error_code ec;
    std::filesystem::resize_file(path, size, ec);
    return ec ? (ec.value() != 0 ? ec.value() : EIO) : 0;
}

bool StandardErrorIsTerminal()
{
#if defined(_WIN32)
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) != 0;
#endif
}
