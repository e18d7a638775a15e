/*
 * Puts finished files in place and then syncs the folder that holds them, turning system error
 * numbers into messages for the caller.
 */
#include "cli/atomic_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/safe_save.h"

namespace {

// A bare name such as a.csv has no parent path, so its folder is given as "."; out/a.csv gives
// out.
std::string FolderOf(const std::string& path)
{
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

} // namespace

bool RenameDurably(const std::string& from, const std::string& to, std::string& error)
{
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        error = std::strerror(errno);
        return false;
    }
    // The new name is an entry of the target's folder, so the sync has to follow the rename.
    SyncFolder(FolderOf(to));
    return true;
}

bool WriteFileAtomically(const std::string& path, std::string_view text, std::string& error)
{
    const std::vector<unsigned char> bytes(text.begin(), text.end());
    const int failure = SaveFileSafely(path, bytes);
    if (failure != 0) {
        error = std::strerror(failure);
        return false;
    }
    SyncFolder(FolderOf(path));
    return true;
}
