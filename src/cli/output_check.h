#pragma once
#include <string>
#include <vector>

// Every file a run will write, checked before the first cycle, so that a
// long run is not thrown away for a path that could never be written: each
// must be creatable (its folder exists and takes the file) or replaceable
// (it may be written), and none is changed by the check. False with
// "path: the system's message" for the first that fails. "-" (standard
// output) always passes.
bool CheckOutputsCanBeCreated(const std::vector<std::string>& paths, std::string& error);

// A file an option names.
struct NamedFile {
    std::string option; // "--csv"
    std::string path;
};

// Two outputs that name one file would overwrite each other, and an output
// that names the file a run reads would replace it: false with a message
// naming both options. Outputs to standard output ("-") may be one only;
// terminals and other character devices may take several.
bool CheckOutputsApart(const std::vector<NamedFile>& outputs, const std::vector<NamedFile>& inputs,
                       std::string& error);
