#pragma once
#include "dialogs/field_dialog.h"
#include "view/glidon_dialogs.h"

// "Edit Glidon": a glidon's identity number (shown only), age and energy,
// with Kill.
class CEditGlidonDlg : public FieldDialog {
    Q_OBJECT

public:
    CEditGlidonDlg(EditGlidonData& data, QWidget* parent = nullptr);
};
