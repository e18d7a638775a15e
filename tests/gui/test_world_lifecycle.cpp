// New and Open on a shown world, as a user meets them: what the view shows
// and what the program asks afterwards.
#include <QFile>
#include <QTemporaryDir>

#include "gui_fixture.h"
#include "idle_driver.h"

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

        CountingHost host; // the Welcome dialog that follows is cancelled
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

        CountingHost host;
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
};

QTEST_MAIN(TestWorldLifecycle)
#include "test_world_lifecycle.moc"
