#pragma once
#include "dialogs/field_dialog.h"
#include "view/welcome_data.h"

// "Welcome to Quorvel": population count and Intercourse, the Animat and
// Glidon setup buttons, and the world's homogenesis and cycle.
class CWelcomeDlg : public FieldDialog {
    Q_OBJECT

public:
    CWelcomeDlg(WelcomeData& data, QWidget* parent = nullptr);
};
