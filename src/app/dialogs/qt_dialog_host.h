#pragma once
#include "view/dialog_host.h"

class QWidget;

// Runs the dialogs as modal Qt dialogs. The application owns one and hands it
// to the window; the parent widget (may be null) centres the dialogs.
class QtDialogHost : public DialogHost {
public:
    explicit QtDialogHost(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }

    bool RunWelcome(WelcomeData& data) override;
    bool RunGlidonProperties(GlidonPropertiesData& data) override;
    bool RunEditGlidon(EditGlidonData& data) override;
    bool RunAnimatProperties(AnimatPropertiesData& data) override;
    bool RunEditAnimat(EditAnimatData& data) override;

private:
    QWidget* m_parent = nullptr;
};
