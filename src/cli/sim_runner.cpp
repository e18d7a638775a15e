#include "cli/sim_runner.h"

int RunSim(int, char**)
{
    return 0;
}
