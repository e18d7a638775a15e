/*
 * Keeps a list of controls by id and uses it to copy values between the widgets and the form of
 * the dialog's data. A derived constructor adds its controls, lays them out and calls Finish,
 * which loads the fields. From then on each button action is enclosed by a store and a load, and
 * OK stores the fields before the data validates them. A failure keeps the dialog open and sends
 * the user to the control at fault.
 */
#include "dialogs/field_dialog.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "dialogs/dialog_message.h"

FieldDialog::FieldDialog(DialogData& data, const QString& caption, QWidget* parent)
    : QDialog(parent), m_data(data)
{
    setWindowTitle(caption);
    setModal(true);
}

// Returns the first match, so an id must be used once per dialog; 1 and 2 belong to OK and Cancel.
QWidget* FieldDialog::Control(int id) const
{
    for (const auto& [controlId, widget] : m_controls) {
        if (controlId == id) {
            return widget;
        }
    }
    return nullptr;
}

QLineEdit* FieldDialog::AddEdit(int id, int widthInDialogUnits)
{
    auto* edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("control%1").arg(id));
    // A horizontal dialog unit is a quarter of the font's average character.
    int width = (fontMetrics().averageCharWidth() * widthInDialogUnits + 3) / 4;
    // The width is rounded up: with an average character of 7 pixels, 30 units give (210 + 3) / 4
    // = 53 pixels, not 52. The frame is added on both sides so that it takes nothing from the
    // text.
    edit->setMinimumWidth(width + 2 * edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, edit));
    m_controls.emplace_back(id, edit);
    return edit;
}

QCheckBox* FieldDialog::AddCheck(int id, const QString& text)
{
    auto* check = new QCheckBox(text, this);
    check->setObjectName(QStringLiteral("control%1").arg(id));
    m_controls.emplace_back(id, check);
    return check;
}

QPushButton* FieldDialog::AddButton(int id, const QString& text, std::function<void()> action)
{
    auto* button = new QPushButton(text, this);
    button->setObjectName(QStringLiteral("control%1").arg(id));
    // The action is moved into the connection and lives as long as the button, so whatever it
    // captures by reference must last as long.
    connect(button, &QPushButton::clicked, this, [this, action = std::move(action)] { RunAction(action); });
    m_controls.emplace_back(id, button);
    return button;
}

QLabel* FieldDialog::AddLabel(const QString& text, QWidget* buddy)
{
    auto* label = new QLabel(text, this);
    if (buddy) {
        label->setBuddy(buddy);
    }
    return label;
}

void FieldDialog::AddOkCancel()
{
    m_ok = new QPushButton(tr("OK"), this);
    m_ok->setObjectName(QStringLiteral("control1"));
    m_ok->setDefault(true);
    connect(m_ok, &QPushButton::clicked, this, &FieldDialog::accept);
    m_controls.emplace_back(1, m_ok);

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("control2"));
    // Cancel closes without storing the fields or asking the data to accept them.
    connect(m_cancel, &QPushButton::clicked, this, &FieldDialog::reject);
    m_controls.emplace_back(2, m_cancel);
}

// Needs AddOkCancel first, since both pointers are null until then.
QVBoxLayout* FieldDialog::ButtonColumn()
{
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    return buttons;
}

void FieldDialog::LayOutBeside(QLayout* fields, QLayout* buttons)
{
    // Giving the layout this parent installs it as the dialog's own, so it can be done once per
    // dialog.
    auto* top = new QHBoxLayout(this);
    top->addLayout(fields);
    top->addLayout(buttons);
    top->setSizeConstraint(QLayout::SetFixedSize);
}

void FieldDialog::Finish(std::initializer_list<QWidget*> tabOrder)
{
    QWidget* previous = nullptr;
    for (QWidget* widget : tabOrder) {
        if (previous) {
            setTabOrder(previous, widget);
        }
        previous = widget;
    }
    // Loading comes before the search for a focus, because it is what enables or disables the
    // controls.
    LoadFields();
    // The first control of the tab order that can take the focus gets it.
    for (QWidget* widget : tabOrder) {
        if (widget->isEnabled()) {
            widget->setFocus(Qt::TabFocusReason);
            break;
        }
    }
}

void FieldDialog::LoadFields()
{
    for (const DialogField& field : m_data.form.Fields()) {
        QWidget* widget = Control(field.id);
        // A field without a control is skipped, so a form may hold more than the dialog shows.
        if (!widget) {
            continue;
        }
        widget->setEnabled(field.enabled);
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            edit->setText(QString::fromStdString(field.text));
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            check->setChecked(field.checked);
        }
    }
}

void FieldDialog::StoreFields()
{
    for (DialogField& field : m_data.form.Fields()) {
        QWidget* widget = Control(field.id);
        // The cast of a null widget gives null, so a field without a control keeps its value.
        if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
            field.text = edit->text().toStdString();
        } else if (auto* check = qobject_cast<QCheckBox*>(widget)) {
            field.checked = check->isChecked();
        }
    }
}

void FieldDialog::RunAction(const std::function<void()>& action)
{
    // Without this store the action would work on old values, and the load after it would
    // overwrite what the user has typed.
    StoreFields();
    action();
    LoadFields();
}

void FieldDialog::accept()
{
    StoreFields();
    if (std::optional<ExchangeFailure> failure = m_data.Accept()) {
        Refuse(*failure);
        return;
    }
    QDialog::accept();
}

void FieldDialog::Refuse(const ExchangeFailure& failure)
{
    // The message is shown first and the focus set once it returns, so the user comes back to the
    // failing field with its text selected, ready to be replaced.
    ShowDialogMessage(this, QString::fromStdString(failure.message));
    QWidget* widget = Control(failure.id);
    if (!widget) {
        return;
    }
    widget->setFocus(Qt::OtherFocusReason);
    if (auto* edit = qobject_cast<QLineEdit*>(widget)) {
        edit->selectAll();
    }
}
