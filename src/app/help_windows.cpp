/*
 * Shows the program's help in small browser windows. The user guide is an HTML file found relative
 * to the program's folder, and the shortcuts page is HTML built from the command table at the
 * moment it is asked for. Both go through BrowserWindow, which makes the window with an empty
 * browser in it; the caller then finds that browser, fills it and shows the window.
 */
#include "help_windows.h"

#include <algorithm>

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

#include "command_ids.h"
#include "command_table.h"
#include "dialogs/message_box.h"

// The canonical path has the ".." and any symbolic links resolved. An empty result is the sign for
// a missing guide that ShowUserGuide tests.
QString UserGuidePath()
{
    const QString path = QDir(QCoreApplication::applicationDirPath())
                             .absoluteFilePath(QStringLiteral("../share/doc/quorvel/html/guide.html"));
    return QFileInfo::exists(path) ? QFileInfo(path).canonicalFilePath() : QString();
}

namespace {

// The window deletes itself when closed, so a caller must not keep the pointer beyond that. The
// Close button has the reject role, which is why rejected is the signal connected.
QWidget* BrowserWindow(QWidget* parent, const QString& title, const QString& objectName)
{
    auto* window = new QDialog(parent);
    window->setObjectName(objectName);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(title);
    auto* layout = new QVBoxLayout(window);
    auto* browser = new QTextBrowser(window);
    browser->setOpenExternalLinks(true);
    layout->addWidget(browser);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Close, window);
    QObject::connect(buttons, &QDialogButtonBox::rejected, window, &QDialog::close);
    layout->addWidget(buttons);
    window->resize(720, 560);
    return window;
}

} // namespace

QWidget* ShowUserGuide(QWidget* parent)
{
    const QString path = UserGuidePath();
    if (path.isEmpty()) {
        // UserGuidePath returned nothing to show, so the path looked for is put together again
        // here for the message.
        RunProgramMessage(parent, QMessageBox::Warning,
                          QCoreApplication::translate("Help", "The user guide is not installed: it was looked for "
                                                              "as %1.")
                              .arg(QDir::toNativeSeparators(QDir(QCoreApplication::applicationDirPath())
                                                                .absoluteFilePath(QStringLiteral(
                                                                    "../share/doc/quorvel/html/guide.html")))),
                          QMessageBox::Ok);
        return nullptr;
    }
    QWidget* window =
        BrowserWindow(parent, QCoreApplication::translate("Help", "Quorvel User Guide"), QStringLiteral("userGuide"));
    window->findChild<QTextBrowser*>()->setSource(QUrl::fromLocalFile(path));
    window->show();
    return window;
}

QString ShortcutsTable(const CommandTable& commands)
{
    struct Row {
        QString keys;
        QString command;
    };
    std::vector<Row> rows;
    // Commands without a key are left out; one with several keys gets a single row with the keys
    // joined by commas.
    for (QAction* action : commands.All()) {
        if (action->shortcuts().isEmpty()) {
            continue;
        }
        QStringList keys;
        for (const QKeySequence& key : action->shortcuts()) {
            keys << key.toString(QKeySequence::NativeText);
        }
        // Different key sequences can have the same native text, which would otherwise be listed
        // twice.
        keys.removeDuplicates();
        // Reduces a menu text to its plain name: what follows a tab, the ampersands and a final
        // ellipsis go, so "&Open...\tCtrl+O" becomes "Open".
        QString name = action->text().section(QLatin1Char('\t'), 0, 0);
        name.remove(QLatin1Char('&'));
        if (name.endsWith(QStringLiteral("..."))) {
            name.chop(3);
        }
        rows.push_back({keys.join(QStringLiteral(", ")), name});
    }
    std::sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) { return a.command < b.command; });
    QString html = QStringLiteral("<table cellpadding=3><tr><th align=left>%1</th><th align=left>%2</th></tr>")
                       .arg(QCoreApplication::translate("Help", "Command"), QCoreApplication::translate("Help", "Keys"));
    for (const Row& row : rows) {
        // Names and keys may hold characters such as < that HTML would read as markup, hence the
        // escaping. Both go in through one arg call, so a "%2" inside the name would not be taken
        // for a placeholder.
        html += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>").arg(row.command.toHtmlEscaped(), row.keys.toHtmlEscaped());
    }
    html += QStringLiteral("</table><p>%1</p>")
                .arg(QCoreApplication::translate(
                    "Help", "The mouse: with Human on, the glidon turns towards the pointer, the left button thrusts "
                            "forward and the right one backward. A double-click edits the nearest glidon; a click "
                            "on the paused world selects an animat. The wheel zooms; zoomed in, the middle button "
                            "drags the view."));
    return html;
}

void ShowShortcuts(const CommandTable& commands, QWidget* parent)
{
    QWidget* window = BrowserWindow(parent, QCoreApplication::translate("Help", "Keyboard Shortcuts"),
                                    QStringLiteral("keyboardShortcuts"));
    window->findChild<QTextBrowser*>()->setHtml(ShortcutsTable(commands));
    window->resize(520, 600);
    window->show();
}
