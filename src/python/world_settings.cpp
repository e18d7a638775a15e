// The settings the Glidon Properties and Animat Properties dialogs edit, by
// name, through the one table that describes every setting: its range and
// the message a refused value gets.
#include "python/world_settings.h"

#include "world/quorvel_doc.h"
#include "world/settings_table.h"

namespace python_settings {
namespace {

// A setting no dialog edits (repulsion) is neither saved nor offered.
const Setting* Find(std::string_view name)
{
    const Setting* s = FindSetting(name);
    return s != nullptr && s->dialog != SettingsDialog::None ? s : nullptr;
}

} // namespace

std::vector<std::string> Names()
{
    std::vector<std::string> names;
    for (const Setting& s : Settings()) {
        if (s.dialog != SettingsDialog::None) {
            names.emplace_back(s.name);
        }
    }
    return names;
}

bool Has(std::string_view name) { return Find(name) != nullptr; }

bool IsInteger(std::string_view name)
{
    const Setting* s = Find(name);
    return s != nullptr && !s->IsNumber();
}

double Get(const CQuorvelDoc& doc, std::string_view name)
{
    const Setting* s = Find(name);
    return s != nullptr ? s->Get(doc) : 0.0;
}

bool Set(CQuorvelDoc& doc, std::string_view name, double value, std::string& message)
{
    if (!Has(name)) {
        message = "no setting named '" + std::string(name) + "'";
        return false;
    }
    if (!SetSetting(doc, name, value, message)) {
        return false;
    }
    doc.NotifySettingsChanged();
    return true;
}

bool Set(CQuorvelDoc& doc, std::string_view name, std::string_view text, std::string& message)
{
    if (!Has(name)) {
        message = "no setting named '" + std::string(name) + "'";
        return false;
    }
    if (!SetSetting(doc, name, text, message)) {
        return false;
    }
    doc.NotifySettingsChanged();
    return true;
}

} // namespace python_settings
