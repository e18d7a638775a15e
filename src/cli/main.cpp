#include "cli/sim_runner.h"

int main(int argc, char** argv)
{
    return RunSim(argc, argv);
}
