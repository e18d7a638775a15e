// Faults found using the program as a researcher's bench: the statistics
// window following the world shown, export types, window sizes, Draw
// Nothing, and the figures the user reads.
#include <QComboBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineSeries>
#include <QProcess>
#include <QScreen>
#include <QStatusBar>
#include <QValueAxis>

#include "brain_dock.h"
#include "command_ids.h"
#include "export_file.h"
#include "figure_format.h"
#include "gui_fixture.h"
#include "io/document_files.h"
#include "io/world_bytes.h"
#include "observe_controller.h"
#include "stats_dock.h"
#include "text_strip.h"
#include "view/glidon_dialogs.h"
#include "view/world_drawing.h"
#include "view/world_picture.h"
#include "base/null_surface.h"

namespace {

// Runs the world of the window through the idle-time step, started and
// paused with the commands, as the user would.
void RunCycles(ShownWorld& w, int cycles)
{
    // One command both starts and pauses, so the world must be paused on entry. It is triggered
    // again after the loop to leave the world paused, as it was found.
    w.frame->Action(ID_SIMULATION_PAUSE)->trigger();
    // The count is relative to the cycle the world stands at: one opened at cycle 10 and run for
    // 100 stops at 110.
    const std::int32_t end = w.doc.m_cycle + cycles;
    // The loop watches the cycle counter and does not count steps, so it does not depend on how
    // many cycles one idle step makes.
    while (w.doc.m_cycle < end) {
        w.View().IdleStep();
    }
    w.frame->Action(ID_SIMULATION_PAUSE)->trigger();
}

// Answers the next file dialog: chooses the type, types the name, accepts.
std::function<void(QWidget*)> ChooseTypeAndName(QString filter, QString name)
{
    // Both strings are captured by value, because the function runs later, when the dialog is
    // already open and the parameters of the outer call are gone.
    return [filter, name](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        // On failure this leaves only the lambda, not the test that opened the dialog, so the test
        // has to check for itself that an answer was given.
        QVERIFY2(dialog != nullptr, "a file dialog was expected");
        // Qt's own file dialog does not let selectFile() overwrite the name field while that field
        // has the keyboard focus, so the focus is dropped first.
        if (QWidget* focused = dialog->focusWidget()) {
            focused->clearFocus();
        }
        // The type goes before the name, because choosing a type can change the name already in
        // the field; set last, the name stays as given.
        dialog->selectNameFilter(filter);
        dialog->selectFile(name);
        // QFileDialog declares accept() protected while QDialog has it public. The call through
        // the base still reaches the file dialog's own override, because accept() is virtual.
        static_cast<QDialog*>(dialog)->accept();
    };
}

QByteArray ReadBytes(const QString& path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the checks on its content fail instead of
    // the read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Compares the first four bytes of the PNG signature. The escape ends after 89 because P is not a
// hexadecimal digit.
bool IsPng(const QByteArray& bytes) { return bytes.startsWith("\x89PNG"); }

} // namespace

// Drives the main window through its menu commands and reads back what the user would see: the
// statistics header and charts, exported files, window sizes, the pace pane and dialog fields. Qt
// Test runs each private slot as a test, and a slot whose name ends in _data supplies the rows for
// the slot it is named after. The tests share no world, since each builds the objects it needs.
// Charts gain a sample at every hundredth cycle, which is why the runs have lengths such as 200,
// 250 and 350.
class TestBenchFaults : public QObject {
    Q_OBJECT

private slots:
    // Qt Test calls this before every test and again before every data row, so each starts from
    // the test settings.
    void init() { UseTestSettings(); }

    // After Open the charts and their header are those of the world opened,
    // at once: "No samples yet" until its first sample, then its own.
    void statisticsFollowTheWorldOpened()
    {
        QTemporaryDir dir;
        const QString small = dir.filePath(QStringLiteral("small.sim"));
        {
            // The inner scope destroys this world before the window exists, so only the saved file
            // carries it over.
            CQuorvelDoc other;
            // The random state is set before NewWorld, which builds the members from it.
            other.m_random.state = 7;
            other.NewWorld(30);
            // The cycle is set by hand without running, so the file holds a world that is past its
            // start and still has no sample.
            other.m_cycle = 10;
            std::string error;
            QVERIFY(OnSaveDocument(other, small.toStdString(), error));
        }
        ShownWorld w;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        // Forty members, against thirty in the file, make it plain which of the two worlds the
        // dock is showing.
        w.doc.SetPopulation(40);
        RunCycles(w, 350);
        dock->Rebuild();
        QVERIFY(!dock->Line(kSeriesMembers)->points().isEmpty());
        QVERIFY2(dock->ValueLabel()->text().contains(QStringLiteral("members 40")),
                 qPrintable(dock->ValueLabel()->text()));

        w.doc.SetModifiedFlag(false);
        QVERIFY(w.frame->OpenDocumentFile(small));
        // Rebuild is deliberately not called between opening and reading: the opening itself must
        // have brought the dock up to date.
        const QString header = dock->ValueLabel()->text();
        QVERIFY2(header.startsWith(QStringLiteral("Cycle 10: members 30,")), qPrintable(header));
        QVERIFY2(header.contains(QStringLiteral("No samples yet")), qPrintable(header));
        for (std::size_t s = 0; s < kSeriesCount; ++s) {
            QVERIFY(dock->Line(static_cast<StatsSeries>(s))->points().isEmpty());
        }
        QVERIFY(dock->ChartsEmpty());
        for (QValueAxis* axis : dock->Axes()) {
            QVERIFY2(!axis->labelsVisible(), "an empty chart's axis shows no figures");
        }

        RunCycles(w, 100); // the first sample, at cycle 100
        dock->Rebuild();
        // Running from cycle 10 to 110 passes one multiple of 100, so there is exactly one point,
        // and its height is the opened world's 30 members.
        QCOMPARE(dock->Line(kSeriesMembers)->points().size(), 1);
        QCOMPARE(dock->Line(kSeriesMembers)->points().front().y(), 30.0);
        // The header gives cycle 110 although the only sample is from cycle 100, so it is taken
        // from the world and not from the last sample.
        QVERIFY2(dock->ValueLabel()->text().startsWith(QStringLiteral("Cycle 110: members 30,")),
                 qPrintable(dock->ValueLabel()->text()));
        QVERIFY(!dock->ValueLabel()->text().contains(QStringLiteral("No samples yet")));
        w.doc.SetModifiedFlag(false);
    }

    // New empties the charts too.
    void statisticsFollowANewWorld()
    {
        ShownWorld w;
        // The host answers the Welcome dialog in the user's place and counts in welcome how often
        // it was asked.
        w.host.answer = true;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        RunCycles(w, 200);
        dock->Rebuild();
        w.doc.SetModifiedFlag(false);
        w.frame->OnFileNew();
        QCOMPARE(w.host.welcome, 1);
        // Here too the dock is read without a Rebuild, so New alone must have reset it.
        QVERIFY2(dock->ValueLabel()->text().startsWith(QStringLiteral("Cycle 0: members 25,")),
                 qPrintable(dock->ValueLabel()->text()));
        QVERIFY(dock->Line(kSeriesLiving)->points().isEmpty());
        w.doc.SetModifiedFlag(false);
    }

    // The header states the world now, between two samples too.
    void statisticsHeaderStatesTheWorldNow()
    {
        ShownWorld w;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        // Cycle 250 lies midway between the samples at 200 and 300, so a header built from the
        // last sample would say 200.
        RunCycles(w, 250);
        dock->Rebuild();
        const QString header = dock->ValueLabel()->text();
        QVERIFY2(header.startsWith(QStringLiteral("Cycle 250:")), qPrintable(header));
        const WorldStats now = ComputeStats(w.doc);
        // The expected figures are computed afresh from the world. The comma after the number
        // matters: without it "living 2" would also match "living 25".
        QVERIFY2(header.contains(QStringLiteral("living %1,").arg(now.living)), qPrintable(header));
        QVERIFY2(header.contains(QStringLiteral("mean energy %1,").arg(FigureText(now.meanEnergy))),
                 qPrintable(header));
        // A step shows its cycle at once.
        w.frame->Action(ID_OBSERVE_STEP)->trigger();
        // Again there is no Rebuild, so the step command must refresh the header by itself.
        QVERIFY2(dock->ValueLabel()->text().startsWith(QStringLiteral("Cycle 251:")),
                 qPrintable(dock->ValueLabel()->text()));
        w.doc.SetModifiedFlag(false);
    }

    // The type chosen in the export dialogs decides the format, and its
    // extension is added to a name without one.
    void exportsHonourTheChosenType_data()
    {
        // Each row below streams its values in the order of these columns, and QFETCH finds them
        // by these exact names.
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QString>("kind");
        QTest::newRow("statistics csv") << int(ID_OBSERVE_EXPORT_STATISTICS) << "Figures as CSV (*.csv)"
                                        << "stats" << "stats.csv" << "csv";
        QTest::newRow("statistics png") << int(ID_OBSERVE_EXPORT_STATISTICS) << "Charts as PNG (*.png)"
                                        << "charts" << "charts.png" << "png";
        QTest::newRow("statistics svg") << int(ID_OBSERVE_EXPORT_STATISTICS) << "Charts as SVG (*.svg)"
                                        << "charts" << "charts.svg" << "svg";
        QTest::newRow("picture svg") << int(ID_OBSERVE_EXPORT_PICTURE) << "SVG picture (*.svg)" << "picsvg"
                                     << "picsvg.svg" << "svg";
        QTest::newRow("picture png") << int(ID_OBSERVE_EXPORT_PICTURE) << "PNG picture (*.png)" << "pic"
                                     << "pic.png" << "png";
        // The extension is already there and must not be doubled into world.svg.svg.
        QTest::newRow("a name with its own extension") << int(ID_OBSERVE_EXPORT_PICTURE) << "SVG picture (*.svg)"
                                                       << "world.svg" << "world.svg" << "svg";
    }

    void exportsHonourTheChosenType()
    {
        QFETCH(int, command);
        QFETCH(QString, filter);
        QFETCH(QString, name);
        QFETCH(QString, written);
        QFETCH(QString, kind);
        QTemporaryDir dir;
        ShownWorld w;
        w.frame->Observe().Statistics()->show();
        RunCycles(w, 200);
        {
            // The answer must be in place before the command is triggered, because trigger() does
            // not return until the modal dialog is closed.
            ModalAnswer answer(ChooseTypeAndName(filter, dir.filePath(name)));
            w.frame->Action(command)->trigger();
            // Without this check, a command that opened no dialog would only show up later as a
            // missing file.
            QVERIFY(answer.answered);
        }
        const QString path = dir.filePath(written);
        // On failure the message lists the files in the directory, which shows the name that was
        // written instead.
        QVERIFY2(QFileInfo::exists(path), qPrintable(QDir(dir.path()).entryList(QDir::Files).join(QLatin1Char(' '))));
        // Exactly one file: the export must not leave a second one under the name as typed.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
        const QByteArray bytes = ReadBytes(path);
        if (kind == QStringLiteral("csv")) {
            QVERIFY(bytes.startsWith("cycle,members,living,"));
            QVERIFY(bytes.count('\n') >= 3); // the header and the samples at 100 and 200
        } else if (kind == QStringLiteral("png")) {
            QVERIFY(IsPng(bytes));
        } else {
            // Searched for anywhere in the file, because an XML declaration may stand before the
            // svg element.
            QVERIFY(bytes.contains("<svg"));
        }
        w.doc.SetModifiedFlag(false);
    }

    void pathForTypeAddsTheExtensionOnlyWhereMissing()
    {
        const ExportType csv{QStringLiteral("Figures as CSV (*.csv)"), QStringLiteral("csv")};
        QCOMPARE(PathForType(QStringLiteral("/tmp/stats"), csv), QStringLiteral("/tmp/stats.csv"));
        QCOMPARE(PathForType(QStringLiteral("/tmp/stats.csv"), csv), QStringLiteral("/tmp/stats.csv"));
        // The dot in the directory name a.b does not count as an extension of the file.
        QCOMPARE(PathForType(QStringLiteral("/tmp/a.b/stats"), csv), QStringLiteral("/tmp/a.b/stats.csv"));
        // A cancelled file dialog gives an empty path, which has to stay empty and not turn into
        // ".csv".
        QCOMPARE(PathForType(QString(), csv), QString());
    }

    // The first window fits the screen's free area, and the docks let the
    // window be shorter than a small laptop's screen.
    void firstWindowFitsTheScreen()
    {
        // The document and host are declared before the frame that is given them, so they are
        // destroyed after it.
        CQuorvelDoc doc;
        CountingHost host;
        doc.NewWorld(25);
        CMainFrame frame(doc, host);
        // The available geometry leaves out what panels and task bars take. The window is measured
        // before it is shown, at the size it chose for itself.
        const QRect free = frame.screen()->availableGeometry();
        QVERIFY2(frame.width() <= free.width() && frame.height() <= free.height(),
                 qPrintable(QStringLiteral("%1x%2 on %3x%4")
                                .arg(frame.width()).arg(frame.height()).arg(free.width()).arg(free.height())));
        frame.Observe().SetRememberDocks(false);
        frame.show();
        frame.Observe().Statistics()->show();
        frame.Observe().Brain()->show();
        // Lets the layout take in the two docks, so that the minimum read next includes them.
        QCoreApplication::processEvents();
        const int least = frame.minimumSizeHint().height();
        QVERIFY2(least <= 560, qPrintable(QStringLiteral("the window cannot be shorter than %1").arg(least)));
        frame.resize(frame.width(), 560);
        QCoreApplication::processEvents();
        // Qt holds a resize to the widget's minimum size, so a minimum above 560 would show up
        // here as a taller window.
        QVERIFY2(frame.height() <= 560, qPrintable(QString::number(frame.height())));
        doc.SetModifiedFlag(false);
    }

    // At a scale factor of 2 with a fresh home the program's window fits the
    // screen (the screenshot is the window at the screen's pixel ratio).
    void windowFitsAtScaleFactorTwo()
    {
        const QString program = qEnvironmentVariable("QUORVEL_DESKTOP");
        if (program.isEmpty()) {
            QSKIP("QUORVEL_DESKTOP is not set");
        }
        QTemporaryDir home;
        // The changes go into a copy of the environment that only the child process receives.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home.path());
        // The configuration directory is redirected along with the home, so settings saved by the
        // user running the tests do not decide the window's size.
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Qt reads the scale factor when the application starts, which is why this test needs a
        // process of its own.
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QStringLiteral("2"));
        const QString png = home.filePath(QStringLiteral("shot.png"));
        QProcess quorvel;
        quorvel.setProcessEnvironment(env);
        quorvel.start(program, {QStringLiteral("--screenshot"), png, QStringLiteral("--screenshot-cycles"),
                                QStringLiteral("2")});
        // Also false if the program could not be started, or is still running after 60 seconds.
        QVERIFY(quorvel.waitForFinished(60000));
        QCOMPARE(quorvel.exitCode(), 0);
        const QImage shot(png);
        // The image is null if the file is missing or cannot be decoded.
        QVERIFY(!shot.isNull());
        // The shot is in device pixels: at scale 2, a window 300 units wide gives an image 600
        // pixels wide, and that is compared with the screen's width at scale 1.
        const QSize screen = QGuiApplication::primaryScreen()->size(); // this process runs at scale 1
        QVERIFY2(shot.width() <= screen.width() && shot.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1x%2 on a %3x%4 screen")
                                .arg(shot.width()).arg(shot.height()).arg(screen.width()).arg(screen.height())));
    }

    // Draw Nothing runs the world without the periodic redraw (not even on a
    // surface that shows nothing), to the same bits as a world drawn.
    void drawNothingSkipsThePeriodicRedraw()
    {
        ShownWorld w;
        w.View().SetHeartbeatInterval(0);
        w.frame->Action(ID_OBSERVE_DRAW_NOTHING)->trigger();
        // Draw Nothing leaves the world's own redraw interval at one, so the missing drawing
        // cannot come from a longer interval.
        QCOMPARE(w.doc.m_redrawEvery, std::int16_t{1});
        // Only a drawing of the world works out the colour scale's maxima.
        w.View().Picture().m_maxima.maxEnergy = 123.0;
        RunCycles(w, 150);
        // The value planted before the run is still there, so no drawing replaced it during the
        // 150 cycles.
        QCOMPARE(w.View().Picture().m_maxima.maxEnergy, 123.0);

        CQuorvelDoc drawn;
        // Random state 1 and 25 members are what the fixture's world is built from, so both worlds
        // start alike.
        drawn.m_random.state = 1;
        drawn.NewWorld(25);
        drawn.m_paused = 0;
        NullSurface surface;
        WorldPicture drawnPicture(drawn);
        // Runs to the same cycle as the unseen world, since bytes are comparable only at equal
        // cycles.
        while (drawn.m_cycle < w.doc.m_cycle) {
            AdvanceAndDraw(drawnPicture, surface);
        }
        std::vector<unsigned char> drawnBytes;
        std::vector<unsigned char> unseenBytes;
        QCOMPARE(WorldToBytes(drawn, drawnBytes), 0);
        QCOMPARE(WorldToBytes(w.doc, unseenBytes), 0);
        // Comparing the serialised bytes covers everything the world format stores, not just a few
        // chosen figures.
        QVERIFY(drawnBytes == unseenBytes);
        drawn.SetModifiedFlag(false);
        w.doc.SetModifiedFlag(false);
    }

    // The pace pane says how fast the world goes and how it is drawn.
    void pacePaneTellsThePace()
    {
        ShownWorld w;
        ObserveController& observe = w.frame->Observe();
        QVERIFY2(observe.PacePane()->text().contains(QStringLiteral("Paused")), qPrintable(observe.PacePane()->text()));
        QVERIFY2(observe.PacePane()->text().contains(QStringLiteral("drawn every cycle")),
                 qPrintable(observe.PacePane()->text()));
        w.frame->Action(ID_SIMULATION_PAUSE)->trigger();
        w.frame->Action(ID_SPEED_FASTER)->trigger();
        w.frame->Action(ID_SPEED_FASTER)->trigger();
        QString text = observe.PacePane()->text();
        QVERIFY2(!text.contains(QStringLiteral("Paused")), qPrintable(text));
        // Two presses of Faster take the drawing from every cycle to every third.
        QVERIFY2(text.contains(QStringLiteral("drawn every 3 cycles")), qPrintable(text));
        w.frame->Action(ID_OBSERVE_DRAW_NOTHING)->trigger();
        observe.UpdatePacePane();
        text = observe.PacePane()->text();
        QVERIFY2(text.contains(QStringLiteral("cycles/s, drawing nothing")), qPrintable(text));
        // The lowest int is written as a subtraction because 2147483648 does not fit an int. With
        // its sign it is also the longest int to print, at 11 characters, so the pane is tried
        // with an extreme text.
        const QString longest = ObserveController::PaceText(-2147483647 - 1, 1000, 999999.0, true, false, 32, true);
        QVERIFY(observe.PacePane()->fontMetrics().horizontalAdvance(longest) <= observe.PacePane()->width());
        w.frame->Action(ID_SIMULATION_PAUSE)->trigger();
        w.doc.SetModifiedFlag(false);
    }

    // One way of writing the figures a user reads.
    void figuresReadAlike_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 50710.0 << "50710";
        // Fractions are cut to four significant digits: 4.979492188 becomes 4.979.
        QTest::newRow("generation") << 4.979492188 << "4.979";
        QTest::newRow("short") << 3.25 << "3.25";
        QTest::newRow("energy") << 0.874310412827633 << "0.8743";
        // The whole part is never shortened: four significant digits would give 1.235e+04, but the
        // text is 12346.
        QTest::newRow("large") << 12345.678 << "12346";
        // Leading zeros are not significant, so the four digits are 1235, rounded up from 123456.
        QTest::newRow("small") << 0.000123456 << "0.0001235";
        // A value this small does get an exponent, while the large one in the next row is written
        // out in full.
        QTest::newRow("tiny") << 1.5e-7 << "1.5e-07";
        QTest::newRow("huge") << 2.5e12 << "2500000000000";
        QTest::newRow("negative") << -0.5 << "-0.5";
        QTest::newRow("zero") << 0.0 << "0";
    }

    void figuresReadAlike()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(FigureText(value), text);
    }

    // Axis labels: no exponent, neighbouring ticks told apart.
    void axisLabelsReadAlike_data()
    {
        QTest::addColumn<double>("low");
        QTest::addColumn<double>("high");
        QTest::addColumn<QString>("format");
        QTest::newRow("events") << 0.0 << 60000.0 << "%.0f";
        QTest::newRow("fractions") << 0.0 << 1.0 << "%.1f";
        // Three ticks from 0.5 to 1 stand at 0.5, 0.75 and 1. One decimal could not show 0.75, so
        // two are needed.
        QTest::newRow("quarters") << 0.5 << 1.0 << "%.2f";
        QTest::newRow("cycles") << 100.0 << 300.0 << "%.0f";
    }

    void axisLabelsReadAlike()
    {
        QFETCH(double, low);
        QFETCH(double, high);
        QFETCH(QString, format);
        // The last argument is the number of ticks. From 0 to 1, three ticks give 0, 0.5 and 1,
        // for which one decimal is enough.
        QCOMPARE(AxisLabelFormat(low, high, 3), format);
    }

    // The charts after a run: every axis labelled without exponents, so the
    // events axis reads in whole numbers.
    void chartAxesCarryPlainFigures()
    {
        ShownWorld w;
        StatsDock* dock = w.frame->Observe().Statistics();
        dock->show();
        RunCycles(w, 500);
        dock->Rebuild();
        QVERIFY(!dock->ChartsEmpty());
        for (QValueAxis* axis : dock->Axes()) {
            QVERIFY(axis->labelsVisible());
            // The g format can switch to an exponent and e always writes one, so neither letter
            // may appear in the format.
            QVERIFY2(!axis->labelFormat().contains(QLatin1Char('g')) && !axis->labelFormat().contains(QLatin1Char('e')),
                     qPrintable(axis->labelFormat()));
        }
        w.doc.SetModifiedFlag(false);
    }

    // Edit Glidon shows at most 15 significant digits, and OK without an
    // edit keeps the energy's every bit.
    void editGlidonShowsFifteenDigitsAndKeepsTheValue()
    {
        EditGlidonData data;
        data.m_energy = 0.1 + 0.2; // 0.30000000000000004: 17 digits to be exact
        data.m_age = 5;
        data.Show();
        const std::string text = data.form.Field(IDC_GLIDON_ENERGY).text;
        QCOMPARE(QString::fromStdString(text), QStringLiteral("0.3"));
        // Accept returns a failure if there is one, so an empty result means the fields were
        // taken.
        QVERIFY(!data.Accept().has_value());
        // Compared with == on purpose: QCOMPARE allows doubles a small tolerance and would take
        // 0.3 for 0.1 + 0.2.
        QVERIFY(data.m_energy == 0.1 + 0.2);
        // Typed in, the text is taken as typed.
        data.Show();
        data.form.Field(IDC_GLIDON_ENERGY).text = "0.3";
        // An edit is recognised by the text differing from what was shown. Without this line the
        // typed "0.3" would equal the shown text, and the old value would be kept.
        data.form.Field(IDC_GLIDON_ENERGY).shown = "x"; // as if edited
        QVERIFY(!data.Accept().has_value());
        QVERIFY(data.m_energy == 0.3);
    }
};

// Supplies main() with a QApplication. The moc output is included below because the Q_OBJECT class
// is defined in this source file and not in a header.
QTEST_MAIN(TestBenchFaults)
#include "test_bench_faults.moc"
