#include "screenshot_mode.h"

#include <cstdio>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "main_frame.h"
#include "quorvel_app.h"
#include "quorvel_view.h"

int RunScreenshotMode(CQuorvelApp& app, const QString& pngPath, int cycles)
{
    app.InitWithoutDialog();
    CQuorvelDoc& doc = app.Document();
    CMainFrame* frame = app.MainFrame();
    doc.OnSimulationPause(); // the first world starts paused: run it
    int status = 1;
    QObject::connect(&app.Idle(), &IdleDriver::Stepped, frame, [&] {
        if (doc.m_cycle < cycles || status == 0) {
            return;
        }
        app.Idle().Stop();
        // Let the last picture reach the screen, then take it.
        QTimer::singleShot(200, frame, [&] {
            frame->UpdateCommandStates();
            status = frame->grab().save(pngPath, "PNG") ? 0 : 1;
            if (status != 0) {
                std::fprintf(stderr, "quorvel: cannot write %s\n", qPrintable(pngPath));
            }
            doc.SetModifiedFlag(false);
            QApplication::quit();
        });
        status = 0;
    });
    const int result = QApplication::exec();
    return result != 0 ? result : status;
}
