#pragma once

// The experiment commands beside the single-world form: runs the one named
// by argv[1] ("run", "sweep", "gather") and stores its exit status; false
// when argv[1] names none of them.
bool RunSubcommand(int argc, char** argv, int& status);
