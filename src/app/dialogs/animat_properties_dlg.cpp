/*
 * Builds the controls for the animat settings and arranges them, leaving the exchange with the
 * data to FieldDialog. Controls are made first, then placed in layouts, and Finish comes last
 * because it fills them and picks the first focus. The Reset button keeps a reference to the data,
 * so the data must outlive the dialog.
 */
#include "dialogs/animat_properties_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CAnimatPropertiesDlg::CAnimatPropertiesDlg(AnimatPropertiesData& data, QWidget* parent)
    : FieldDialog(data, tr("Animat Properties"), parent)
{
    QLineEdit* fixed = AddEdit(IDC_FIXED_MUTATION, 30);
    QCheckBox* random = AddCheck(IDC_RANDOM_MUTATION, tr("Random"));
    QLineEdit* hidden = AddEdit(IDC_HIDDEN_NODES, 22);
    QLineEdit* visual = AddEdit(IDC_VISUAL_RANGE, 23);
    QLineEdit* breeding = AddEdit(IDC_BREEDING_AGE, 25);
    QLineEdit* brainDrain = AddEdit(IDC_BRAIN_DRAIN, 49);
    AddOkCancel();
    // RunAction wraps this call: the typed values are stored first, and the fields are loaded
    // again afterwards, so what OnReset changes in them shows at once.
    QPushButton* reset = AddButton(IDC_ANIMAT_RESET, tr("&Reset"), [&data] { data.OnReset(); });

    auto* mutation = new QGroupBox(tr("Initial &Mutation"), this);
    auto* mutationGrid = new QGridLayout(mutation);
    // The group becomes the parent of the widgets in its grid. Control still finds them, because
    // it searches the dialog's own list and not its children.
    mutationGrid->addWidget(AddLabel(tr("&Fixed"), fixed), 0, 0);
    mutationGrid->addWidget(fixed, 0, 1);
    mutationGrid->addWidget(random, 1, 0, 1, 2);

    auto* settings = new QGridLayout;
    settings->addWidget(AddLabel(tr("Hidden Nodes"), hidden), 0, 0);
    settings->addWidget(hidden, 0, 1, Qt::AlignRight);
    settings->addWidget(AddLabel(tr("Visual Range"), visual), 1, 0);
    settings->addWidget(visual, 1, 1, Qt::AlignRight);
    settings->addWidget(AddLabel(tr("&Breeding Age"), breeding), 2, 0);
    settings->addWidget(breeding, 2, 1, Qt::AlignRight);

    auto* drainRow = new QHBoxLayout;
    drainRow->addStretch();
    drainRow->addWidget(AddLabel(tr("&Brain Drain"), brainDrain));
    drainRow->addWidget(brainDrain);

    auto* upper = new QHBoxLayout;
    upper->addWidget(mutation);
    upper->addLayout(settings);
    auto* fields = new QVBoxLayout;
    fields->addLayout(upper);
    fields->addLayout(drainRow);

    QVBoxLayout* buttons = ButtonColumn();
    buttons->addSpacing(fontMetrics().height() / 2);
    buttons->addWidget(reset);
    buttons->addStretch();

    LayOutBeside(fields, buttons);

    Finish({fixed, random, hidden, visual, breeding, brainDrain, OkButton(), CancelButton(), reset});
}
