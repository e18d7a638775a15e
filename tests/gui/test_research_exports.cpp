// The desktop program's research exports: Observe > Export Phylogeny writes
// the table quorvel-sim --phylogeny writes for the same run, and the
// settings log (File > Export Settings Log) replayed with --at gives the
// world that was steered by hand, byte for byte.
#include <QMenu>
#include <QProcess>
#include <QTemporaryDir>

#include "../common/phylogeny_reader.h"
#include "command_ids.h"
#include "glidon/random.h"
#include "gui_fixture.h"
#include "io/document_files.h"
#include "observe_controller.h"
#include "view/dialog_host.h"
#include "view/glidon_dialogs.h"
#include "view/animat_dialogs.h"
#include "view/world_dialogs.h"

namespace {

void RunCycles(ShownWorld& w, int cycles)
{
    w.doc.m_paused = 0;
    const std::int32_t end = w.doc.m_cycle + cycles;
    while (w.doc.m_cycle < end) {
        w.View().IdleStep();
    }
    w.doc.m_paused = 1;
}

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool RunSim(const QStringList& args)
{
    QProcess sim;
    sim.start(qEnvironmentVariable("QUORVEL_SIM"), args);
    return sim.waitForFinished(60000) && sim.exitStatus() == QProcess::NormalExit && sim.exitCode() == 0;
}

// A user who types one field of a settings dialog and presses OK.
class TypingHost : public NullDialogHost {
public:
    TypingHost(int control, QString text) : m_control(control), m_text(std::move(text)) {}
    bool RunGlidonProperties(GlidonPropertiesData& d) override { return Type(d); }
    bool RunAnimatProperties(AnimatPropertiesData& d) override { return Type(d); }

private:
    bool Type(DialogData& d)
    {
        d.form.Field(m_control).text = m_text.toStdString();
        return !d.Accept().has_value();
    }
    int m_control;
    QString m_text;
};

} // namespace

class TestResearchExports : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { UseTestSettings(); }

    void thePhylogenyIsTheRunnersTable()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("runner.csv"));
        QVERIFY(RunSim({"--seed", "1", "--cycles", "4000", "--phylogeny", path}));
        ShownWorld w;
        RunCycles(w, 4000);
        const ObserveController& observe = w.frame->Observe();
        const std::string table = observe.GetPhylogeny().Csv();
        QCOMPARE(QByteArray::fromStdString(table), ReadAll(path));
        PhylogenyTable read;
        std::string why;
        QVERIFY2(ReadPhylogenyStrictly(table, 25, read, why), why.c_str());
        QVERIFY(read.rows.size() > 25);
        // The numbers are the lineage's, which the brain window shows.
        for (int i = 0; i < w.doc.m_count; ++i) {
            QCOMPARE(observe.GetPhylogeny().IndividualAt(i), observe.GetLineage().IndividualAt(i));
            QCOMPARE(observe.GetPhylogeny().FamilyAt(i), observe.GetLineage().FamilyAt(i));
        }
        // Both exports are on the menus.
        QVERIFY(w.frame->Observe().Menu()->actions().contains(w.frame->Action(ID_OBSERVE_EXPORT_PHYLOGENY)));
        QVERIFY(w.frame->Action(ID_FILE_EXPORT_SETTINGS_LOG) != nullptr);
    }

    // A world opened: its members are the founders, with their generations
    // and the file's cycle, as quorvel-sim --load numbers them.
    void anOpenedWorldsMembersAreItsFounders()
    {
        QTemporaryDir dir;
        const QString world = dir.filePath(QStringLiteral("w.sim"));
        const QString path = dir.filePath(QStringLiteral("runner.csv"));
        QVERIFY(RunSim({"--seed", "4", "--cycles", "3000", "--save", world}));
        QVERIFY(RunSim({"--load", world, "--cycles", "2000", "--phylogeny", path}));
        ShownWorld w;
        w.doc.m_random.state = 1;
        std::string error;
        QVERIFY2(OnOpenDocument(w.doc, world.toStdString(), error), error.c_str());
        RunCycles(w, 2000);
        QCOMPARE(QByteArray::fromStdString(w.frame->Observe().GetPhylogeny().Csv()), ReadAll(path));
    }

    void aRunSteeredByHandIsReplayedWithoutAWindow()
    {
        ShownWorld w;
        RunCycles(w, 300);
        TypingHost drag(IDC_DRAG, QStringLiteral("0.2"));
        OnGlidonProperties(w.doc, drag);
        RunCycles(w, 200);
        TypingHost range(IDC_VISUAL_RANGE, QStringLiteral("1.5"));
        OnAnimatProperties(w.doc, range);
        // A dialog closed with OK and nothing changed logs nothing; one
        // cancelled neither.
        TypingHost same(IDC_DRAG, QStringLiteral("0.2"));
        OnGlidonProperties(w.doc, same);
        NullDialogHost cancel;
        OnGlidonProperties(w.doc, cancel);
        RunCycles(w, 250);
        TypingHost back(IDC_DRAG, QStringLiteral("0.1"));
        OnGlidonProperties(w.doc, back);
        const std::string log = w.frame->Observe().GetSettingsLog().Text();
        QCOMPARE(QString::fromStdString(log), QStringLiteral("300:drag=0.2;500:visualRange=1.5;750:drag=0.1"));

        QTemporaryDir dir;
        std::string error;
        QVERIFY(OnSaveDocument(w.doc, dir.filePath(QStringLiteral("desktop.sim")).toStdString(), error));
        QStringList args = {"--seed", "1", "--cycles", "750", "--save", dir.filePath(QStringLiteral("runner.sim"))};
        for (const QString& entry : QString::fromStdString(log).split(QLatin1Char(';'))) {
            const int colon = entry.indexOf(QLatin1Char(':'));
            args << QStringLiteral("--at") << entry.left(colon) << entry.mid(colon + 1);
        }
        QVERIFY(RunSim(args));
        QVERIFY(ReadAll(dir.filePath(QStringLiteral("runner.sim"))) == ReadAll(dir.filePath(QStringLiteral("desktop.sim"))));

        // A new world starts a new log.
        w.doc.ResetForNew();
        w.doc.SetPopulation(10);
        QCOMPARE(QString::fromStdString(w.frame->Observe().GetSettingsLog().Text()), QString());
    }
};

QTEST_MAIN(TestResearchExports)
#include "test_research_exports.moc"
