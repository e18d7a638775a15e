// Quorvel, the desktop program.
#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>

#include "main_frame.h"
#include "quorvel_app.h"
#include "quorvel_view.h"
#include "screenshot_mode.h"
#include "toolbar_icons.h"

namespace {

void DescribeProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("Quorvel"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUORVEL_VERSION));
}

// The desktop entry the windows belong to, so that the desktop shows them
// with the installed icon and name.
void NameDesktopEntry() { QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvel.Quorvel")); }

// --help and --version answer on the terminal without a display.
bool AsksForHelpOrVersion(int argc, char* argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "-?" || arg == "--help-all" || arg == "-v"
            || arg == "--version") {
            return true;
        }
    }
    return false;
}

void SetUpParser(QCommandLineParser& parser, const QCommandLineOption& screenshot,
                 const QCommandLineOption& screenshotCycles)
{
    parser.setApplicationDescription(QStringLiteral(
        "Quorvel, an artificial-life simulator: animats that glide, see, ram and breed.\n"
        "Without a file a new world is set up in the Welcome dialog."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A saved world (.sim) to open."),
                                 QStringLiteral("[file]"));
    parser.addOption(screenshot);
    parser.addOption(screenshotCycles);
}

} // namespace

int main(int argc, char* argv[])
{
    const QCommandLineOption screenshot(
        QStringLiteral("screenshot"),
        QStringLiteral("Start a new world at the default settings without the Welcome dialog, run it for "
                       "--screenshot-cycles cycles, save a picture of the main window as PNG to <png> "
                       "and quit."),
        QStringLiteral("png"));
    const QCommandLineOption screenshotCycles(QStringLiteral("screenshot-cycles"),
                                              QStringLiteral("Cycles to run before the screenshot (default 500)."),
                                              QStringLiteral("n"), QStringLiteral("500"));
    if (AsksForHelpOrVersion(argc, argv)) {
        QCoreApplication terminal(argc, argv);
        DescribeProgram();
        QCommandLineParser parser;
        SetUpParser(parser, screenshot, screenshotCycles);
        parser.process(terminal); // prints and ends the program
        return 0;
    }

    QApplication application(argc, argv);
    DescribeProgram();
    NameDesktopEntry();
    QApplication::setWindowIcon(ProgramIcon());
    QCommandLineParser parser;
    SetUpParser(parser, screenshot, screenshotCycles);
    parser.process(application);

    const QStringList files = parser.positionalArguments();
    if (files.size() > 1) {
        parser.showHelp(2);
    }

    CQuorvelApp app;
    if (parser.isSet(screenshot)) {
        return RunScreenshotMode(app, parser.value(screenshot), parser.value(screenshotCycles).toInt());
    }
    if (!app.InitInstance(files.isEmpty() ? QString() : files.first())) {
        return 0;
    }
    return QApplication::exec();
}
