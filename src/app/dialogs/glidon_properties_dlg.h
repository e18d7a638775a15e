#pragma once
#include "dialogs/field_dialog.h"
#include "view/glidon_dialogs.h"

// "Glidon Properties": the nine physics settings in the groups Movement and
// Energy Drain, with Radius and Impact below and a Reset to the defaults.
class CGlidonPropertiesDlg : public FieldDialog {
    Q_OBJECT

public:
    CGlidonPropertiesDlg(GlidonPropertiesData& data, QWidget* parent = nullptr);
};
