#pragma once

// The exchange data of the five dialogs (members, field texts and the actions
// of their buttons) is toolkit-free; see glidon/glidon_dialogs.h,
// animat/animat_dialogs.h and world/welcome_data.h.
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
// The desktop program installs QtDialogHost (app/dialogs/qt_dialog_host.h) at
// start-up. With no host installed every dialog counts as cancelled.
class DialogHost {
public:
    virtual ~DialogHost() = default;

    virtual bool RunWelcome(WelcomeData& data) = 0;
    virtual bool RunGlidonProperties(GlidonPropertiesData& data) = 0;
    virtual bool RunEditGlidon(EditGlidonData& data) = 0;
    virtual bool RunAnimatProperties(AnimatPropertiesData& data) = 0;
    virtual bool RunEditAnimat(EditAnimatData& data) = 0;
};

// The host the dialog operations use; nullptr (the default) cancels them all.
void SetDialogHost(DialogHost* host);
DialogHost* GetDialogHost();
