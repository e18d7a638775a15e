#pragma once
#include "view/animat_dialogs.h"
#include "dialogs/field_dialog.h"

// "Animat Properties": initial mutation, hidden nodes, visual range,
// breeding age and brain drain.
class CAnimatPropertiesDlg : public FieldDialog {
    Q_OBJECT

public:
    CAnimatPropertiesDlg(AnimatPropertiesData& data, QWidget* parent = nullptr);
};
