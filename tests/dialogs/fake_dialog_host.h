#pragma once
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "view/animat_dialogs.h"
#include "view/glidon_dialogs.h"
#include "view/dialog_host.h"
#include "view/welcome_data.h"

// A dialog host for the tests: each dialog that opens runs the next script in
// line, which types into the fields, presses buttons and ends the dialog with
// OK (true) or Cancel (false). It records what every dialog showed when it
// opened and the messages of refused OKs.
class FakeDialogHost : public DialogHost {
public:
    enum class Kind { Welcome, GlidonProperties, EditGlidon, AnimatProperties, EditAnimat };

    struct Opened {
        Kind kind;
        DialogForm form; // the fields as the dialog showed them
    };

    FakeDialogHost() = default;
    FakeDialogHost(const FakeDialogHost&) = delete;
    FakeDialogHost& operator=(const FakeDialogHost&) = delete;

    template <typename Data>
    void Expect(std::function<bool(Data&)> script)
    {
        m_scripts.push_back({KindOf<Data>(), [script](DialogData& data) {
                                 return script(dynamic_cast<Data&>(data));
                             }});
    }

    // Presses OK: true when the fields were accepted; otherwise the message
    // and the focused field are kept and the dialog stays open.
    bool PressOk(DialogData& data)
    {
        std::optional<ExchangeFailure> failure = data.Accept();
        if (failure) {
            failures.push_back(*failure);
            return false;
        }
        return true;
    }

    std::vector<Opened> opened;
    std::vector<ExchangeFailure> failures;

    bool RunWelcome(WelcomeData& data) override { return Run(Kind::Welcome, data); }
    bool RunGlidonProperties(GlidonPropertiesData& data) override { return Run(Kind::GlidonProperties, data); }
    bool RunEditGlidon(EditGlidonData& data) override { return Run(Kind::EditGlidon, data); }
    bool RunAnimatProperties(AnimatPropertiesData& data) override { return Run(Kind::AnimatProperties, data); }
    bool RunEditAnimat(EditAnimatData& data) override { return Run(Kind::EditAnimat, data); }

    bool AllScriptsRun() const { return m_scripts.empty(); }

private:
    struct Script {
        Kind kind;
        std::function<bool(DialogData&)> run;
    };

    template <typename Data>
    static Kind KindOf()
    {
        if constexpr (std::is_same_v<Data, WelcomeData>) {
            return Kind::Welcome;
        } else if constexpr (std::is_same_v<Data, GlidonPropertiesData>) {
            return Kind::GlidonProperties;
        } else if constexpr (std::is_same_v<Data, EditGlidonData>) {
            return Kind::EditGlidon;
        } else if constexpr (std::is_same_v<Data, AnimatPropertiesData>) {
            return Kind::AnimatProperties;
        } else {
            return Kind::EditAnimat;
        }
    }

    bool Run(Kind kind, DialogData& data)
    {
        opened.push_back({kind, data.form});
        if (m_scripts.empty()) {
            ADD_FAILURE() << "a dialog opened that no test expected";
            return false;
        }
        Script script = std::move(m_scripts.front());
        m_scripts.pop_front();
        EXPECT_EQ(static_cast<int>(script.kind), static_cast<int>(kind)) << "another dialog opened";
        if (script.kind != kind) {
            return false;
        }
        return script.run(data);
    }

    std::deque<Script> m_scripts;
};

inline void Type(DialogData& data, int id, const std::string& text)
{
    data.form.Field(id).text = text;
}

inline void Tick(DialogData& data, int id, bool checked)
{
    data.form.Field(id).checked = checked;
}

inline const std::string& TextOf(const DialogForm& form, int id)
{
    return form.Field(id).text;
}
