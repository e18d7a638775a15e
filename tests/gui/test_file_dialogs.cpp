// The file dialogs: Save As proposes "Untitled.sim" in the documents folder
// for a world without a file, and every dialog then opens in the last folder
// used.
#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "gui_fixture.h"

namespace {

struct SeenDialog {
    QString folder;
    QString file;
};

// Notes where the next file dialog opens and which file it proposes, then
// accepts it with the file given (or cancels it when that is empty).
std::function<void(QWidget*)> AnswerFileDialog(SeenDialog& seen, QString answer)
{
    return [&seen, answer](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        QVERIFY2(dialog != nullptr, "a file dialog was expected");
        seen.folder = dialog->directory().absolutePath();
        seen.file = dialog->selectedFiles().value(0);
        if (answer.isEmpty()) {
            dialog->reject();
            return;
        }
        // The dialog leaves its file name as it is while the name's field
        // has the focus, and whether the shown dialog has it yet depends on
        // when the window system got round to it: the answer takes the
        // focus away first, as clicking elsewhere would.
        if (QWidget* focused = dialog->focusWidget()) {
            focused->clearFocus();
        }
        dialog->selectFile(answer);
        static_cast<QDialog*>(dialog)->accept(); // QFileDialog::accept checks the name, as OK does
    };
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir(documents).exists() ? QDir(documents).absolutePath() : QDir::homePath();
}

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT

private slots:
    void init() { UseTestSettings(); }

    void saveAsProposesUntitledThenTheLastFolderIsKept()
    {
        QTemporaryDir first;
        QTemporaryDir second;
        ShownWorld w;
        QVERIFY(w.doc.GetPathName().empty());

        SeenDialog saveAs;
        {
            ModalAnswer answer(AnswerFileDialog(saveAs, first.filePath(QStringLiteral("one.sim"))));
            QVERIFY(w.frame->OnFileSaveAs());
            QVERIFY(answer.answered);
        }
        QCOMPARE(saveAs.folder, DocumentsFolder());
        QCOMPARE(QFileInfo(saveAs.file).fileName(), QStringLiteral("Untitled.sim"));
        QVERIFY(QFileInfo::exists(first.filePath(QStringLiteral("one.sim"))));

        // Open starts where the world was just saved.
        SeenDialog open;
        {
            ModalAnswer answer(AnswerFileDialog(open, QString()));
            w.frame->OnFileOpen();
            QVERIFY(answer.answered);
        }
        QCOMPARE(open.folder, QDir(first.path()).absolutePath());

        // A world saved elsewhere moves the folder for the next dialog; a
        // titled world's Save As proposes its own file.
        QVERIFY(w.frame->DoSave(second.filePath(QStringLiteral("two.sim"))));
        SeenDialog again;
        {
            ModalAnswer answer(AnswerFileDialog(again, QString()));
            QVERIFY(!w.frame->OnFileSaveAs());
            QVERIFY(answer.answered);
        }
        QCOMPARE(again.folder, QDir(second.path()).absolutePath());
        QCOMPARE(QFileInfo(again.file).fileName(), QStringLiteral("two.sim"));

        // A new world has no file: Save As proposes Untitled.sim again, in
        // the last folder used.
        w.doc.NewWorld(3);
        SeenDialog untitled;
        {
            ModalAnswer answer(AnswerFileDialog(untitled, QString()));
            QVERIFY(!w.frame->OnFileSaveAs());
            QVERIFY(answer.answered);
        }
        QCOMPARE(untitled.folder, QDir(second.path()).absolutePath());
        QCOMPARE(QFileInfo(untitled.file).fileName(), QStringLiteral("Untitled.sim"));
    }

    // After a restart the dialogs open where the most recent world lies.
    void theMostRecentFilesFolderAtStart()
    {
        QTemporaryDir dir;
        {
            ShownWorld w;
            QVERIFY(w.frame->DoSave(dir.filePath(QStringLiteral("recent.sim"))));
        }
        ShownWorld w;
        QCOMPARE(w.frame->FileDialogFolder(), QDir(dir.path()).absolutePath());
    }
};

QTEST_MAIN(TestFileDialogs)
#include "test_file_dialogs.moc"
