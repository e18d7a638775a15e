#pragma once
#include <string>
#include <vector>

// Every file a run will write, checked before the first cycle, so that a
// long run is not thrown away for a path that could never be written: each
// must be creatable (its folder exists and takes the file) or replaceable
// (it may be written), and none is changed by the check. False with
// "path: the system's message" for the first that fails.
bool CheckOutputsCanBeCreated(const std::vector<std::string>& paths, std::string& error);
