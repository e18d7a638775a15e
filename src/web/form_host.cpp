/*
 * Stands in for the user at the dialogs: entries stored by Set are copied into a dialog's fields
 * and its own Accept judges them. The entries survive an answer, so the same form can be run more
 * than once.
 */
#include "web/form_host.h"

#include <utility>

#include "view/animat_dialogs.h"
#include "view/glidon_dialogs.h"
#include "view/welcome_data.h"

void FormHost::Set(Dialog dialog, int id, std::string text, bool checked)
{
    m_entries[static_cast<int>(dialog)][id] = Entry{std::move(text), checked};
}

void FormHost::ClearEntries()
{
    for (auto& entries : m_entries) {
        entries.clear();
    }
}

bool FormHost::Answer(Dialog dialog, DialogData& data)
{
    // A refusal sticks: every later dialog fails too until ClearFailure is called.
    if (m_failure) {
        return false;
    }
    const auto& entries = m_entries[static_cast<int>(dialog)];
    for (DialogField& field : data.form.Fields()) {
        const auto it = entries.find(field.id);
        // Disabled fields cannot be typed into; what the dialog showed stays.
        if (it == entries.end() || !field.enabled) {
            continue;
        }
        field.text = it->second.text;
        field.checked = it->second.checked;
    }
    if (auto failure = data.Accept()) {
        m_failure = Refusal{dialog, failure->id, failure->message};
        return false;
    }
    return true;
}

bool FormHost::RunWelcome(WelcomeData& data)
{
    // Neither call's outcome is checked here, since a refusal recorded meanwhile makes the Answer
    // below return false.
    data.OnAnimat();
    data.OnGlidon();
    return Answer(Dialog::Welcome, data);
}

bool FormHost::RunGlidonProperties(GlidonPropertiesData& data) { return Answer(Dialog::Glidon, data); }

bool FormHost::RunAnimatProperties(AnimatPropertiesData& data) { return Answer(Dialog::Animat, data); }
