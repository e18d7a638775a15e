/*
 * Picks an experiment command by its exact first argument and returns that command's result
 * through status, which stays untouched when false is returned.
 */
#include "cli/subcommands.h"

#include <string_view>

#include "cli/gather_command.h"
#include "cli/run_command.h"
#include "cli/sweep_command.h"

bool RunSubcommand(int argc, char** argv, int& status)
{
    if (argc < 2) {
        return false;
    }
    const std::string_view name = argv[1];
    if (name == "run") {
        // The command finds its own name at argv[0].
        status = RunCommand(argc - 1, argv + 1);
    } else if (name == "sweep") {
        status = SweepCommand(argc - 1, argv + 1);
    } else if (name == "gather") {
        status = GatherCommand(argc - 1, argv + 1);
    } else {
        return false;
    }
    return true;
}
