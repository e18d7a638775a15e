/*
 * Builds the editor for one animat: check boxes for its signals, two genetics edits and two
 * buttons that act on the data while the dialog stays open. FieldDialog moves the values between
 * controls and data, matching them by id. The constructor creates the controls, groups them, and
 * calls Finish once all of them exist.
 */
#include "dialogs/edit_animat_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Stacks the boxes in the order given. They are created by AddCheck beforehand, so they are
// already bound to their fields; here they only get a new parent and a place.
QGroupBox* CheckGroup(QWidget* parent, const QString& title, std::initializer_list<QCheckBox*> checks)
{
    auto* group = new QGroupBox(title, parent);
    auto* column = new QVBoxLayout(group);
    for (QCheckBox* check : checks) {
        column->addWidget(check);
    }
    return group;
}

} // namespace

CEditAnimatDlg::CEditAnimatDlg(EditAnimatData& data, QWidget* parent)
    : FieldDialog(data, tr("Edit Animat"), parent)
{
    QCheckBox* vision = AddCheck(IDC_SHOW_VISION, tr("Show Receptive &Visual Field"));
    QLineEdit* generation = AddEdit(IDC_GENERATION, 72);
    QLineEdit* mutation = AddEdit(IDC_MUTATION, 72);
    QCheckBox* left = AddCheck(IDC_INPUT_LEFT, tr("&Left Peripheral"));
    QCheckBox* centre = AddCheck(IDC_INPUT_CENTRE, tr("&Centre"));
    QCheckBox* right = AddCheck(IDC_INPUT_RIGHT, tr("&Right Peripheral"));
    QCheckBox* energy = AddCheck(IDC_INPUT_ENERGY, tr("&Energy Indicator"));
    QCheckBox* clockwise = AddCheck(IDC_TURN_CLOCKWISE, tr("&Turn Clockwise"));
    QCheckBox* anticlockwise = AddCheck(IDC_TURN_ANTICLOCKWISE, tr("Turn &Anti-Clockwise"));
    QCheckBox* forward = AddCheck(IDC_THRUST_FORWARD, tr("Thrust &Forward"));
    QCheckBox* backward = AddCheck(IDC_THRUST_BACKWARD, tr("Thrust &Backward"));
    AddOkCancel();
    // The ticks are stored before the network is cycled and loaded again after it, so the cycle
    // starts from what the user sees and its result appears in the same boxes.
    QPushButton* cycle =
        AddButton(IDC_CYCLE_NETWORK, tr("Cycle &Neural Network"), [&data] { data.OnCycleNeuralNetwork(); });
    QPushButton* glidon = AddButton(IDC_EDIT_GLIDON, tr("&Glidon"), [&data] { data.OnGlidon(); });

    auto* genetics = new QGroupBox(tr("Genetics"), this);
    auto* geneticsGrid = new QGridLayout(genetics);
    geneticsGrid->addWidget(AddLabel(tr("Generation"), generation), 0, 0);
    geneticsGrid->addWidget(generation, 0, 1);
    geneticsGrid->addWidget(AddLabel(tr("Mutation"), mutation), 1, 0);
    geneticsGrid->addWidget(mutation, 1, 1);

    auto* main = new QGridLayout;
    main->addWidget(vision, 0, 0, 1, 2);
    main->addWidget(genetics, 1, 0, 1, 2);
    // The two signal groups share row 2, one column each; the rows around them span both columns,
    // so the groups alone decide how the width is divided.
    main->addWidget(CheckGroup(this, tr("Input Signals"), {left, centre, right, energy}), 2, 0);
    main->addWidget(CheckGroup(this, tr("Output Signals"), {clockwise, anticlockwise, forward, backward}), 2, 1);
    main->addWidget(cycle, 3, 0, 1, 2, Qt::AlignLeft);

    QVBoxLayout* buttons = ButtonColumn();
    buttons->addStretch();
    buttons->addWidget(glidon);

    LayOutBeside(main, buttons);

    // Generation and mutation come last in the tab order although they stand near the top, so the
    // first focus goes to the vision box if it is enabled.
    Finish({vision, left, centre, right, energy, clockwise, anticlockwise, forward, backward, cycle, glidon,
            OkButton(), CancelButton(), generation, mutation});
}
