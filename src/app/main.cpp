// Quorvel, the desktop program.
#include <cstdio>

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "base/build_info.h"
#include "main_frame.h"
#include "quorvel_app.h"
#include "quorvel_view.h"
#include "record_mode.h"
#include "screenshot_mode.h"
#include "toolbar_icons.h"
#include "world/worker_pool.h"

namespace {

// Has to run before the parser processes the arguments, because --version prints the name and
// version set here. Both paths through main call it.
void DescribeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    // --version names the commit and the build too, as quorvel-sim's does.
    QCoreApplication::setApplicationVersion(QString::fromStdString(BuildDescription()));
}

// The desktop entry the windows belong to, so that the desktop shows them
// with the installed icon and name.
void NameDesktopEntry() { QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvel.Quorvel")); }

// --help and --version answer on the terminal without a display.
bool AsksForHelpOrVersion(int argc, char* argv[])
{
    // Starts at 1 to pass over the program's name. The raw arguments are searched because the
    // answer decides which kind of application object main creates, so none exists yet.
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v"
            || arg == "--version") {
            return true;
        }
    }
    return false;
}

// The options beside the file name; every one is added to the parser.
struct ExtraOptions {
    QCommandLineOption record{QStringLiteral("record"),
                              QCoreApplication::translate("main", "Without a window, on the offscreen platform: run a new world (or "
                                             "the file) for --cycles cycles and write every --every-th drawn "
                                             "cycle into <dir> as numbered PNG frames, then quit."),
                              QStringLiteral("dir")};
    // The defaults of these options are text, just as typed values are, and go through the same
    // conversion to numbers in main.
    QCommandLineOption every{QStringLiteral("every"), QCoreApplication::translate("main", "The K of --record (default 1)."),
                             QStringLiteral("k"), QStringLiteral("1")};
    QCommandLineOption cycles{QStringLiteral("cycles"), QCoreApplication::translate("main", "The cycles of --record (default 1000)."),
                              QStringLiteral("n"), QStringLiteral("1000")};
    QCommandLineOption screenshotPopulation{
        QStringLiteral("screenshot-population"),
        QCoreApplication::translate("main", "The population of the --screenshot world (default 25)."), QStringLiteral("n"),
        QStringLiteral("25")};
    QCommandLineOption screenshotObserve{
        QStringLiteral("screenshot-observe"),
        QCoreApplication::translate("main", "Show the statistics and brain windows in the --screenshot picture, with the fittest "
                       "animat selected.")};
    QCommandLineOption screenshotShow{
        QStringLiteral("screenshot-show"),
        QCoreApplication::translate("main", "What the --screenshot picture shows: family-tree or population (that "
                                            "window), selection (the fittest animat ringed) or fit (Zoom to Fit "
                                            "first)."),
        QStringLiteral("what")};
    QCommandLineOption screenshotFast{
        QStringLiteral("screenshot-draw-nothing"),
        QCoreApplication::translate("main", "Run the --screenshot cycles with Draw Nothing, for long runs.")};
    // Has no default value: ThreadsAskedFor tells "not given" from a number by asking whether the
    // option is set. The help text names the core count of the machine it runs on.
    QCommandLineOption threads{QStringLiteral("threads"),
                               QCoreApplication::translate("main", "Threads for the simulation cycle, 1 to 1024 "
                                                                   "(default: all cores, %1 here).")
                                   .arg(WorkerPool::AllCores()),
                               QStringLiteral("n")};
};

// The options are built on the first call, which comes from SetUpParser once an application object
// exists, and not before main as a global would be. Adding an option and asking for its value
// later go through the same object.
ExtraOptions& Extra()
{
    static ExtraOptions options;
    return options;
}

// --record runs without a window: the offscreen platform is chosen before
// the application starts, whatever the session would choose.
bool AsksToRecord(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        // Accepts both spellings, "--record dir" and "--record=dir". The equals sign in the prefix
        // keeps a longer option that merely begins with the same letters from matching.
        if (arg == "--record" || arg.startsWith("--record=")) {
            return true;
        }
    }
    return false;
}

// The thread count asked for, 0 for all cores; -1 when the value is no count.
int ThreadsAskedFor(const QCommandLineParser& parser)
{
    if (!parser.isSet(Extra().threads)) {
        return 0;
    }
    bool ok = false;
    const int n = parser.value(Extra().threads).toInt(&ok);
    // 0 is kept for the option being absent, so a typed 0 is refused like any other value out of
    // range. "8" gives 8, while "0", "1025" and "four" all give -1.
    return ok && n >= 1 && n <= 1024 ? n : -1;
}

// Shared by the terminal path and the windowed one, so that --help lists the same options the
// program accepts. An option has to be added here before main can ask the parser for it.
void SetUpParser(QCommandLineParser& parser, const QCommandLineOption& screenshot,
                 const QCommandLineOption& screenshotCycles)
{
    parser.setApplicationDescription(QCoreApplication::translate(
        "main", "Quorvel, an artificial-life simulator: animats that glide, see, ram and breed.\n"
                "Without a file a new world is set up in the Welcome dialog."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QCoreApplication::translate("main", "A saved world (.sim) to open."),
                                 QStringLiteral("[file]"));
    parser.addOption(screenshot);
    parser.addOption(screenshotCycles);
    parser.addOption(Extra().screenshotPopulation);
    parser.addOption(Extra().screenshotObserve);
    parser.addOption(Extra().screenshotShow);
    parser.addOption(Extra().screenshotFast);
    parser.addOption(Extra().record);
    parser.addOption(Extra().every);
    parser.addOption(Extra().cycles);
    parser.addOption(Extra().threads);
}

} // namespace

int main(int argc, char* argv[])
{
    // This option and the next live in main because both parsers and the screenshot branch below
    // need the same objects.
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QCoreApplication::translate("main",
                                    "Start a new world at the default settings without the Welcome dialog, run "
                                    "it for --screenshot-cycles cycles, save a picture of the main window as PNG "
                                    "to <png> and quit."),
        QStringLiteral("png"));
    const QCommandLineOption screenshotCycles(QStringLiteral("screenshot-cycles"),
                                              QCoreApplication::translate("main", "Cycles to run before the screenshot (default 500)."),
                                              QStringLiteral("n"), QStringLiteral("500"));
    if (AsksForHelpOrVersion(argc, argv)) {
        // A QCoreApplication loads no platform plugin, so this works over a plain terminal where a
        // QApplication could not start.
        QCoreApplication terminal(argc, argv);
        DescribeProgram();
        QCommandLineParser parser;
        SetUpParser(parser, screenshot, screenshotCycles);
        parser.process(terminal); // prints and ends the program
        return 0;
    }

    if (AsksToRecord(argc, argv)) {
        // Qt reads this variable while the QApplication is constructed, so setting it any later
        // would have no effect.
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    DescribeProgram();
    NameDesktopEntry();
    QApplication::setWindowIcon(ProgramIcon());
    QCommandLineParser parser;
    SetUpParser(parser, screenshot, screenshotCycles);
    // Ends the program with a message when an option is unknown or lacks its value, so the code
    // below sees only options that were recognised.
    parser.process(application);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        // Prints the help and exits with status 2; it does not return. From here on there is at
        // most one file.
        parser.showHelp(2);
    }

    // Checked ahead of the modes, so that recording, the screenshot and the normal window all
    // start from a valid count or 0.
    const int threads = ThreadsAskedFor(parser);
    if (threads < 0) {
        std::fputs(qPrintable(QCoreApplication::translate("main", "quorvel: --threads takes a number from 1 to 1024.\n")),
                   stderr);
        // Status 2 marks a mistake on the command line, as it does for too many files and for bad
        // --every or --cycles values.
        return 2;
    }

    if (parser.isSet(Extra().record)) {
        // Each conversion has its own flag, because a second one sharing it would overwrite the
        // first one's failure.
        bool everyOk = false;
        bool cyclesOk = false;
        const int every = parser.value(Extra().every).toInt(&everyOk);
        // Read as a long long, so a run may have more cycles than an int can count.
        const long long cycles = parser.value(Extra().cycles).toLongLong(&cyclesOk);
        if (!everyOk || !cyclesOk) {
            std::fputs(qPrintable(QCoreApplication::translate("main", "quorvel: --every and --cycles take whole numbers\n")),
                       stderr);
            return 2;
        }
        // Recording returns before the CQuorvelApp below is constructed, which is why the thread
        // count is passed along as an argument. An empty file name stands for a new world.
        return RunRecordMode(parser.value(Extra().record), every, cycles,
                             files.isEmpty() ? QString() : files.first(), threads);
    }

    // Declared after the QApplication and therefore destroyed before it, as Qt requires of any
    // widget still alive at that point.
    CQuorvelApp app;
    // Set before either branch runs a cycle, so it holds for the screenshot run and the
    // interactive one alike.
    app.Document().SetCycleThreads(threads);
    if (parser.isSet(screenshot)) {
        ScreenshotOptions options;
        options.population = parser.value(Extra().screenshotPopulation).toInt();
        options.observe = parser.isSet(Extra().screenshotObserve);
        options.show = parser.value(Extra().screenshotShow);
        options.drawNothing = parser.isSet(Extra().screenshotFast);
        // Takes the place of InitInstance and the event loop call below; what it returns becomes
        // the exit status.
        return RunScreenshotMode(app, parser.value(screenshot), parser.value(screenshotCycles).toInt(), options);
    }
    // False means there is nothing to run: the program ends before the event loop, with status 0
    // because this does not count as an error.
    if (!app.InitInstance(files.isEmpty() ? QString() : files.first())) {
        return 0;
    }
    return QApplication::exec();
}
