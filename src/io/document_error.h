#pragma once
#include <string>

// Why Open or Save failed: what failed, and the message for the user (the
// system's own message, or "Unexpected file format." for a file that does not
// hold a world), so that a caller picks its wording by what, not by text.
struct DocumentError {
    enum class What {
        kNone,      // nothing failed
        kNotAWorld, // the file is short or holds something else
        kSystem,    // the file could not be opened, read or written
        kTooLarge,  // a whole world of more members than may be opened here
    };
    What what = What::kNone;
    int code = 0;        // the system's error number, for kSystem; the members, for kTooLarge
    std::string message; // empty only when even it found no memory
};
