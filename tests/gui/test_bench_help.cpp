// The seed in the Welcome dialog and World Info, and the help of the Help
// menu: the user guide installed with the program and the list of keys.
#include <QProcess>
#include <QTextBrowser>

#include "command_ids.h"
#include "gui_fixture.h"
#include "help_windows.h"
#include "io/document_files.h"
#include "io/world_bytes.h"
#include "view/welcome_data.h"
#include "world_tools.h"

namespace {

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QByteArray Bytes(CQuorvelDoc& doc)
{
    std::vector<unsigned char> bytes;
    if (WorldToBytes(doc, bytes) != 0) {
        return QByteArray();
    }
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

// The world quorvel-sim saves for a seed after some cycles.
QByteArray RunnerWorld(const QTemporaryDir& dir, const QString& seed, int cycles)
{
    const QString path = dir.filePath(QStringLiteral("runner-%1-%2.sim").arg(seed).arg(cycles));
    QProcess sim;
    sim.start(qEnvironmentVariable("QUORVEL_SIM"), {QStringLiteral("--seed"), seed, QStringLiteral("--cycles"),
                                                    QString::number(cycles), QStringLiteral("--save"), path});
    if (!sim.waitForFinished(60000) || sim.exitCode() != 0) {
        return QByteArray();
    }
    return ReadBytes(path);
}

} // namespace

class TestBenchHelp : public QObject {
    Q_OBJECT

private slots:
    void init() { UseTestSettings(); }

    // A seed typed into the Welcome dialog gives quorvel-sim's world of that
    // seed, at its start and after running.
    void theSeedTypedGivesTheRunnersWorld()
    {
        QTemporaryDir dir;
        ShownWorld w;
        w.host.answer = true;
        QString shown;
        w.host.onWelcome = [&shown](WelcomeData& d) {
            shown = QString::fromStdString(d.form.Field(IDC_SEED).text);
            d.form.Field(IDC_SEED).text = "4000000123";
        };
        const std::uint32_t before = w.doc.m_random.state;
        w.doc.SetModifiedFlag(false);
        w.frame->OnFileNew();
        QCOMPARE(shown, QString::number(before)); // the seed the world would have been built from
        QVERIFY(w.doc.m_seedKnown);
        QCOMPARE(w.doc.m_seed, 4000000123u);
        QCOMPARE(Bytes(w.doc), RunnerWorld(dir, QStringLiteral("4000000123"), 0));
        w.doc.m_paused = 0;
        while (w.doc.m_cycle < 300) {
            w.View().IdleStep();
        }
        w.doc.m_paused = 1;
        QCOMPARE(Bytes(w.doc), RunnerWorld(dir, QStringLiteral("4000000123"), 300));
        QVERIFY2(w.frame->Tools().WorldInfoText().contains(QStringLiteral("4000000123")),
                 qPrintable(w.frame->Tools().WorldInfoText()));
        w.doc.SetModifiedFlag(false);
    }

    // Left as shown, the seed changes nothing; a seed that is no number is
    // refused; on a running world it is shown and cannot be changed.
    void theSeedFieldKeepsRefusesAndIsLockedWhenRunning()
    {
        WelcomeData data;
        data.m_population = 25;
        data.m_seed = 77;
        data.Show();
        QCOMPARE(data.form.Field(IDC_SEED).text, std::string("77"));
        QVERIFY(data.form.Field(IDC_SEED).enabled);
        for (const char* bad : {"-1", "4294967296", "abc", ""}) {
            data.form.Field(IDC_SEED).text = bad;
            const auto failure = data.Accept();
            QVERIFY2(failure.has_value() && failure->id == IDC_SEED, bad);
        }
        data.form.Field(IDC_SEED).text = " 4294967295 ";
        QVERIFY(!data.Accept().has_value());
        QCOMPARE(data.m_seed, 4294967295u);

        ShownWorld w;
        w.host.answer = false;
        QString shown;
        bool enabled = true;
        w.host.onWelcome = [&](WelcomeData& d) {
            shown = QString::fromStdString(d.form.Field(IDC_SEED).text);
            enabled = d.form.Field(IDC_SEED).enabled;
        };
        w.frame->Action(ID_SIMULATION_PROPERTIES)->trigger();
        QCOMPARE(shown, QStringLiteral("1")); // the fixture's world is built from seed 1
        QVERIFY(!enabled);
    }

    void worldInfoTellsAnOpenedWorldsSeedIsNotKnown()
    {
        QTemporaryDir dir;
        ShownWorld w;
        QVERIFY(w.frame->Tools().WorldInfoText().contains(QStringLiteral("--seed 1 --population 25")));
        const std::string path = dir.filePath(QStringLiteral("w.sim")).toStdString();
        std::string error;
        QVERIFY(OnSaveDocument(w.doc, path, error));
        QVERIFY(OnOpenDocument(w.doc, path, error));
        QVERIFY(!w.doc.m_seedKnown);
        QVERIFY(w.frame->Tools().WorldInfoText().contains(QStringLiteral("not known")));
    }

    // The guide installed beside the program holds the README's desktop and
    // observation sections and the experiments guide.
    void userGuideOpensTheInstalledGuide()
    {
        const QString path = UserGuidePath();
        QVERIFY2(!path.isEmpty(), "the build makes share/doc/quorvel/html/guide.html beside bin/");
        ShownWorld w;
        w.frame->Action(ID_HELP_USER_GUIDE)->trigger();
        auto* guide = w.frame->findChild<QWidget*>(QStringLiteral("userGuide"));
        QVERIFY(guide != nullptr);
        const QString text = guide->findChild<QTextBrowser*>()->toPlainText();
        for (const char* part : {"The desktop program", "Watching evolution", "Experiments", "Zoom to Fit"}) {
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        }
        guide->close();
    }

    void keyboardShortcutsListEveryKey()
    {
        ShownWorld w;
        w.frame->Action(ID_HELP_SHORTCUTS)->trigger();
        auto* list = w.frame->findChild<QWidget*>(QStringLiteral("keyboardShortcuts"));
        QVERIFY(list != nullptr);
        const QString text = list->findChild<QTextBrowser*>()->toPlainText();
        for (int id : {ID_SIMULATION_PAUSE, ID_VIEW_ZOOM_FIT, ID_OBSERVE_FAMILY_TREE, ID_SCALE_ZOOMIN,
                       ID_GLIDON_PROPERTIES, ID_HELP_USER_GUIDE}) {
            QAction* action = w.frame->Action(id);
            QString name = action->text().section(QLatin1Char('\t'), 0, 0);
            name.remove(QLatin1Char('&'));
            if (name.endsWith(QStringLiteral("..."))) {
                name.chop(3);
            }
            QVERIFY2(text.contains(name), qPrintable(name));
            QVERIFY2(text.contains(action->shortcuts().first().toString(QKeySequence::NativeText)), qPrintable(name));
        }
        list->close();
    }
};

QTEST_MAIN(TestBenchHelp)
#include "test_bench_help.moc"
