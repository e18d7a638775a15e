/*
 * Builds nine numeric-style edits in two groups and a loose row, with a Reset that acts on the
 * data. The edits are created and bound to their field ids first; FieldGroup then only arranges
 * them in rows with their labels. Finish runs last, when every control is in place, to set the tab
 * order and load the values.
 */
#include "dialogs/glidon_properties_dlg.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// A group of labelled edits, one row each.
QGroupBox* FieldGroup(QWidget* parent, const QString& title, std::initializer_list<std::pair<QLabel*, QLineEdit*>> rows)
{
    auto* group = new QGroupBox(title, parent);
    auto* grid = new QGridLayout(group);
    int row = 0;
    // Each pair takes the next grid row, so the order of the list is the order on screen; the
    // label must already have its edit as buddy.
    for (const auto& [label, edit] : rows) {
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        ++row;
    }
    return group;
}

} // namespace

CGlidonPropertiesDlg::CGlidonPropertiesDlg(GlidonPropertiesData& data, QWidget* parent)
    : FieldDialog(data, tr("Glidon Properties"), parent)
{
    QLineEdit* thrust = AddEdit(IDC_THRUST, 49);
    QLineEdit* turn = AddEdit(IDC_TURN, 49);
    QLineEdit* drag = AddEdit(IDC_DRAG, 49);
    QLineEdit* gravity = AddEdit(IDC_GRAVITY, 49);
    QLineEdit* thrustDrain = AddEdit(IDC_THRUST_DRAIN, 49);
    QLineEdit* turnDrain = AddEdit(IDC_TURN_DRAIN, 49);
    QLineEdit* battery = AddEdit(IDC_BATTERY_DRAIN, 49);
    QLineEdit* radius = AddEdit(IDC_RADIUS, 30);
    QLineEdit* impact = AddEdit(IDC_IMPACT, 30);
    AddOkCancel();
    // OnReset works on the data alone; the reload that follows in RunAction brings the changed
    // values into the edits.
    QPushButton* reset = AddButton(IDC_GLIDON_RESET, tr("&Reset"), [&data] { data.OnReset(); });

    // Thrust and Turn occur in both groups, so their shortcut letters differ: H and U here, T and
    // N under Energy Drain. A new label needs a letter that no other label, group or button uses.
    QGroupBox* movement = FieldGroup(this, tr("&Movement"),
                                     {{AddLabel(tr("T&hrust"), thrust), thrust},
                                      {AddLabel(tr("T&urn"), turn), turn},
                                      {AddLabel(tr("&Drag"), drag), drag},
                                      {AddLabel(tr("&Gravity"), gravity), gravity}});
    QGroupBox* drain = FieldGroup(this, tr("&Energy Drain"),
                                  {{AddLabel(tr("Thrus&t"), thrustDrain), thrustDrain},
                                   {AddLabel(tr("Tur&n"), turnDrain), turnDrain},
                                   {AddLabel(tr("&Battery"), battery), battery}});

    auto* groups = new QGridLayout;
    // Movement spans both rows of the left column. On the right, Energy Drain takes row 0 and the
    // Radius and Impact row sits at the bottom of row 1, level with the lower edge of Movement.
    groups->addWidget(movement, 0, 0, 2, 1);
    groups->addWidget(drain, 0, 1);
    auto* below = new QHBoxLayout;
    below->addStretch();
    below->addWidget(AddLabel(tr("R&adius"), radius));
    below->addWidget(radius);
    below->addWidget(AddLabel(tr("&Impact"), impact));
    below->addWidget(impact);
    groups->addLayout(below, 1, 1, Qt::AlignBottom);

    QVBoxLayout* buttons = ButtonColumn();
    // Half a line of space sets Reset apart from OK and Cancel.
    buttons->addSpacing(fontMetrics().height() / 2);
    buttons->addWidget(reset);
    buttons->addStretch();

    LayOutBeside(groups, buttons);

    Finish({thrust, turn, drag, gravity, thrustDrain, turnDrain, battery, radius, impact, OkButton(),
            CancelButton(), reset});
}
