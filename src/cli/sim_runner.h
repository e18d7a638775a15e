#pragma once

// The headless runner: parses the options, runs the world, reports.
int RunSim(int argc, char** argv);
