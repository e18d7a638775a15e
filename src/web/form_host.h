#pragma once
#include <map>
#include <optional>
#include <string>

#include "base/dialog_exchange.h"
#include "view/dialog_host.h"

// The dialogs of a new world answered by the page's Welcome form: every
// field of the Welcome, Animat Properties and Glidon Properties dialogs gets
// the text (or tick) the page gave, and OK is pressed on each, Animat and
// Glidon first as a user opens them from Welcome before its own OK. The
// dialogs' own exchange routines read the fields back with their ranges and
// messages; the first refusal ends it.
class FormHost : public DialogHost {
public:
    enum class Dialog { Welcome = 0, Animat = 1, Glidon = 2 };

    struct Entry {
        std::string text;
        bool checked = false;
    };
    struct Refusal {
        Dialog dialog = Dialog::Welcome;
        int id = 0;
        std::string message;
    };

    void Set(Dialog dialog, int id, std::string text, bool checked);
    void ClearEntries();
    const std::optional<Refusal>& Failure() const { return m_failure; }
    void ClearFailure() { m_failure.reset(); }

    bool RunWelcome(WelcomeData& data) override;
    bool RunGlidonProperties(GlidonPropertiesData& data) override;
    bool RunAnimatProperties(AnimatPropertiesData& data) override;
    bool RunEditGlidon(EditGlidonData&) override { return false; }
    bool RunEditAnimat(EditAnimatData&) override { return false; }

private:
    bool Answer(Dialog dialog, DialogData& data);

    std::map<int, Entry> m_entries[3];
    std::optional<Refusal> m_failure;
};
