/*
 * Lets the user pick one of three stop conditions by radio button and hands the choice over as a
 * StopCondition. Condition() reads the widgets afresh on each call and alone judges the input:
 * accept() closes the dialog only if it yields a condition. SetCondition goes the other way and
 * fills the widgets from a condition.
 */
#include "run_until_dialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "command_ids.h"

RunUntilDialog::RunUntilDialog(std::int32_t now, int living, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("Run Until"));
    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout();
    m_untilCycle = new QRadioButton(tr("Until &cycle"), this);
    // The sum is tested in 64 bits, since now + 10000 could overflow 32. A world at cycle 500 is
    // offered 10500; one at 2147480000 is offered the limit, 2147483647.
    m_cycle = new QLineEdit(QString::number(static_cast<qint64>(now) + 10000 > 2147483647 ? 2147483647 : now + 10000), this);
    m_cycle->setValidator(new QIntValidator(0, 2147483647, m_cycle));
    m_untilGone = new QRadioButton(tr("Until the &members are gone (none is alive)"), this);
    m_untilBelow = new QRadioButton(tr("Until the &living fall below"), this);
    // Half of the living, but at least 1, the least the field accepts: 25 living give 12, and 1 or
    // 0 give 1.
    m_below = new QLineEdit(QString::number(std::max(1, living / 2)), this);
    m_below->setValidator(new QIntValidator(1, 32767, m_below));
    grid->addWidget(m_untilCycle, 0, 0);
    grid->addWidget(m_cycle, 0, 1);
    grid->addWidget(m_untilGone, 1, 0, 1, 2);
    grid->addWidget(m_untilBelow, 2, 0);
    grid->addWidget(m_below, 2, 1);
    layout->addLayout(grid);
    m_untilCycle->setChecked(true);
    auto follow = [this] {
        m_cycle->setEnabled(m_untilCycle->isChecked());
        m_below->setEnabled(m_untilBelow->isChecked());
    };
    for (QRadioButton* button : {m_untilCycle, m_untilGone, m_untilBelow}) {
        connect(button, &QRadioButton::toggled, this, follow);
    }
    // The first button was checked before the signals were connected, so the fields are set once
    // by hand.
    follow();
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(tr("&Run"));
    // QDialog::accept is virtual, so this reaches the override below and its check.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

// A condition that is never assigned stays kNone, which is how accept() learns of bad input.
StopCondition RunUntilDialog::Condition() const
{
    bool ok = false;
    StopCondition condition;
    if (m_untilCycle->isChecked()) {
        // The range is tested again because a validator lets unfinished text, such as an empty
        // field, stand, and setText does not consult it.
        const qint64 cycle = m_cycle->text().toLongLong(&ok);
        if (ok && cycle >= 0 && cycle <= 2147483647) {
            condition = StopCondition{StopCondition::Kind::kCycle, cycle};
        }
    } else if (m_untilGone->isChecked()) {
        condition = StopCondition{StopCondition::Kind::kExtinct, 0};
    } else {
        const qint64 below = m_below->text().toLongLong(&ok);
        if (ok && below >= 1 && below <= 32767) {
            condition = StopCondition{StopCondition::Kind::kBelow, below};
        }
    }
    return condition;
}

void RunUntilDialog::SetCondition(const StopCondition& condition)
{
    switch (condition.kind) {
    case StopCondition::Kind::kCycle:
        m_untilCycle->setChecked(true);
        m_cycle->setText(QString::number(condition.value));
        break;
    case StopCondition::Kind::kExtinct:
        m_untilGone->setChecked(true);
        break;
    case StopCondition::Kind::kBelow:
        m_untilBelow->setChecked(true);
        m_below->setText(QString::number(condition.value));
        break;
    // Nothing to show, so the dialog keeps its present choice.
    case StopCondition::Kind::kNone:
        break;
    }
}

void RunUntilDialog::accept()
{
    if (Condition().kind == StopCondition::Kind::kNone) {
        // Two messages are enough: the choice without a field always yields a condition and never
        // gets here.
        QMessageBox::warning(this, QString::fromUtf8(kAppTitle),
                             m_untilCycle->isChecked() ? tr("Please enter a cycle between 0 and 2147483647.")
                                                       : tr("Please enter an integer between 1 and 32767."));
        return;
    }
    QDialog::accept();
}
