#pragma once
#include <string>

// Whether a ".sim" file is long enough for the members its first bytes
// announce, told from its size and those bytes alone, before anything is
// built: false for a file that a load would refuse as too short once it had
// built every member. A file that cannot be read, a header too short to
// tell, or counts a load refuses anyway give true: the load says what is
// wrong with those as it always has.
bool WorldFileHoldsItsMembers(const std::string& path);
