// The Observe menu: charts, brain view, selection, pace, pictures and films.
#include <QLabel>
#include <QLineSeries>
#include <QValueAxis>
#include <QMenuBar>
#include <QProcess>
#include <QStatusBar>

#include "brain_dock.h"
#include "brain_view.h"
#include "command_ids.h"
#include "frame_recorder.h"
#include "gui_fixture.h"
#include "glidon/random.h"
#include "io/document_files.h"
#include "observe_controller.h"
#include "picture_export.h"
#include "selection.h"
#include "stats_dock.h"
#include "text_strip.h"
#include "view/family_colour.h"
#include "view/view_mapping.h"
#include "world/world_observer.h"

namespace {

// Runs the world of the window for a number of cycles through the idle-time
// step, as the program does.
void RunCycles(ShownWorld& w, int cycles)
{
    // The world is set running for the loop and paused again after it. Clicks, steps and direct
    // changes to the animats in these tests count on finding a paused world.
    w.doc.m_paused = 0;
    // The count is taken from the present cycle, so calls add up: 100 more cycles from cycle 250
    // end at 350, past the sample at 300.
    const std::int32_t end = w.doc.m_cycle + cycles;
    // The cycle is compared after each whole pass. A pass that runs several cycles, as happens
    // while nothing is drawn, can therefore end beyond the wanted cycle.
    while (w.doc.m_cycle < end) {
        w.View().IdleStep();
    }
    w.doc.m_paused = 1;
}

// A file that cannot be opened gives a null string, which compares equal to an empty one. Callers
// that compare two texts must first check that one of them is not empty.
QString ReadAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QString();
    }
    return QString::fromUtf8(file.readAll());
}

// The CSV that quorvel-sim writes for the same world.
QString RunnerCsv(const QTemporaryDir& dir, int cycles, int every)
{
    // With the variable unset the program name is empty, the process never starts, the wait below
    // returns false and the caller gets an empty string.
    const QString program = qEnvironmentVariable("QUORVEL_SIM");
    const QString path = dir.filePath(QStringLiteral("runner.csv"));
    QProcess sim;
    // The seed and the two cycle figures must fit the world in the window. The texts are compared
    // whole, so any difference in the starting world shows up as a failed comparison.
    sim.start(program, {QStringLiteral("--seed"), QStringLiteral("1"), QStringLiteral("--cycles"),
                        QString::number(cycles), QStringLiteral("--csv"), path, QStringLiteral("--every"),
                        QString::number(every)});
    // The wait also returns false when sixty seconds pass, so a hung run and a failed run both end
    // as an empty string instead of a half-written report.
    if (!sim.waitForFinished(60000) || sim.exitCode() != 0) {
        return QString();
    }
    return ReadAll(path);
}

// Widget positions are in logical pixels and a grabbed image may hold more. At a device pixel
// ratio of 2 the point (10.4, 7) is read at pixel (21, 14).
QColor PixelAt(const QImage& image, QPointF p)
{
    return image.pixelColor(qRound(p.x() * image.devicePixelRatio()), qRound(p.y() * image.devicePixelRatio()));
}

} // namespace

// Tests that need a window build their own ShownWorld, so changes to animats, selection and pace
// end with the test. The settings are what can outlast a window, and docksAreRemembered relies on
// that.
class TestObserve : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the settings are prepared before any window
    // is built.
    void initTestCase() { UseTestSettings(); }

    // The GUI's report is the runner's, digit for digit, and every chart
    // line holds exactly the report's figures.
    void chartsReceiveExactlyTheCsvFigures()
    {
        QTemporaryDir dir;
        // A row for each 100 of 1000 cycles gives the ten rows counted below. The same 1000 must
        // be given to RunCycles or the two reports differ in length.
        const QString expected = RunnerCsv(dir, 1000, 100);
        // This must come before the comparison: two unreadable files would both read as empty and
        // pass as equal.
        QVERIFY2(!expected.isEmpty(), "quorvel-sim did not run");
        ShownWorld w;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        RunCycles(w, 1000);
        const QString path = dir.filePath(QStringLiteral("gui.csv"));
        QString error;
        QVERIFY2(dock->ExportCsv(path, error), qPrintable(error));
        QCOMPARE(ReadAll(path), expected);

        // The lines are compared point by point with the report, so they are rebuilt first to hold
        // the samples up to the last cycle.
        dock->Rebuild();
        // Skipping empty parts drops the empty piece after the final newline, which would
        // otherwise count as a row.
        QStringList rows = expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        rows.removeFirst(); // the header
        QCOMPARE(rows.size(), 10);
        // The order must follow the columns of the CSV after the cycle number: entry c here is
        // compared with field c + 1 of the row.
        const StatsSeries columns[] = {kSeriesMembers, kSeriesLiving, kSeriesMeanEnergy,
                                       kSeriesMeanGeneration, kSeriesMaxGeneration, kSeriesHomogenesis};
        for (int r = 0; r < rows.size(); ++r) {
            const QStringList fields = rows[r].split(QLatin1Char(','));
            const double cycle = fields[0].toDouble();
            for (int c = 0; c < 6; ++c) {
                const QList<QPointF> points = dock->Line(columns[c])->points();
                QCOMPARE(points.size(), rows.size());
                QCOMPARE(points[r].x(), cycle);
                // strtod of a %.17g figure gives back the very double.
                const double figure = std::strtod(fields[c + 1].toUtf8().constData(), nullptr);
                // QCOMPARE treats doubles that differ only slightly as equal, so the exact figure
                // is tested with ==. The message prints 17 digits to make a difference in the last
                // place visible.
                QVERIFY2(points[r].y() == figure, qPrintable(QStringLiteral("row %1 column %2: %3 != %4")
                                                                 .arg(r).arg(c + 1)
                                                                 .arg(points[r].y(), 0, 'g', 17)
                                                                 .arg(fields[c + 1])));
            }
        }
        // The value under the pointer names the nearest sample.
        dock->ShowValuesAt(520.0);
        // The samples are 100 cycles apart, so 520 lies 20 from the sample at 500 and 80 from the
        // one at 600.
        QVERIFY2(dock->ValueLabel()->text().startsWith(QStringLiteral("Cycle 500:")),
                 qPrintable(dock->ValueLabel()->text()));
    }

    // A chart whose figures are never negative (counts, members) shows no
    // negative values on its axis, however its padding falls.
    void chartsOfFiguresAboveZeroStayAboveZero()
    {
        ShownWorld w;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        RunCycles(w, 400);
        dock->Rebuild();
        int checked = 0;
        for (std::size_t s = 0; s < kSeriesCount; ++s) {
            QLineSeries* line = dock->Line(static_cast<StatsSeries>(s));
            const QList<QPointF> points = line->points();
            // all_of is true for an empty list, which is why the condition below also asks that
            // the line has points.
            const bool aboveZero = std::all_of(points.begin(), points.end(), [](const QPointF& p) { return p.y() >= 0.0; });
            for (QAbstractAxis* axis : line->attachedAxes()) {
                auto* values = qobject_cast<QValueAxis*>(axis);
                // A line is attached to a horizontal axis as well, and an axis of another kind
                // casts to null. What remains is the value axis that carries the figures.
                if (values != nullptr && values->orientation() == Qt::Vertical && aboveZero && !points.isEmpty()) {
                    QVERIFY2(values->min() >= 0.0, qPrintable(line->name()));
                    ++checked;
                }
            }
        }
        // Without this count the test would pass even if no line had met the condition and nothing
        // had been compared.
        QVERIFY(checked > 0);
    }

    // The same call writes both formats and the file name's ending tells them apart. The PNG is
    // checked by decoding it, the SVG by finding its opening tag in the text.
    void chartsExportAsPngAndSvg()
    {
        ShownWorld w;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        RunCycles(w, 300);
        QTemporaryDir dir;
        QString error;
        const QString png = dir.filePath(QStringLiteral("charts.png"));
        const QString svg = dir.filePath(QStringLiteral("charts.svg"));
        QVERIFY2(dock->ExportPicture(png, error), qPrintable(error));
        QVERIFY2(dock->ExportPicture(svg, error), qPrintable(error));
        QVERIFY(!QImage(png).isNull());
        QVERIFY(ReadAll(svg).contains(QStringLiteral("<svg")));
        // The folder "missing" is never created, so the export has to report failure and leave a
        // message in error.
        QVERIFY(!dock->ExportPicture(dir.filePath(QStringLiteral("missing/charts.png")), error));
        QVERIFY(!error.isEmpty());
    }

    // The nodes drawn lit are exactly those whose output the brain holds as
    // not 0, for a set pattern and after the brain has run.
    void brainViewLightsTheNodesTheBrainSays()
    {
        ShownWorld w;
        BrainDock* dock = w.frame->Observe().Brain();
        dock->show();
        w.frame->Observe().GetSelection().Select(3);
        // Index 3 is also the selected animat, so the outputs written through this reference are
        // those the brain window shows.
        CAnimat& animat = *w.doc.m_animats[3];
        const int nodes = animat.m_brain.m_nodeCount;
        QCOMPARE(nodes, 8);
        // Refresh comes first so that the picture takes up the outputs just set. Each node is then
        // checked twice, in the data to be drawn and in the grabbed pixels. A failed check leaves
        // the lambda but not the test, so later patterns are still tried.
        auto check = [&](const char* when) {
            dock->Refresh();
            const QImage image = dock->View()->grab().toImage();
            for (int i = 0; i < nodes; ++i) {
                const bool lit = animat.m_brain.m_nodes[static_cast<std::size_t>(i)].output != 0;
                QCOMPARE(dock->View()->Picture().nodes[static_cast<std::size_t>(i)].lit, lit);
                const QColor shown = PixelAt(image, dock->View()->NodeCentre(i));
                const QColor want = lit ? BrainView::LitColour() : BrainView::DarkColour();
                QVERIFY2(shown == want, qPrintable(QStringLiteral("%1: node %2 shows %3, not %4")
                                                       .arg(QLatin1String(when)).arg(i)
                                                       .arg(shown.name(), want.name())));
            }
        };
        // Of the eight nodes this lights 0, 3 and 6. The inverse pattern lights 1, 2, 4, 5 and 7,
        // so each node is seen both lit and dark.
        for (int i = 0; i < nodes; ++i) {
            animat.m_brain.m_nodes[static_cast<std::size_t>(i)].output = (i % 3 == 0) ? 1 : 0;
        }
        check("set pattern");
        for (int i = 0; i < nodes; ++i) {
            animat.m_brain.m_nodes[static_cast<std::size_t>(i)].output = (i % 3 == 0) ? 0 : 1;
        }
        check("inverse pattern");
        RunCycles(w, 40);
        check("after running");
        // Beside the picture: identity number, generation and the genome.
        const QString details = dock->Text();
        QVERIFY(details.contains(QStringLiteral("identity number %1").arg(animat.m_id)));
        // The genome word is looked for as four hexadecimal digits padded with zeros, so a value
        // of 42 would appear as 002a.
        QVERIFY(details.contains(QStringLiteral("%1").arg(animat.m_genome[47], 4, 16, QLatin1Char('0'))));
    }

    void selectFittestAndOldest()
    {
        ShownWorld w;
        Selection& selection = w.frame->Observe().GetSelection();
        for (int i = 0; i < w.doc.m_count; ++i) {
            // Index 7 gets 3.0, index 9 gets 6.0 and the others 1.0. Once index 9 is set to 0.0
            // below, index 7 is the highest, and a search that took no notice of that change would
            // answer 9.
            w.doc.m_animats[i]->m_energy = 1.0 + (i == 7 ? 2.0 : 0.0) + (i == 9 ? 5.0 : 0.0);
            // Index 11 is neither first nor last. Without its 900 the ages would rise with the
            // index and the last animat would be the oldest.
            w.doc.m_animats[i]->m_age = i == 11 ? 900 : i;
        }
        w.doc.m_animats[9]->m_energy = 0.0; // the dead are not fit
        w.frame->Action(ID_OBSERVE_SELECT_FITTEST)->trigger();
        QCOMPARE(selection.Index(), 7);
        w.frame->Action(ID_OBSERVE_SELECT_OLDEST)->trigger();
        QCOMPARE(selection.Index(), 11);
    }

    // A single click selects the nearest animat only while the world is
    // paused; a double-click always does (and opens its dialog).
    void clickSelectsWhilePaused()
    {
        ShownWorld w;
        CountingHost& host = w.host;
        Selection& selection = w.frame->Observe().GetSelection();
        // The click is aimed at the point where the picture drew animat 5, so it tests the way
        // from window point to animat without a second mapping here.
        const WindowPoint target = w.View().Picture().Drawn(5).m_drawnPoint;
        const QPoint at(target.x, target.y);
        QTest::mouseClick(&w.View(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(selection.Index(), 5);
        // The selection is emptied so that the click on the running world can be seen to leave it
        // at -1.
        selection.Clear();
        w.doc.m_paused = 0;
        QTest::mouseClick(&w.View(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(selection.Index(), -1);
        QTest::mouseDClick(&w.View(), Qt::LeftButton, Qt::NoModifier, at);
        QCOMPARE(selection.Index(), 5);
        // The host counts requests to edit an animat. One in total shows that the double-click
        // asked for the dialog once and the two single clicks did not ask at all.
        QCOMPARE(host.editAnimat, 1);
        w.doc.m_paused = 1;
    }

    void followKeepsTheSelectedAnimatInTheCentre()
    {
        ShownWorld w;
        w.frame->Observe().GetSelection().Select(2);
        w.frame->Action(ID_OBSERVE_FOLLOW)->trigger();
        RunCycles(w, 30);
        const CAnimat& a = *w.doc.m_animats[2];
        // The position is mapped after the run with the view parameters then in force, so it tells
        // where the animat stands in the window as it was last moved.
        const WindowPoint p = WorldToWindow(w.doc.m_glidonParams, a.m_x, a.m_y);
        // One pixel is allowed because positions are whole pixels and halving an odd width drops
        // the remainder: 401 / 2 gives 200.
        QVERIFY(std::abs(p.x - w.View().width() / 2) <= 1);
        QVERIFY(std::abs(p.y - w.View().height() / 2) <= 1);
        w.frame->Action(ID_OBSERVE_FOLLOW)->trigger();
    }

    void stepRunsOneCycleOfAPausedWorld()
    {
        ShownWorld w;
        QAction* step = w.frame->Action(ID_OBSERVE_STEP);
        // The action's enabled state is brought up to date by hand here and again after the world
        // is set running, so the test need not wait for the program to do it.
        w.frame->Observe().UpdateStates();
        QVERIFY(step->isEnabled());
        // A deep copy keeps the old picture apart from whatever is drawn on the canvas afterwards.
        const QImage before = w.View().Canvas().copy();
        step->trigger();
        QCOMPARE(w.doc.m_cycle, 1);
        QVERIFY(w.doc.m_paused != 0);
        QVERIFY(w.View().Canvas() != before); // drawn as a running world is
        step->trigger();
        QCOMPARE(w.doc.m_cycle, 2);
        w.doc.m_paused = 0;
        w.frame->Observe().UpdateStates();
        QVERIFY(!step->isEnabled());
        w.doc.m_paused = 1;
    }

    void drawNothingDrawsNothingUntilSwitchedOff()
    {
        ShownWorld w;
        // The canvas has to stay untouched for all twenty passes, so no heartbeat may fall among
        // them. The next test sets the interval to 1 and expects a drawing.
        w.View().SetHeartbeatInterval(0);
        QAction* nothing = w.frame->Action(ID_OBSERVE_DRAW_NOTHING);
        nothing->trigger();
        QVERIFY(w.View().DrawNothing());
        int drawn = 0;
        connect(&w.View(), &CQuorvelView::CycleDrawn, this, [&drawn] { ++drawn; });
        const QImage before = w.View().Canvas().copy();
        w.doc.m_paused = 0;
        // IdleStep is called directly because the number of passes matters here: twenty passes
        // must bring at least twenty cycles.
        for (int pass = 0; pass < 20; ++pass) {
            w.View().IdleStep();
        }
        QVERIFY(w.doc.m_cycle >= 20); // several cycles to a pass
        QVERIFY(w.View().Canvas() == before);
        QCOMPARE(drawn, 0);
        w.doc.m_paused = 1;
        // Switching back must redraw at once, since no further pass is made before the canvas is
        // compared.
        nothing->trigger();
        QVERIFY(!w.View().DrawNothing());
        QVERIFY(w.View().Canvas() != before);
    }

    void drawNothingKeepsAHeartbeat()
    {
        ShownWorld w;
        w.View().SetHeartbeatInterval(1);
        w.View().SetDrawNothing(true);
        const QImage before = w.View().Canvas().copy();
        w.doc.m_paused = 0;
        // The wait lets the interval of 1 run out, so that the single pass below is due to draw.
        QTest::qWait(5);
        w.View().IdleStep();
        w.doc.m_paused = 1;
        QVERIFY(w.View().Canvas() != before);
        w.View().SetDrawNothing(false);
    }

    void recordWritesEveryKthDrawnCycle()
    {
        ShownWorld w;
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("frames"));
        QString error;
        QVERIFY2(w.frame->Observe().StartRecording(folder, 3, error), qPrintable(error));
        QVERIFY(w.frame->Action(ID_OBSERVE_RECORD)->isChecked());
        // With ten cycles the last one drawn, 9, is also the last one kept. That is what lets the
        // last frame be compared with the canvas; eleven cycles would leave the canvas one ahead.
        RunCycles(w, 10); // drawn cycles 0, 3, 6 and 9 are kept
        w.frame->Observe().StopRecording();
        QCOMPARE(w.frame->Observe().Frames().FramesWritten(), 4);
        for (int i = 0; i < 4; ++i) {
            const QImage frame(QDir(folder).filePath(FrameRecorder::FrameName(i)));
            QVERIFY(!frame.isNull());
            QCOMPARE(frame.size(), w.View().Canvas().size());
        }
        // Frame numbers start at 0, so index 4 would be a fifth frame.
        QVERIFY(!QFile::exists(QDir(folder).filePath(FrameRecorder::FrameName(4))));
        // The last frame is the canvas as the last kept cycle left it.
        QCOMPARE(QImage(QDir(folder).filePath(FrameRecorder::FrameName(3))).convertToFormat(QImage::Format_RGB32),
                 w.View().Canvas().convertToFormat(QImage::Format_RGB32));
    }

    // quorvel --record without a window, and the film made of its frames.
    void recordModeAndFilm()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("film"));
        QProcess quorvel;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")); // --record takes offscreen all the same
        // The child process takes its configuration from the temporary folder and so neither reads
        // nor changes that of the user who runs the tests.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
        quorvel.setProcessEnvironment(env);
        quorvel.start(qEnvironmentVariable("QUORVEL_DESKTOP"),
                      {QStringLiteral("--record"), folder, QStringLiteral("--every"), QStringLiteral("5"),
                       QStringLiteral("--cycles"), QStringLiteral("50")});
        QVERIFY(quorvel.waitForFinished(60000));
        QCOMPARE(quorvel.exitCode(), 0);
        // One frame for each 5 of 50 cycles makes ten.
        QCOMPARE(QDir(folder).entryList({QStringLiteral("frame-*.png")}).size(), 10);

        QProcess film;
        const QString script = qEnvironmentVariable("QUORVEL_SOURCE_DIR") + QStringLiteral("/scripts/frames-to-video.sh");
        const QString out = dir.filePath(QStringLiteral("film.mp4"));
        film.start(QStringLiteral("bash"), {script, folder, out});
        QVERIFY(film.waitForFinished(60000));
        // Both signs are needed for a skip. Exit code 3 with another message goes on to the check
        // below and fails the test.
        if (film.exitCode() == 3 && film.readAllStandardError().contains("not installed")) {
            QSKIP("ffmpeg is not installed");
        }
        QCOMPARE(film.exitCode(), 0);
        QVERIFY(QFileInfo(out).size() > 0);
    }

    // --threads: the desktop program draws the same film from a world on
    // one thread as on several; a count that is no count is refused.
    void recordDrawsTheSameFramesOnAnyThreadCount()
    {
        QTemporaryDir dir;
        const QString world = dir.filePath(QStringLiteral("world.sim"));
        {
            CQuorvelDoc doc;
            // The generator's state is set before NewWorld, which draws on it, so that the saved
            // world is the same in each run of the test.
            doc.m_random.state = 11;
            doc.NewWorld(400);
            std::string error;
            QVERIFY2(OnSaveDocument(doc, world.toStdString(), error), error.c_str());
        }
        // Gives the exit code, or -1 if the program did not finish in time, which matches neither
        // the 0 nor the 2 expected below. The thread count is part of the folder name, so the runs
        // keep their frames apart.
        auto record = [&dir, &world](const QString& threads, QByteArray* errors = nullptr) {
            QProcess quorvel;
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));
            quorvel.setProcessEnvironment(env);
            quorvel.start(qEnvironmentVariable("QUORVEL_DESKTOP"),
                          {QStringLiteral("--record"), dir.filePath(QStringLiteral("threads-") + threads),
                           QStringLiteral("--every"), QStringLiteral("20"), QStringLiteral("--cycles"),
                           QStringLiteral("60"), QStringLiteral("--threads"), threads, world});
            if (!quorvel.waitForFinished(60000)) {
                return -1;
            }
            if (errors != nullptr) {
                *errors = quorvel.readAllStandardError();
            }
            return quorvel.exitCode();
        };
        QCOMPARE(record(QStringLiteral("1")), 0);
        QCOMPARE(record(QStringLiteral("4")), 0);
        // Both sides are brought to one pixel format, so the comparison is about the pixels and
        // not about how each file was stored.
        auto frame = [&dir](const QString& threads, int index) {
            return QImage(QDir(dir.filePath(QStringLiteral("threads-") + threads)).filePath(FrameRecorder::FrameName(index)))
                .convertToFormat(QImage::Format_RGB32);
        };
        // One frame for each 20 of 60 cycles makes three, with indexes 0 to 2.
        for (int i = 0; i < 3; ++i) {
            // Two images that could not be loaded would compare as equal, so the first is checked
            // before the comparison.
            QVERIFY(!frame(QStringLiteral("1"), i).isNull());
            QCOMPARE(frame(QStringLiteral("4"), i), frame(QStringLiteral("1"), i));
        }
        QVERIFY(frame(QStringLiteral("1"), 0) != frame(QStringLiteral("1"), 2)); // the world moved

        // One count lies just below the range, one is not a number and one lies just above it. The
        // program must refuse each with exit code 2 and name the range.
        for (const char* bad : {"0", "many", "1025"}) {
            QByteArray errors;
            QCOMPARE(record(QString::fromLatin1(bad), &errors), 2);
            QVERIFY2(errors.contains("--threads takes a number from 1 to 1024"), errors.constData());
        }
    }

    void viewPictureAsPngAndSvg()
    {
        ShownWorld w;
        RunCycles(w, 5);
        QTemporaryDir dir;
        QString error;
        const QString png = dir.filePath(QStringLiteral("view.png"));
        const QString svg = dir.filePath(QStringLiteral("view.svg"));
        QVERIFY2(ExportViewPicture(w.View(), png, error), qPrintable(error));
        // The PNG must match the canvas pixel for pixel after both are brought to one format.
        QCOMPARE(QImage(png).convertToFormat(QImage::Format_RGB32),
                 w.View().Canvas().convertToFormat(QImage::Format_RGB32));
        QVERIFY2(ExportViewPicture(w.View(), svg, error), qPrintable(error));
        const QString text = ReadAll(svg);
        QVERIFY(text.contains(QStringLiteral("<svg")));
        // A path or polygon element shows that the animats are written as shapes; a bitmap wrapped
        // in an SVG would have the opening tag but neither of these.
        QVERIFY(text.contains(QStringLiteral("<path")) || text.contains(QStringLiteral("<polygon")));
        QVERIFY(!ExportViewPicture(w.View(), dir.filePath(QStringLiteral("no/such/view.svg")), error));
    }

    void pacePaneShowsCycleAndLiving()
    {
        ShownWorld w;
        RunCycles(w, 12);
        // The pane is refreshed by hand so that its text is that of cycle 12, whatever the
        // program's own refresh would have shown by then.
        w.frame->Observe().UpdatePacePane();
        const QString text = w.frame->Observe().PacePane()->text();
        // The space after the number matters: without it "Cycle 120" would pass as well.
        QVERIFY2(text.startsWith(QStringLiteral("Cycle 12 ")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("25 living")), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("cycles/s")), qPrintable(text));
    }

    // The births of each interval are those the world told of; the deaths
    // follow from them and the living count.
    void eventsPerIntervalCountTheBirths()
    {
        // An independent count of the births, taken from the world itself, against which the
        // recorder and the lineage are both measured. It is declared before the window, so it
        // outlives the world that holds its pointer.
        struct Counter : WorldObserver {
            long long births = 0;
            void OnBirth(const Birth&) override { births++; }
        } counter;
        ShownWorld w;
        w.doc.AddObserver(&counter);
        // 2000 is a multiple of the 100 cycles between samples, so the last births fall inside a
        // finished interval and the sums below can match exactly.
        RunCycles(w, 2000);
        w.doc.RemoveObserver(&counter);
        const StatsRecorder::History& history = w.frame->Observe().Recorder().GetHistory();
        double births = 0;
        double deaths = 0;
        // The first interval is measured from the full starting population; after that each
        // interval starts from the living count of the one before.
        int living = w.doc.m_count;
        for (const auto& bucket : history.Buckets()) {
            births += bucket.row.births;
            deaths += bucket.row.deaths;
            QVERIFY(bucket.row.rams >= 0);
            // Deaths are the births less the growth in the living. With 4 births and the living
            // falling from 25 to 23, the interval had 4 - (23 - 25) = 6 deaths.
            QCOMPARE(bucket.row.deaths, bucket.row.births - (bucket.row.stats.living - living));
            living = bucket.row.stats.living;
        }
        QVERIFY(counter.births > 0);
        QCOMPARE(births, double(counter.births));
        QCOMPARE(w.frame->Observe().GetLineage().Births(), counter.births);
        QVERIFY(deaths >= births - w.doc.m_count);
    }

    // The brain window tells the life's number and parents, and when a birth
    // reused the selected body.
    void brainViewSaysWhenTheBodyIsReused()
    {
        ShownWorld w;
        BrainDock* dock = w.frame->Observe().Brain();
        dock->show();
        Selection& selection = w.frame->Observe().GetSelection();
        selection.Select(4);
        dock->Refresh();
        // Individuals are numbered from 1 while the index starts at 0, so founder 4 is individual
        // 5 and begins family 5.
        QVERIFY2(dock->Text().contains(QStringLiteral("individual 5, family 5, a founder")),
                 qPrintable(dock->Text()));
        // The member dies and is replaced at once by the next cycle.
        w.doc.m_animats[4]->m_energy = -1.0;
        w.frame->Action(ID_OBSERVE_STEP)->trigger();
        QVERIFY(selection.BodyReused());
        // The step ran cycle 0, and the reuse is noted under the cycle in which it happened, not
        // under the 1 that the counter shows afterwards.
        QCOMPARE(selection.ReusedAtCycle(), std::int64_t{0});
        dock->Refresh();
        const QString text = dock->Text();
        QVERIFY2(text.contains(QStringLiteral("reused by a birth in cycle 0")), qPrintable(text));
        // The 25 founders hold the numbers 1 to 25, so the first child born is individual 26.
        QVERIFY2(text.contains(QStringLiteral("individual 26")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("child of")));
        // A new world is another set of lives altogether.
        w.doc.NewWorld(25);
        QCOMPARE(selection.Index(), -1);
        // The numbering starts again with the new world: the last of its 25 founders is individual
        // 25, whatever births the old world had.
        QCOMPARE(w.frame->Observe().GetLineage().IndividualAt(24), std::int64_t{25});
    }

    // Opening a world starts the history and the lives afresh.
    void openingAWorldStartsTheHistoryAgain()
    {
        ShownWorld w;
        RunCycles(w, 250);
        QTemporaryDir dir;
        const std::string path = dir.filePath(QStringLiteral("w.sim")).toStdString();
        std::string error;
        QVERIFY(OnSaveDocument(w.doc, path, error));
        // The world runs on after the save so that there are births and samples for the opening to
        // clear away; the check on the lineage confirms it.
        RunCycles(w, 1000);
        QVERIFY(w.frame->Observe().GetLineage().Births() > 0);
        QVERIFY(OnOpenDocument(w.doc, path, error));
                QVERIFY(w.frame->Observe().Recorder().GetHistory().Empty());
        QCOMPARE(w.frame->Observe().GetLineage().Births(), std::int64_t{0});
        QCOMPARE(w.frame->Observe().GetLineage().IndividualAt(w.doc.m_count - 1), std::int64_t{w.doc.m_count});
        RunCycles(w, 100); // from cycle 250: one sample, at 300
        const auto& buckets = w.frame->Observe().Recorder().GetHistory().Buckets();
        QCOMPARE(int(buckets.size()), 1);
        QCOMPARE(buckets.front().lastCycle, std::int64_t{300});
        // A living count kept from the world before the opening could push this below zero: with
        // no births, 20 living before and 25 now, the sum gives -5.
        QVERIFY(buckets.front().row.deaths >= 0);
    }

    void colourByFamilyPaintsTheFamilies()
    {
        ShownWorld w;
        w.frame->Action(ID_OBSERVE_COLOUR_FAMILY)->trigger();
        QVERIFY(w.frame->Observe().ColourByFamily());
        // Each founder begins its own family, numbered one above its index, and the colours must
        // be there before any cycle has run.
        for (int i = 0; i < w.doc.m_count; ++i) {
            QCOMPARE(w.View().Picture().Drawn(i).m_familyColour, FamilyColour(i + 1));
        }
        RunCycles(w, 2000);
        const Lineage& lineage = w.frame->Observe().GetLineage();
        QVERIFY(lineage.Births() > 0);
        for (int i = 0; i < w.doc.m_count; ++i) {
            QCOMPARE(w.View().Picture().Drawn(i).m_familyColour, FamilyColour(lineage.FamilyAt(i)));
            // The family colour is set for each body, but the colour actually drawn is compared
            // only where the energy is above zero.
            if (w.doc.m_animats[i]->m_energy > 0.0) {
                QCOMPARE(w.View().Picture().Drawn(i).m_drawnColour, FamilyColour(lineage.FamilyAt(i)));
            }
        }
        // The second trigger switches the colouring off, and the picture must drop the family
        // colours without another cycle.
        w.frame->Action(ID_OBSERVE_COLOUR_FAMILY)->trigger();
        for (int i = 0; i < w.doc.m_count; ++i) {
            QCOMPARE(w.View().Picture().Drawn(i).m_familyColour, kNoColour);
        }
    }

    // The Observe keys take none of the keys of the other commands.
    void observeKeysAreFree()
    {
        ShownWorld w;
        QHash<QString, int> owner;
        for (QAction* action : w.frame->findChildren<QAction*>()) {
            for (const QKeySequence& key : action->shortcuts()) {
                const QString name = key.toString();
                // Two actions may share a key if they carry the same command number, since
                // pressing it then means the same command. A key held by two different commands
                // fails.
                QVERIFY2(!owner.contains(name) || owner.value(name) == action->data().toInt(),
                         qPrintable(QStringLiteral("%1 is bound twice").arg(name)));
                owner.insert(name, action->data().toInt());
            }
        }
        // These two known keys also show that the loop found actions; with none found, the check
        // for double keys would have passed on an empty table.
        QCOMPARE(owner.value(QStringLiteral("N")), int(ID_OBSERVE_STEP));
        QCOMPARE(owner.value(QStringLiteral("F8")), int(ID_OBSERVE_DRAW_NOTHING));
    }

    void docksAreRemembered()
    {
        // The settings are prepared afresh because windows of earlier tests have shown docks, and
        // the first check below expects the statistics to start hidden.
        UseTestSettings();
        {
            // The block ends the life of this window before the next one is built, so the second
            // window can know of the open dock only through the settings.
            ShownWorld w;
            QVERIFY(w.frame->Observe().Statistics()->isHidden());
            w.frame->Action(ID_OBSERVE_STATISTICS)->trigger();
            QVERIFY(!w.frame->Observe().Statistics()->isHidden());
        }
        {
            ShownWorld w;
            QVERIFY(!w.frame->Observe().Statistics()->isHidden());
            QVERIFY(w.frame->Observe().Brain()->isHidden());
            // The dock is hidden again so that the third window shows that closing is remembered
            // too, and that the earlier "shown" has been replaced.
            w.frame->Action(ID_OBSERVE_STATISTICS)->trigger();
        }
        ShownWorld w;
        QVERIFY(w.frame->Observe().Statistics()->isHidden());
    }
};

// Supplies the main function with the application object that widgets need. The moc output is
// included after it because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(TestObserve)
#include "test_observe.moc"
