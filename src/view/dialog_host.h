#pragma once

// The exchange data of the five dialogs (members, field texts and the actions
// of their buttons) is toolkit-free; see view/glidon_dialogs.h,
// view/animat_dialogs.h and view/welcome_data.h.
struct WelcomeData;
struct GlidonPropertiesData;
struct EditGlidonData;
struct AnimatPropertiesData;
struct EditAnimatData;

// Runs the program's dialogs. The operation that opens a dialog fills its
// exchange data and writes the members into the field texts; the host shows
// the fields, lets the user edit them and press the buttons (each button is a
// member function of the data), and on OK reads them back with Accept(),
// refusing while it reports a failure. Each function returns true when the
// dialog ended with OK and the data then holds the accepted members.
//
// Every operation that opens a dialog is given the host to run it on; the
// desktop program's is QtDialogHost (app/dialogs/qt_dialog_host.h). A button
// that opens a nested dialog runs it on the same host.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    virtual bool RunWelcome(WelcomeData& data) = 0;
    virtual bool RunGlidonProperties(GlidonPropertiesData& data) = 0;
    virtual bool RunEditGlidon(EditGlidonData& data) = 0;
    virtual bool RunAnimatProperties(AnimatPropertiesData& data) = 0;
    virtual bool RunEditAnimat(EditAnimatData& data) = 0;
};

// A host that cancels every dialog, for callers with nobody to ask.
class NullDialogHost : public DialogHost {
public:
    bool RunWelcome(WelcomeData&) override { return false; }
    bool RunGlidonProperties(GlidonPropertiesData&) override { return false; }
    bool RunEditGlidon(EditGlidonData&) override { return false; }
    bool RunAnimatProperties(AnimatPropertiesData&) override { return false; }
    bool RunEditAnimat(EditAnimatData&) override { return false; }
};
