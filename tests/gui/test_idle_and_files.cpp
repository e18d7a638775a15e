// The idle-time driver, files through the main window, and printing.
#include <cmath>
#include <limits>

#include <QDialog>
#include <QPrinter>
#include <QRegularExpression>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include "animat/animat.h"
#include "command_ids.h"
#include "gui_fixture.h"
#include "idle_driver.h"
#include "io/document_files.h"

// Each test builds its own ShownWorld, moves the world on through an IdleDriver or sends file and
// print commands to the main window, then reads the document's fields to see what happened.
// Questions and messages are modal, so a ModalAnswer is set up before the call that opens one and
// records whether it was answered. The tests share the temporary folder m_dir and the settings
// chosen once in initTestCase. Qt Test runs the slots in the order written, so files and settings
// left by one test are there for the next.
class TestIdleAndFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        // Runs once for the whole class, not before each test, so the recent files and window
        // place stored by one test stay for the later ones.
        UseTestSettings();
        QVERIFY(m_dir.isValid());
    }

    void worldAdvancesOnlyWhileRunning()
    {
        ShownWorld w;
        IdleDriver idle;
        // The driver gets its view before it starts, so its first pass already has a world to work
        // on.
        idle.SetView(&w.View());
        idle.Start();
        // qWait keeps the event loop running, so the driver gets its chances to run a cycle while
        // the world is paused.
        QTest::qWait(100);
        QCOMPARE(w.doc.m_cycle, 0); // the first world starts paused
        QVERIFY(!w.doc.IsModified());
        QVERIFY2(idle.Interval() > 0, "a paused world does not keep a processor busy");

        // copy() takes the pixels themselves, so the later comparison is with the picture as it
        // stood before the world ran.
        const QImage before = w.View().Canvas().copy();
        // The same call toggles both ways: here it starts the paused world, further down it stops
        // it again.
        w.doc.OnSimulationPause();
        // Waits until the count passes 20 instead of expecting an exact number, because the cycles
        // done in a given time depend on the machine.
        QTRY_VERIFY(w.doc.m_cycle > 20);
        QCOMPARE(idle.Interval(), 0); // running: one cycle per pass, back to back
        QVERIFY(w.doc.IsModified());
        QVERIFY2(w.View().Canvas() != before, "the idle steps draw on the canvas");

        w.doc.OnSimulationPause();
        // No events are handled between pausing and this reading, so the count is the one the
        // world stopped at.
        const std::int32_t stopped = w.doc.m_cycle;
        QTest::qWait(100);
        QCOMPARE(w.doc.m_cycle, stopped);
    }

    void worldStandsStillWhileAModalDialogIsOpen()
    {
        ShownWorld w;
        IdleDriver idle;
        idle.SetView(&w.View());
        idle.Start();
        w.doc.OnSimulationPause();
        // The world must be seen running first, or the standstill below would prove nothing.
        QTRY_VERIFY(w.doc.m_cycle > 0);

        QDialog dialog(w.frame.get());
        // The modality is set before show(), since Qt ignores a change on a visible window. show()
        // returns at once, unlike exec(), so the test can go on watching the count.
        dialog.setWindowModality(Qt::ApplicationModal);
        dialog.show();
        // Gives the dialog time to open and any pass already due time to finish before the count
        // is taken.
        QTest::qWait(20);
        const std::int32_t atOpen = w.doc.m_cycle;
        QTest::qWait(150);
        QCOMPARE(w.doc.m_cycle, atOpen);
        dialog.close();
        QTRY_VERIFY(w.doc.m_cycle > atOpen + 10);
    }

    void saveAndReopen()
    {
        ShownWorld w;
        IdleDriver idle;
        idle.SetView(&w.View());
        w.doc.m_paused = 0;
        // The driver is not started here: calling OnIdle by hand gives one cycle per call, so 30
        // calls bring m_cycle to exactly 30.
        for (int i = 0; i < 30; ++i) {
            idle.OnIdle();
        }
        // 5 is not among the speeds the plus and minus keys step through, so a load that rounded
        // to one of those would show.
        w.doc.m_redrawEvery = 5;
        const QString path = Path("world.sim");
        QVERIFY(w.frame->DoSave(path));
        QVERIFY(!w.doc.IsModified());
        QCOMPARE(QString::fromStdString(w.doc.GetPathName()), path);
        // [*] is Qt's place for the modified mark, and windowTitle() returns it unreplaced.
        QCOMPARE(w.frame->windowTitle(), QStringLiteral("world.sim[*] - Quorvel"));
        const double x0 = w.doc.m_animats[0]->m_x;
        const double e7 = w.doc.m_animats[7]->m_energy;

        // The world runs on, then the saved one is opened again: the question
        // whether to save the changes is answered No.
        for (int i = 0; i < 10; ++i) {
            // Ten more cycles take the count to 40 and mark the world modified, so the 30 found
            // after reopening must come from the file.
            idle.OnIdle();
        }
        QVERIFY(w.doc.IsModified());
        QString question;
        // OpenDocumentFile does not return until the question is closed, so the answer has to be
        // waiting beforehand.
        ModalAnswer no(PressInMessageBox(QMessageBox::No, &question));
        QVERIFY(w.frame->OpenDocumentFile(path));
        QVERIFY(no.answered);
        QCOMPARE(question, QStringLiteral("Save changes to world.sim?"));
        QCOMPARE(w.doc.m_cycle, 30);
        // QCOMPARE wants the same type on both sides, hence the cast of the literal to the field's
        // type.
        QCOMPARE(w.doc.m_count, std::int16_t(25));
        QCOMPARE(w.doc.m_redrawEvery, std::int16_t(5));
        QCOMPARE(w.doc.m_animats[0]->m_x, x0);
        QCOMPARE(w.doc.m_animats[7]->m_energy, e7);
        QVERIFY(!w.doc.IsModified());
        // Slowest is grayed at the starting speed; the 5 from the file makes it available.
        QCOMPARE(w.frame->Action(ID_SPEED_SLOWEST)->isEnabled(), true);

        // The recent-file list holds it, in the initialisation file too.
        QCOMPARE(w.frame->RecentFiles().Count(), 1);
        QCOMPARE(w.frame->RecentFiles().At(0), path);
        QSettings ini(SettingsFilePath(), QSettings::IniFormat);
        // The stored keys count from one, the list in memory from zero: File1 is At(0).
        QCOMPARE(ini.value("Recent File List/File1").toString(), path);
        // The placeholder item of the File menu goes once the list has a real entry.
        QVERIFY(!w.frame->Action(ID_FILE_MRU_FILE1)->isVisible());
    }

    void cancelKeepsTheModifiedWorld()
    {
        ShownWorld w;
        // Setting the flag by hand is enough to bring up the question; no cycle has to run.
        w.doc.SetModifiedFlag(true);
        ModalAnswer cancel(PressInMessageBox(QMessageBox::Cancel, nullptr));
        QVERIFY(!w.frame->OpenDocumentFile(Path("world.sim")));
        QVERIFY(cancel.answered);
        // world.sim, as saveAndReopen left it, holds cycle 30, so a count of 0 shows it was not
        // loaded.
        QCOMPARE(w.doc.m_cycle, 0);
        QVERIFY(w.doc.IsModified());
    }

    void malformedFileGivesTheMessageThenANewWorld()
    {
        const QString path = Path("short.sim");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The length is given, so exactly these three bytes are written, too few for a world.
        file.write("\x01\x02\x03", 3);
        // Closing flushes the bytes to the disk before the window reads the file.
        file.close();

        ShownWorld w;
        CountingHost& host = w.host; // the Welcome dialog of the new world is cancelled
        QString message;
        QString caption;
        ModalAnswer ok(PressInMessageBox(QMessageBox::Ok, &message, &caption));
        QVERIFY(!w.frame->OpenDocumentFile(path));
        QCOMPARE(message, QStringLiteral("Unexpected file format."));
        QCOMPARE(caption, QStringLiteral("QUORVEL Windows Application"));
        // After the message the window goes on to a new world, which asks for the Welcome dialog
        // once. Cancelling it leaves no members, not the 25 from before.
        QCOMPARE(host.welcome, 1);
        QCOMPARE(w.doc.m_count, std::int16_t(0));
        QCOMPARE(w.frame->windowTitle(), QStringLiteral("Quorvel[*]"));
    }

    void aLargeWorldIsRefusedWithItsSize()
    {
        // A whole world of more members than the desktop shows, as
        // quorvel-sim --large saves it: refused with a message that says how
        // many, then a new world.
        const QString path = Path("large.sim");
        {
            CQuorvelDoc large;
            // The permission comes before NewWorld, which needs it to make 1200 members; the next
            // check makes sure it did.
            large.AllowLargeWorlds(true);
            large.NewWorld(1200);
            QCOMPARE(large.m_count, std::int16_t(1200));
            std::string error;
            QVERIFY(OnSaveDocument(large, path.toStdString(), error));
        }
        ShownWorld w;
        CountingHost& host = w.host;
        QString message;
        ModalAnswer ok(PressInMessageBox(QMessageBox::Ok, &message));
        QVERIFY(!w.frame->OpenDocumentFile(path));
        QVERIFY2(message.contains(QStringLiteral("1200 members")), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("quorvel-sim --large")), qPrintable(message));
        QCOMPARE(host.welcome, 1);
        QCOMPARE(w.doc.m_count, std::int16_t(0));
    }

    void missingFileLeavesTheWorldAlone()
    {
        ShownWorld w;
        CountingHost& host = w.host;
        QString message;
        ModalAnswer ok(PressInMessageBox(QMessageBox::Ok, &message));
        QVERIFY(!w.frame->OpenDocumentFile(Path("no such world.sim")));
        QVERIFY(message.contains(QStringLiteral("no such world.sim")));
        // Unlike a malformed file, a file that cannot be found does not lead on to a new world: no
        // Welcome dialog, and the 25 members remain.
        QCOMPARE(host.welcome, 0);
        QCOMPARE(w.doc.m_count, std::int16_t(25));
        QVERIFY(!w.doc.IsModified());
    }

    void openingAWorldWithNansSaysSoInTheStatusBar()
    {
        const QString path = Path("nan.sim");
        {
            ShownWorld w;
            QVERIFY(w.frame->DoSave(path));
            // First the plain case: a world of finite values opens with the usual text, so the
            // later message is due to the values set below.
            QVERIFY(w.frame->OpenDocumentFile(path));
            QCOMPARE(w.frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
            w.doc.m_animats[3]->m_x = std::numeric_limits<double>::quiet_NaN();
            // Member 4 gets two bad values and member 3 one. The message counts values, not
            // members: positions of 3 and 4 plus the energy of 4 make three.
            w.doc.m_animats[4]->m_x = std::numeric_limits<double>::infinity();
            w.doc.m_animats[4]->m_energy = std::numeric_limits<double>::quiet_NaN();
            QVERIFY(w.frame->DoSave(path));
        }
        ShownWorld w;
        QVERIFY(w.frame->OpenDocumentFile(path));
        QCOMPARE(w.doc.m_count, std::int16_t(25));
        // NaN is unequal even to itself, so it is looked for with isnan.
        QVERIFY(std::isnan(w.doc.m_animats[3]->m_x));
        QCOMPARE(w.frame->statusBar()->currentMessage(),
                 QStringLiteral("3 values of this world are not finite: 2 positions, 1 energy"));
    }

    void failedSaveIsShownAndKeepsTheWorld()
    {
        ShownWorld w;
        w.doc.SetModifiedFlag(true);
        QString message;
        ModalAnswer ok(PressInMessageBox(QMessageBox::Ok, &message));
        // Nothing creates this folder, so the file cannot be opened for writing.
        QVERIFY(!w.frame->DoSave(Path("missing folder/world.sim")));
        QVERIFY(ok.answered);
        QVERIFY(message.startsWith(QStringLiteral("Cannot save")));
        // The flag must outlive the failure, or closing the window would drop the changes without
        // asking.
        QVERIFY(w.doc.IsModified());
        QCOMPARE(w.doc.m_count, std::int16_t(25));
    }

    void printingToPdfGivesOnePage()
    {
        ShownWorld w;
        const QString pdf = Path("page.pdf");
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        // Puts a marker colour in every entry, so any other value found after printing was written
        // by the printing.
        for (int i = 0; i < w.doc.m_count; ++i) {
            w.View().Picture().Drawn(i).m_isDrawn = 0;
            w.View().Picture().Drawn(i).m_drawnColour = 0xffffffffu;
        }
        QVERIFY(w.frame->PrintTo(printer));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        QVERIFY(bytes.startsWith("%PDF"));
        // "/Type /Page" also begins "/Type /Pages", the node of the page tree. Counting it only
        // with a character that ends the name leaves that node out.
        const qsizetype pages = bytes.count("/Type /Page\n") + bytes.count("/Type /Page\r") + bytes.count("/Type /Page/")
            + bytes.count("/Type /Page ") + bytes.count("/Type /Page>");
        QCOMPARE(pages, 1);
        // The page is drawn with the view's mapping, and updates the drawn state.
        QCOMPARE(int(w.doc.m_glidonParams.centreX), w.View().width() >> 1);
        bool anyDrawn = false;
        // One entry that lost its marker is enough to show that printing wrote to the drawn state.
        for (int i = 0; i < w.doc.m_count; ++i) {
            anyDrawn = anyDrawn || w.View().Picture().Drawn(i).m_drawnColour != 0xffffffffu;
        }
        QVERIFY(anyDrawn);
    }

    void windowRemembersItsPlace()
    {
        {
            ShownWorld w;
            w.frame->resize(640, 480);
            w.doc.SetModifiedFlag(false); // closes without the question
            QVERIFY(w.frame->close());
        }
        ShownWorld again;
        QSettings ini(SettingsFilePath(), QSettings::IniFormat);
        QVERIFY(!ini.value("Window/Geometry").toByteArray().isEmpty());
        CQuorvelDoc doc;
        NullDialogHost host;
        // This window is never shown or resized here, so the size it has comes from the
        // constructor reading the settings.
        CMainFrame frame(doc, host);
        QCOMPARE(frame.size(), QSize(640, 480));
    }

    void closingAModifiedWorldAsksFirst()
    {
        ShownWorld w;
        w.doc.SetModifiedFlag(true);
        ModalAnswer cancel(PressInMessageBox(QMessageBox::Cancel, nullptr));
        // close() returns false when the window refuses the close event, as it does after Cancel.
        QVERIFY(!w.frame->close());
        QVERIFY(cancel.answered);
        QVERIFY(w.frame->isVisible());
        QCOMPARE(w.doc.m_count, std::int16_t(25));
    }

    void previewPagesIsKept()
    {
        ShownWorld w;
        // Dismisses whatever modal window appears, so the preview call can return.
        ModalAnswer close([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        w.frame->OnFilePrintPreview();
        QVERIFY(close.answered);
        QSettings ini(SettingsFilePath(), QSettings::IniFormat);
        QCOMPARE(ini.value("Settings/PreviewPages").toInt(), 1);
    }
};

// Supplies main() with a QApplication. The class sits in a .cpp file, so the moc output is
// included below for Q_OBJECT to link.
QTEST_MAIN(TestIdleAndFiles)
#include "test_idle_and_files.moc"
