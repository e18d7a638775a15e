/*
 * Builds a fixed-size dialog in its constructor: the icon at the left, the version line at the
 * right and an OK button below that closes it.
 */
#include "about_dialog.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "toolbar_icons.h"

AboutDialog::AboutDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(tr("About QUORVEL"));
    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(ProgramIcon().pixmap(32, 32));
    icon->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // QUORVEL_VERSION must expand to a string literal, because it is joined to the text before it
    // at compile time.
    auto* version = new QLabel(tr("Quorvel Version " QUORVEL_VERSION), this);
    version->setObjectName(QStringLiteral("version"));
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    QPushButton* ok = buttons->button(QDialogButtonBox::Ok);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);

    auto* top = new QHBoxLayout;
    top->addWidget(icon);
    top->addStretch(1);
    top->addWidget(version);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Asked only once the layout is filled, so a wide version line enlarges the dialog beyond 220
    // by 100.
    setFixedSize(sizeHint().expandedTo(QSize(220, 100)));
}
