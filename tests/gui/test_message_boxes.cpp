// The program's message boxes show their whole caption: each is wide enough
// for the caption in a title bar beside the window's icon and buttons.
#include <QFile>
#include <QFontMetrics>
#include <QTemporaryDir>

#include "command_ids.h"
#include "dialogs/dialog_message.h"
#include "gui_fixture.h"
#include "quorvel_app.h"

namespace {

struct SeenBox {
    QString caption;
    int width = 0;
    int needed = 0;
};

// Presses button on the next message box and notes its caption and width,
// and the width its caption needs: the caption in bold, as window managers
// often show it, and six lines' height for the title bar's icon and buttons.
std::function<void(QWidget*)> NoteBox(SeenBox& seen, QMessageBox::StandardButton button)
{
    return [&seen, button](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        QVERIFY2(box != nullptr, "a message box was expected");
        seen.caption = box->windowTitle();
        seen.width = box->width();
        QFont bold = box->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        seen.needed = metrics.horizontalAdvance(seen.caption) + 6 * metrics.height();
        box->button(button)->click();
    };
}

} // namespace

class TestMessageBoxes : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        UseTestSettings();
        QVERIFY(m_dir.isValid());
        SetDialogMessageHandler({}); // the real message box
    }

    void everyBoxShowsTheWholeCaption_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("a file message") << QStringLiteral("file");
        QTest::newRow("the question whether to save") << QStringLiteral("save");
        QTest::newRow("a dialog's validation message") << QStringLiteral("validation");
        QTest::newRow("a bad file at start-up") << QStringLiteral("start-up");
    }

    void everyBoxShowsTheWholeCaption()
    {
        QFETCH(QString, kind);
        SeenBox seen;
        if (kind == QLatin1String("file")) {
            ShownWorld w;
            ModalAnswer ok(NoteBox(seen, QMessageBox::Ok));
            w.frame->ShowMessage(QStringLiteral("Unexpected file format."));
            QVERIFY(ok.answered);
        } else if (kind == QLatin1String("save")) {
            ShownWorld w;
            w.doc.SetModifiedFlag(true);
            ModalAnswer cancel(NoteBox(seen, QMessageBox::Cancel));
            QVERIFY(!w.frame->SaveModified());
            QVERIFY(cancel.answered);
        } else if (kind == QLatin1String("validation")) {
            ShownWorld w;
            ModalAnswer ok(NoteBox(seen, QMessageBox::Ok));
            ShowDialogMessage(w.frame.get(), QStringLiteral("Please enter a number."));
            QVERIFY(ok.answered);
        } else {
            const QString path = m_dir.filePath(QStringLiteral("bad.sim"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("xx", 2);
            file.close();
            // The Welcome dialog offered after the message is cancelled.
            CountingHost host;
            CQuorvelApp app(&host);
            ModalAnswer ok(NoteBox(seen, QMessageBox::Ok));
            QVERIFY(!app.InitInstance(path));
            QVERIFY(ok.answered);
        }
        QCOMPARE(seen.caption, QString::fromUtf8(kAppTitle));
        QVERIFY2(seen.width >= seen.needed,
                 qPrintable(QStringLiteral("%1 pixels wide, the caption needs %2").arg(seen.width).arg(seen.needed)));
    }
};

QTEST_MAIN(TestMessageBoxes)
#include "test_message_boxes.moc"
