#pragma once
#include <QDialog>

#include "world/stop_condition.h"

class QLineEdit;
class QRadioButton;

// "Run Until": run the world until a cycle, until its members are gone
// (none alive), or until fewer than a number are alive.
class RunUntilDialog : public QDialog {
    Q_OBJECT
public:
    // now: the world's cycle, so that the cycle offered lies ahead of it.
    RunUntilDialog(std::int32_t now, int living, QWidget* parent = nullptr);

    // The condition chosen; Kind::kNone while the fields do not hold one.
    StopCondition Condition() const;
    // Sets the dialog to a condition (for the tests).
    void SetCondition(const StopCondition& condition);

    void accept() override;

private:
    QRadioButton* m_untilCycle = nullptr;
    QRadioButton* m_untilGone = nullptr;
    QRadioButton* m_untilBelow = nullptr;
    QLineEdit* m_cycle = nullptr;
    QLineEdit* m_below = nullptr;
};
