#pragma once
#include <QDialog>

// "About QUORVEL": the program's icon, its version line and OK.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
};
