/*
 * Runs each dialog on the caller's data and reports whether it was accepted. The dialog lives on
 * the stack of RunModal, so it is gone when the call returns and its results remain in the data.
 */
#include "dialogs/qt_dialog_host.h"

#include <QApplication>

#include "dialogs/animat_properties_dlg.h"
#include "dialogs/edit_animat_dlg.h"
#include "dialogs/edit_glidon_dlg.h"
#include "dialogs/glidon_properties_dlg.h"
#include "dialogs/welcome_dlg.h"

namespace {

// A dialog opened from another dialog sits on that one.
QWidget* Owner(QWidget* fallback)
{
    if (QWidget* modal = QApplication::activeModalWidget()) {
        return modal;
    }
    return fallback;
}

template <typename Dialog, typename Data>
bool RunModal(Data& data, QWidget* parent)
{
    // The owner is looked up before the dialog is shown; later the active modal widget would be
    // this dialog itself.
    Dialog dialog(data, Owner(parent));
    // True means that OK passed the data's validation; Cancel and Escape give false.
    return dialog.exec() == QDialog::Accepted;
}

} // namespace

bool QtDialogHost::RunWelcome(WelcomeData& data)
{
    return RunModal<CWelcomeDlg>(data, m_parent);
}

bool QtDialogHost::RunGlidonProperties(GlidonPropertiesData& data)
{
    return RunModal<CGlidonPropertiesDlg>(data, m_parent);
}

bool QtDialogHost::RunEditGlidon(EditGlidonData& data)
{
    return RunModal<CEditGlidonDlg>(data, m_parent);
}

bool QtDialogHost::RunAnimatProperties(AnimatPropertiesData& data)
{
    return RunModal<CAnimatPropertiesDlg>(data, m_parent);
}

bool QtDialogHost::RunEditAnimat(EditAnimatData& data)
{
    return RunModal<CEditAnimatDlg>(data, m_parent);
}
