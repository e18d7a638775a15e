#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include <QDialog>

#include "base/dialog_exchange.h"

class QCheckBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

// A modal dialog over the exchange data of one of the program's dialogs: its
// edits and check boxes mirror the data's fields, its buttons run the data's
// actions, and OK reads the fields back, refusing with the validation message
// while a field fails.
class FieldDialog : public QDialog {
    Q_OBJECT

public:
    // The control bound to a field (or a button) by its id; null if none.
    QWidget* Control(int id) const;
    QPushButton* OkButton() const { return m_ok; }
    QPushButton* CancelButton() const { return m_cancel; }

    void accept() override;

protected:
    FieldDialog(DialogData& data, const QString& caption, QWidget* parent);

    QLineEdit* AddEdit(int id, int widthInDialogUnits);
    QCheckBox* AddCheck(int id, const QString& text);
    QPushButton* AddButton(int id, const QString& text, std::function<void()> action);
    QLabel* AddLabel(const QString& text, QWidget* buddy = nullptr);
    // OK (the default button) and Cancel.
    void AddOkCancel();
    // A column of buttons that starts with OK and Cancel, for the right of
    // the fields.
    QVBoxLayout* ButtonColumn();
    // The dialog's layout: the fields, the column of buttons at their right,
    // and a size that does not change.
    void LayOutBeside(QLayout* fields, QLayout* buttons);

    // Call at the end of the constructor: the tab order, the field texts and
    // the first focus.
    void Finish(std::initializer_list<QWidget*> tabOrder);

    // Fields to controls and back.
    void LoadFields();
    void StoreFields();

private:
    void RunAction(const std::function<void()>& action);
    void Refuse(const ExchangeFailure& failure);

    DialogData& m_data;
    std::vector<std::pair<int, QWidget*>> m_controls;
    QPushButton* m_ok = nullptr;
    QPushButton* m_cancel = nullptr;
};
