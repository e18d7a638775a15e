// Start-up: the Welcome dialog before the main window, or the file named on
// the command line; failures end the program without a window.
#include <limits>

#include <QPushButton>
#include <QStatusBar>

#include "gui_fixture.h"
#include "io/document_files.h"
#include "quorvel_app.h"

namespace {

// Presses the button of a dialog whose text (without its mnemonic) is given.
std::function<void(QWidget*)> PressButton(const QString& text, QString* caption = nullptr)
{
    // The returned function keeps its own copy of the text but only the address of the caption, so
    // the caller's string must still exist when the dialog is answered.
    return [text, caption](QWidget* dialog) {
        if (caption != nullptr) {
            *caption = dialog->windowTitle();
        }
        for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
            // text() returns a copy, so removing the mnemonic marks leaves the button's label
            // alone: "&OK" compares equal to "OK".
            if (button->text().remove('&') == text) {
                button->click();
                return;
            }
        }
        QFAIL(qPrintable("no button " + text));
    };
}

} // namespace

// Start-up is driven through InitInstance, with each test building its own application object and
// arranging the answers to its dialogs beforehand. The real dialogs are answered by a ModalAnswer;
// the tests that pass a CountingHost let it answer for the Welcome dialog and count the calls. The
// tests share only the temporary directory, where each uses a file name of its own.
class TestStartup : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        UseTestSettings();
        QVERIFY(m_dir.isValid());
    }

    void welcomeComesBeforeTheMainWindow()
    {
        CQuorvelApp app;
        QString caption;
        // Starts true so that the check below fails if the dialog's answer never runs.
        bool windowBeforeOk = true;
        // Set up before InitInstance, which does not return until the Welcome dialog has been
        // answered.
        ModalAnswer ok([&](QWidget* dialog) {
            // Sampled before the button is pressed, while InitInstance is still waiting in the
            // dialog.
            windowBeforeOk = app.MainFrame() != nullptr;
            PressButton(QStringLiteral("OK"), &caption)(dialog);
        });
        QVERIFY(app.InitInstance(QString()));
        QVERIFY(ok.answered);
        QCOMPARE(caption, QStringLiteral("Welcome to Quorvel"));
        QVERIFY(!windowBeforeOk);
        QVERIFY(app.MainFrame() != nullptr);
        QVERIFY(app.MainFrame()->isVisible());
        QCOMPARE(app.Document().m_count, std::int16_t(25));
        QCOMPARE(app.Document().m_paused, std::int16_t(1)); // the first world starts paused
        QVERIFY(app.Idle().IsRunning());
        // Gives the event loop time to run idle steps; the cycle must still be 0 because the world
        // is paused.
        QTest::qWait(50);
        QCOMPARE(app.Document().m_cycle, 0);
    }

    void cancellingTheWelcomeDialogEndsTheProgram()
    {
        CQuorvelApp app;
        ModalAnswer cancel(PressButton(QStringLiteral("Cancel")));
        QVERIFY(!app.InitInstance(QString()));
        QVERIFY(cancel.answered);
        QVERIFY(app.MainFrame() == nullptr);
    }

    void sameSettingsGiveTheSameWorld()
    {
        double x[2] = {0.0, 0.0};
        for (double& first : x) {
            // Declared inside the loop, so the first application is destroyed before the second
            // one starts.
            CQuorvelApp app; // a new world: its generator at state 1
            ModalAnswer ok(PressButton(QStringLiteral("OK")));
            QVERIFY(app.InitInstance(QString()));
            first = app.Document().m_animats[0]->m_x;
        }
        QCOMPARE(x[0], x[1]);
    }

    void fileOnTheCommandLineOpensWithoutTheWelcomeDialog()
    {
        const QString path = m_dir.filePath("start.sim");
        {
            // The block ends this document's life before the application opens the file.
            CQuorvelDoc doc;
            doc.NewWorld(7);
            // Neither 7 members nor cycle 1234 is what a new world starts with (25 and 0), so
            // finding them later proves that the file was loaded.
            doc.m_cycle = 1234;
            std::string error;
            QVERIFY(OnSaveDocument(doc, path.toStdString(), error));
        }
        CountingHost host; // would count a Welcome dialog
        CQuorvelApp app(&host);
        QVERIFY(app.InitInstance(path));
        QCOMPARE(host.welcome, 0);
        QCOMPARE(app.Document().m_count, std::int16_t(7));
        QCOMPARE(app.Document().m_cycle, 1234);
        // windowTitle() returns Qt's modified marker "[*]" unexpanded, so it is part of the
        // expected text.
        QCOMPARE(app.MainFrame()->windowTitle(), QStringLiteral("start.sim[*] - Quorvel"));
        QCOMPARE(app.MainFrame()->RecentFiles().At(0), path);
    }

    void fileWithNansOnTheCommandLineSaysSoInTheStatusBar()
    {
        const QString path = m_dir.filePath("nan-start.sim");
        {
            CQuorvelDoc doc;
            doc.NewWorld(5);
            // One NaN in one field of one of the five members, hence the count of 1 and the single
            // kind, "1 generation", in the message.
            doc.m_animats[2]->m_generation = std::numeric_limits<double>::quiet_NaN();
            std::string error;
            QVERIFY(OnSaveDocument(doc, path.toStdString(), error));
        }
        CountingHost host;
        CQuorvelApp app(&host);
        QVERIFY(app.InitInstance(path));
        QCOMPARE(app.MainFrame()->statusBar()->currentMessage(),
                 QStringLiteral("1 value of this world is not finite: 1 generation"));
    }

    // A bad file named at start is named in the message, and the Welcome
    // dialog is offered instead: Cancel ends the program, OK builds a world.
    void badFileOnTheCommandLineIsNamedAndTheWelcomeDialogOffered_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::newRow("Welcome cancelled") << false;
        QTest::newRow("Welcome accepted") << true;
    }

    void badFileOnTheCommandLineIsNamedAndTheWelcomeDialogOffered()
    {
        QFETCH(bool, accept);
        const QString path = m_dir.filePath("bad.sim");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("xx", 2);
        // Closing flushes the two bytes to disk before InitInstance reads the file.
        file.close();
        CountingHost host;
        // The host's reply to the Welcome dialog, which also decides what InitInstance returns and
        // whether a main window exists.
        host.answer = accept;
        CQuorvelApp app(&host);
        QString message;
        // The error message is a real message box, so it needs a ModalAnswer even though the host
        // answers the Welcome dialog.
        ModalAnswer ok(PressInMessageBox(QMessageBox::Ok, &message));
        QCOMPARE(app.InitInstance(path), accept);
        QVERIFY2(message.contains(QDir::toNativeSeparators(path)), qPrintable(message));
        QVERIFY2(message.contains(QStringLiteral("Unexpected file format.")), qPrintable(message));
        QCOMPARE(host.welcome, 1);
        QCOMPARE(app.MainFrame() != nullptr, accept);
        if (accept) {
            QCOMPARE(app.Document().m_count, std::int16_t{25});
            // The new world must not take over the path of the file that failed to open.
            QVERIFY(app.Document().GetPathName().empty());
            app.Document().SetModifiedFlag(false);
        }
    }

    // A file that cannot be read at all is named with the system's message.
    void missingFileOnTheCommandLineIsNamed()
    {
        const QString path = m_dir.filePath("missing.sim");
        CountingHost host;
        CQuorvelApp app(&host);
        QString message;
        ModalAnswer ok(PressInMessageBox(QMessageBox::Ok, &message));
        // The host's answer is left at its default here, which declines the Welcome dialog, so
        // start-up ends with false.
        QVERIFY(!app.InitInstance(path));
        // Only the start is compared, since the system's own wording follows it.
        QVERIFY2(message.startsWith(QStringLiteral("Cannot open %1.").arg(QDir::toNativeSeparators(path))),
                 qPrintable(message));
        QCOMPARE(host.welcome, 1);
    }
};

QTEST_MAIN(TestStartup)
#include "test_startup.moc"
