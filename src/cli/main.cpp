/*
 * Offers the arguments to the subcommands first; RunSim gets what they decline.
 */
#include "cli/sim_runner.h"
#include "cli/subcommands.h"

int main(int argc, char** argv)
{
    int status = 0;
    if (RunSubcommand(argc, argv, status)) {
        return status;
    }
    return RunSim(argc, argv);
}
