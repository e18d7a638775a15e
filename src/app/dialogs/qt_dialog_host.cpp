#include "dialogs/qt_dialog_host.h"

bool QtDialogHost::RunWelcome(WelcomeData&) { return false; }
bool QtDialogHost::RunGlidonProperties(GlidonPropertiesData&) { return false; }
bool QtDialogHost::RunEditGlidon(EditGlidonData&) { return false; }
bool QtDialogHost::RunAnimatProperties(AnimatPropertiesData&) { return false; }
bool QtDialogHost::RunEditAnimat(EditAnimatData&) { return false; }
