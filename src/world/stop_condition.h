#pragma once
#include <cstdint>
#include <string>

class CQuorvelDoc;

// When a run is to end before its last cycle: at a cycle, once no member is
// alive any more, or once fewer than a number are alive. Looking at the
// world draws nothing from the generator and changes nothing in it.
struct StopCondition {
    enum class Kind { kNone, kCycle, kExtinct, kBelow };
    Kind kind = Kind::kNone;
    std::int64_t value = 0; // the cycle, or the living count to fall below

    // True when the world as it stands meets the condition.
    bool Met(const CQuorvelDoc& doc) const;
    // Why a run that met it ended, in a word: "cycle", "extinct", "below".
    const char* Word() const;
};

// The members whose energy is above 0.
int LivingCount(const CQuorvelDoc& doc);
