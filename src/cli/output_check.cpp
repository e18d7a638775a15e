#include "cli/output_check.h"

#include "io/archive_error.h"
#include "io/safe_save.h"

bool CheckOutputsCanBeCreated(const std::vector<std::string>& paths, std::string& error)
{
    for (const std::string& path : paths) {
        const int failure = CheckSaveTarget(path);
        if (failure != 0) {
            error = path + ": " + SystemMessage(failure);
            return false;
        }
    }
    return true;
}
