/*
 * Vets the paths a run will use, in two separate checks that stop at the first fault and leave its
 * message in error. One asks CheckSaveTarget about each path alone; the other compares outputs
 * with inputs and with one another. Both treat "-" as a standard stream, not a file.
 */
#include "cli/output_check.h"

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

#include "io/archive_error.h"
#include "io/safe_save.h"

namespace {

namespace fs = std::filesystem;

bool IsCharacterDevice(const std::string& path)
{
    struct stat info {};
    return stat(path.c_str(), &info) == 0 && S_ISCHR(info.st_mode);
}

// Whether the two paths lead to one file, existing or not.
bool SameFile(const std::string& a, const std::string& b)
{
    if (a == "-" || b == "-") {
        return a == b;
    }
    // Files that both exist are compared by identity, so a symbolic or hard link matches its
    // target.
    std::error_code ec;
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        return fs::equivalent(a, b, ec);
    }
    // Otherwise the existing part of each path is resolved and the rest normalised, so "a.csv" and
    // "./x/../a.csv" match before either is created.
    const fs::path ca = fs::weakly_canonical(fs::absolute(a, ec), ec);
    const fs::path cb = fs::weakly_canonical(fs::absolute(b, ec), ec);
    // An empty path marks a failed resolution, which must not count as a match.
    return !ca.empty() && ca == cb;
}

} // namespace

bool CheckOutputsCanBeCreated(const std::vector<std::string>& paths, std::string& error)
{
    for (const std::string& path : paths) {
        if (path == "-") {
            continue;
        }
        const int failure = CheckSaveTarget(path);
        if (failure != 0) {
            error = path + ": " + SystemMessage(failure);
            return false;
        }
    }
    return true;
}

bool CheckOutputsApart(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                       std::string& error)
{
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        const NamedFile& out = outputs[i];
        for (const NamedFile& in : inputs) {
            if (out.path != "-" && SameFile(out.path, in.path)) {
                error = out.option + " " + out.path + " names the file that " + in.option + " reads";
                return false;
            }
        }
        // Placed after the input check, so /dev/null may serve two outputs but not an output and
        // an input.
        if (out.path != "-" && IsCharacterDevice(out.path)) {
            continue;
        }
        for (std::size_t j = 0; j < i; ++j) {
            if (SameFile(outputs[j].path, out.path)) {
                error = outputs[j].option + " and " + out.option +
                        (out.path == "-" ? " both write to standard output"
                                         : " name the same file (" + out.path + ")");
                return false;
            }
        }
    }
    return true;
}
