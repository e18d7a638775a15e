// New and Open on a shown world, as a user meets them: what the view shows
// and what the program asks afterwards.
#include <QFile>
#include <QTemporaryDir>

#include "command_ids.h"
#include "gui_fixture.h"
#include "idle_driver.h"
#include "quorvel_app.h"

namespace {

// Non-white pixels of an image other than the blue origin mark.
int InkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y) & 0xffffff;
            inked += (p != 0xffffff && p != 0x0000ff) ? 1 : 0;
        }
    }
    return inked;
}


} // namespace

class TestWorldLifecycle : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    QString Path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

private slots:
    void initTestCase()
    {
        UseTestSettings();
        QVERIFY(m_dir.isValid());
    }

    // The load empties the world before it fails; the message and the
    // Welcome dialog after it must not sit over the old glidons.
    void aFailedOpenShowsTheEmptyWorldAtOnce()
    {
        ShownWorld w;
        QVERIFY(InkedPixels(w.View().Canvas()) > 0);
        QVERIFY(w.frame->DoSave(Path("whole.sim")));
        QFile whole(Path("whole.sim"));
        QVERIFY(whole.open(QIODevice::ReadOnly));
        QFile cut(Path("cut.sim"));
        QVERIFY(cut.open(QIODevice::WriteOnly));
        cut.write(whole.read(104 + 172 * 3 + 50)); // ends inside the fourth member
        cut.close();

        CountingHost& host = w.host; // the Welcome dialog that follows is cancelled
        int inkedUnderMessage = -1;
        QString message;
        ModalAnswer ok([&](QWidget* modal) {
            inkedUnderMessage = InkedPixels(w.View().Canvas());
            PressInMessageBox(QMessageBox::Ok, &message)(modal);
        });
        QVERIFY(!w.frame->OpenDocumentFile(Path("cut.sim")));
        QVERIFY(ok.answered);
        QCOMPARE(message, QStringLiteral("Unexpected file format."));
        QCOMPARE(w.doc.m_count, std::int16_t(0));
        QCOMPARE(inkedUnderMessage, 0);
        QCOMPARE(host.welcome, 1);
    }

    // New, then Cancel in the Welcome dialog, on a running world: the empty
    // world keeps running but has nothing to save.
    void aCancelledNewOnARunningWorldHasNothingToSave()
    {
        ShownWorld w;
        IdleDriver idle;
        idle.SetView(&w.View());
        idle.Start();
        w.doc.OnSimulationPause();
        QTRY_VERIFY(w.doc.m_cycle > 5);
        QVERIFY(w.doc.IsModified());

        CountingHost& host = w.host;
        ModalAnswer dontSave(PressInMessageBox(QMessageBox::No, nullptr));
        w.frame->OnFileNew();
        QVERIFY(dontSave.answered);
        QCOMPARE(host.welcome, 1);
        QCOMPARE(w.doc.m_count, std::int16_t(0));
        QCOMPARE(w.doc.m_paused, std::int16_t(0));
        const std::int32_t cycle = w.doc.m_cycle;
        QTRY_VERIFY(w.doc.m_cycle > cycle + 5);
        QVERIFY(!w.doc.IsModified());
        QVERIFY(!w.frame->isWindowModified());

        ModalAnswer question([](QWidget* modal) { static_cast<QDialog*>(modal)->reject(); });
        QVERIFY(w.frame->close());
        QTest::qWait(50);
        QVERIFY2(!question.answered, "closing asked to save an empty world");
    }

    // Properties (F10) on an opened world of 1000 members: Cancel keeps the
    // world, OK without edits keeps it too, since the population setting
    // followed the opened world; a new size shows as a modified world.
    void propertiesKeepsAnOpenedWorldUnlessItsSizeIsChanged()
    {
        {
            ShownWorld big;
            big.doc.SetPopulation(1000);
            QCOMPARE(big.doc.m_count, std::int16_t(1000));
            QVERIFY(big.frame->DoSave(Path("thousand.sim")));
        }
        ShownWorld w;
        QCOMPARE(w.frame->PopulationSize(), std::int16_t(25));
        QVERIFY(w.frame->OpenDocumentFile(Path("thousand.sim")));
        QCOMPARE(w.doc.m_count, std::int16_t(1000));
        QCOMPARE(w.frame->PopulationSize(), std::int16_t(1000));
        CAnimat* const first = w.doc.m_animats[0].get();
        CAnimat* const last = w.doc.m_animats[999].get();
        {
            CountingHost& cancel = w.host;
            cancel.welcome = 0;
            w.frame->Action(ID_SIMULATION_PROPERTIES)->trigger();
            QCOMPARE(cancel.welcome, 1);
        }
        QCOMPARE(w.doc.m_count, std::int16_t(1000));
        QVERIFY(!w.doc.IsModified());
        {
            CountingHost& ok = w.host;
            ok.welcome = 0;
            ok.answer = true;
            w.frame->Action(ID_SIMULATION_PROPERTIES)->trigger();
            QCOMPARE(ok.welcome, 1);
        }
        QCOMPARE(w.doc.m_count, std::int16_t(1000));
        QCOMPARE(w.doc.m_animats[0].get(), first);
        QCOMPARE(w.doc.m_animats[999].get(), last);

        w.doc.SetModifiedFlag(false);
        w.frame->UpdateCommandStates();
        QVERIFY(!w.frame->isWindowModified());
        {
            CountingHost& typing = w.host; // OK after typing a population
            typing.answer = true;
            typing.onWelcome = [](WelcomeData& d) { d.form.Field(IDC_POPULATION).text = "30"; };
            w.frame->Action(ID_SIMULATION_PROPERTIES)->trigger();
            typing.onWelcome = nullptr;
        }
        QCOMPARE(w.doc.m_count, std::int16_t(30));
        QCOMPARE(w.frame->PopulationSize(), std::int16_t(30));
        QVERIFY(w.doc.IsModified());
        QTRY_VERIFY(w.frame->isWindowModified());
    }

    // A world opened from the command line sets the population setting too.
    void aWorldOpenedAtStartUpSetsThePopulationSetting()
    {
        {
            ShownWorld small;
            small.doc.SetPopulation(3);
            QVERIFY(small.frame->DoSave(Path("three.sim")));
        }
        CQuorvelApp app;
        QVERIFY(app.InitInstance(Path("three.sim")));
        QCOMPARE(app.MainFrame()->PopulationSize(), std::int16_t(3));
    }
};

QTEST_MAIN(TestWorldLifecycle)
#include "test_world_lifecycle.moc"
