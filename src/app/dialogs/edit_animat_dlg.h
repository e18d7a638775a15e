#pragma once
#include "view/animat_dialogs.h"
#include "dialogs/field_dialog.h"

// "Edit Animat": the genetics, the input and output signals of a working
// copy of the brain with a button that cycles it, the vision switch and a
// button that opens Edit Glidon on the animat's body.
class CEditAnimatDlg : public FieldDialog {
    Q_OBJECT

public:
    CEditAnimatDlg(EditAnimatData& data, QWidget* parent = nullptr);
};
