/*
 * Routes a dialog's validation text to an installed handler or, without one, to a warning box that
 * blocks until answered.
 */
#include "dialogs/dialog_message.h"

#include <QMessageBox>

#include "dialogs/message_box.h"

namespace {

DialogMessageHandler& Handler()
{
    // Built on first use, so a handler can be installed even during static initialisation.
    static DialogMessageHandler handler;
    return handler;
}

} // namespace

void SetDialogMessageHandler(DialogMessageHandler handler)
{
    Handler() = std::move(handler);
}

void ShowDialogMessage(QWidget* parent, const QString& text)
{
    if (Handler()) {
        Handler()(parent, text);
        return;
    }
    QMessageBox box(QMessageBox::Warning, QString::fromLatin1(kMessageCaption), text, QMessageBox::Ok, parent);
    FitCaption(box);
    box.exec();
}
