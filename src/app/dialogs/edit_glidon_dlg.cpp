/*
 * Shows one glidon's number, age and energy, with a Kill button that acts on the data through
 * FieldDialog.
 */
#include "dialogs/edit_glidon_dlg.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CEditGlidonDlg::CEditGlidonDlg(EditGlidonData& data, QWidget* parent)
    : FieldDialog(data, tr("Edit Glidon"), parent)
{
    QLineEdit* id = AddEdit(IDC_GLIDON_ID, 48);
    QLineEdit* age = AddEdit(IDC_GLIDON_AGE, 48);
    QLineEdit* energy = AddEdit(IDC_GLIDON_ENERGY, 96);
    AddOkCancel();
    QPushButton* kill = AddButton(IDC_KILL, tr("&Kill"), [&data] { data.OnKill(); });

    auto* fields = new QGridLayout;
    fields->addWidget(AddLabel(tr("&ID No."), id), 0, 0);
    // Aligned left, the number and the age keep their own width, while the energy edit, with twice
    // their units, fills the column.
    fields->addWidget(id, 0, 1, Qt::AlignLeft);
    fields->addWidget(AddLabel(tr("&Age"), age), 1, 0);
    fields->addWidget(age, 1, 1, Qt::AlignLeft);
    fields->addWidget(AddLabel(tr("&Energy"), energy), 2, 0);
    fields->addWidget(energy, 2, 1);
    // The empty row 3 takes any spare height, which keeps the three fields together at the top.
    fields->setRowStretch(3, 1);

    QVBoxLayout* buttons = ButtonColumn();
    buttons->addWidget(kill);
    buttons->addStretch();

    LayOutBeside(fields, buttons);

    // The number goes last, so the focus starts on the age.
    Finish({age, energy, OkButton(), CancelButton(), kill, id});
}
