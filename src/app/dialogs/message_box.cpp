#include "dialogs/message_box.h"

#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>

#include "command_ids.h"

// Width the caption needs in a title bar: its text in a bold face (as many
// window managers show it), and room for the window's icon and its three
// buttons.
static int CaptionWidth(const QWidget& window, const QString& caption)
{
    QFont font = window.font();
    font.setBold(true);
    const QFontMetrics metrics(font);
    return metrics.horizontalAdvance(caption) + 8 * metrics.height();
}

void FitCaption(QMessageBox& box)
{
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (grid == nullptr) {
        box.setMinimumWidth(CaptionWidth(box, box.windowTitle()));
        return;
    }
    // A message box sizes itself to its contents: a spacer across all of
    // its columns holds it at the width the caption needs.
    const int margins = grid->contentsMargins().left() + grid->contentsMargins().right();
    grid->addItem(new QSpacerItem(CaptionWidth(box, box.windowTitle()) - margins, 0, QSizePolicy::Minimum,
                                  QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

QMessageBox::StandardButton RunProgramMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, QString::fromUtf8(kAppTitle), text, buttons, parent);
    if (defaultButton != QMessageBox::NoButton) {
        box.setDefaultButton(defaultButton);
    }
    FitCaption(box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
