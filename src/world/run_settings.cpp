#include "world/run_settings.h"

#include <charconv>
#include <cstdint>

#include "world/quorvel_doc.h"

namespace {

using Kind = RunSetting::Kind;

// A physics setting of the glidons' record, read and written in place.
template <double GlidonParams::*Field> double GetPhysics(const CQuorvelDoc& d) { return d.m_glidonParams.*Field; }
template <double GlidonParams::*Field> void SetPhysics(CQuorvelDoc& d, double v) { d.m_glidonParams.*Field = v; }
template <double GlidonParams::*Field> RunSetting Physics(const char* name)
{
    return RunSetting{name, Kind::kNumber, &GetPhysics<Field>, &SetPhysics<Field>};
}

} // namespace

const std::vector<RunSetting>& RunSettings()
{
    static const std::vector<RunSetting> settings = {
        Physics<&GlidonParams::radius>("radius"),
        Physics<&GlidonParams::impact>("impact"),
        Physics<&GlidonParams::drag>("drag"),
        Physics<&GlidonParams::batteryDrain>("batteryDrain"),
        Physics<&GlidonParams::gravity>("gravity"),
        Physics<&GlidonParams::thrustDrain>("thrustDrain"),
        Physics<&GlidonParams::thrust>("thrust"),
        Physics<&GlidonParams::turnDrain>("turnDrain"),
        Physics<&GlidonParams::turn>("turn"),
        {"visualRange", Kind::kNumber, [](const CQuorvelDoc& d) { return d.m_animatParams.visualRange; },
         [](CQuorvelDoc& d, double v) { d.m_animatParams.visualRange = v; }},
        {"breedingAge", Kind::kInteger,
         [](const CQuorvelDoc& d) { return static_cast<double>(d.m_animatParams.breedingAge); },
         [](CQuorvelDoc& d, double v) { d.m_animatParams.breedingAge = static_cast<std::int32_t>(v); }},
        {"brainDrain", Kind::kNumber, [](const CQuorvelDoc& d) { return d.m_animatParams.brainDrain; },
         [](CQuorvelDoc& d, double v) { d.m_animatParams.brainDrain = v; }},
        {"initialMutation", Kind::kInteger,
         [](const CQuorvelDoc& d) { return static_cast<double>(d.m_animatParams.initialMutation); },
         [](CQuorvelDoc& d, double v) { d.m_animatParams.initialMutation = static_cast<std::int32_t>(v); }},
        {"intercourse", Kind::kInteger,
         [](const CQuorvelDoc& d) { return static_cast<double>(d.m_intercourse != 0 ? 1 : 0); },
         [](CQuorvelDoc& d, double v) { d.m_intercourse = v != 0.0 ? 1 : 0; }},
    };
    return settings;
}

const RunSetting* FindRunSetting(std::string_view name)
{
    for (const RunSetting& setting : RunSettings()) {
        if (name == setting.name) {
            return &setting;
        }
    }
    return nullptr;
}

std::string SettingValueText(const RunSetting& setting, double value)
{
    char text[64];
    if (setting.kind == RunSetting::Kind::kInteger) {
        return std::to_string(static_cast<long long>(value));
    }
    const auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}
