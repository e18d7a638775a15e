/*
 * Builds the start dialog: the population, setup buttons for animats and glidons, the seed and two
 * statistics. It uses FieldDialog for binding, loading and validation, but makes its own layout,
 * because the groups below run under the OK and Cancel column. Finish must come after all controls
 * are made, and the choice of focus after Finish.
 */
#include "dialogs/welcome_dlg.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

CWelcomeDlg::CWelcomeDlg(WelcomeData& data, QWidget* parent)
    : FieldDialog(data, tr("Welcome to Quorvel"), parent)
{
    // A modal frame with a caption and no system menu.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    AddOkCancel();
    QLineEdit* population = AddEdit(IDC_POPULATION, 24);
    QCheckBox* intercourse = AddCheck(IDC_INTERCOURSE, tr("&Intercourse"));
    // The setup buttons leave this dialog open. What has been typed so far is stored before the
    // call and loaded again after it, so it is not lost.
    QPushButton* animat = AddButton(IDC_SETUP_ANIMAT, tr("&Animat"), [&data] { data.OnAnimat(); });
    QPushButton* glidon = AddButton(IDC_SETUP_GLIDON, tr("&Glidon"), [&data] { data.OnGlidon(); });
    QLineEdit* homogenesis = AddEdit(IDC_HOMOGENESIS, 72);
    QLineEdit* cycle = AddEdit(IDC_CYCLE_SHOWN, 72);
    QLineEdit* seed = AddEdit(IDC_SEED, 72);
    seed->setToolTip(tr("The generator's state the world is built from: the same seed gives the same world, "
                        "as quorvel-sim --seed does"));

    auto* count = new QGroupBox(tr("&Population count"), this);
    auto* countGrid = new QGridLayout(count);
    // The group box has Alt+P; the field takes Alt+O.
    countGrid->addWidget(AddLabel(tr("P&opulation"), population), 0, 0);
    countGrid->addWidget(population, 0, 1);
    countGrid->addWidget(intercourse, 1, 0, 1, 2);

    // OK and Cancel stand beside the population group only, so the column goes into the upper row
    // and not next to the whole dialog.
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(OkButton());
    buttons->addWidget(CancelButton());
    buttons->addStretch();

    auto* upper = new QHBoxLayout;
    upper->addWidget(count);
    upper->addLayout(buttons);

    auto* setup = new QGroupBox(tr("&Setup"), this);
    auto* setupGrid = new QGridLayout(setup);
    setupGrid->addWidget(animat, 0, 0);
    setupGrid->addWidget(glidon, 0, 1);
    // The Setup group has Alt+S, so the seed takes Alt+E.
    setupGrid->addWidget(AddLabel(tr("S&eed"), seed), 1, 0);
    setupGrid->addWidget(seed, 1, 1);

    auto* stats = new QGroupBox(tr("Stats"), this);
    auto* statsGrid = new QGridLayout(stats);
    statsGrid->addWidget(AddLabel(tr("Homogenesis"), homogenesis), 0, 0);
    statsGrid->addWidget(homogenesis, 0, 1);
    statsGrid->addWidget(AddLabel(tr("Cycle"), cycle), 1, 0);
    statsGrid->addWidget(cycle, 1, 1);

    // This is the dialog's own layout, used in place of LayOutBeside; calling both would try to
    // install two layouts on one widget.
    auto* top = new QVBoxLayout(this);
    top->addLayout(upper);
    top->addWidget(setup, 0, Qt::AlignLeft);
    top->addWidget(stats);
    top->setSizeConstraint(QLayout::SetFixedSize);

    // OK leads the tab order, so Finish gives it the focus; the population takes the focus over
    // just below.
    Finish({OkButton(), population, intercourse, animat, glidon, seed, CancelButton(), homogenesis, cycle});
    // The dialog opens ready for a number: typing replaces the population,
    // Enter then builds that many.
    population->setFocus(Qt::OtherFocusReason);
    // The selection has to follow Finish, since loading the fields sets the text anew and drops
    // any selection.
    population->selectAll();
}
