/*
 * Records a world to picture frames with nobody at the controls. RunRecordMode fills a document,
 * builds a main frame on it, starts the recording and then steps the view in a loop of its own
 * instead of leaving that to the event loop. What the recorder reports after the loop decides the
 * exit status.
 */
#include "record_mode.h"

#include <cstdio>

#include <QApplication>

#include "base/world_limits.h"
#include "frame_recorder.h"
#include "io/document_files.h"
#include "main_frame.h"
#include "observe_controller.h"
#include "quorvel_view.h"
#include "brain_dock.h"
#include "stats_dock.h"
#include "view/dialog_host.h"
#include "world/quorvel_doc.h"

namespace {

// Failures go to stderr, which keeps them apart from the frame count printed to stdout.
void Complain(const QString& message) { std::fprintf(stderr, "%s\n", qPrintable(message)); }

} // namespace

int RunRecordMode(const QString& folder, int every, long long cycles, const QString& file, int threads)
{
    if (every < 1 || cycles < 0) {
        Complain(QCoreApplication::translate("main", "quorvel: --every needs a number of at least 1 and --cycles one of at least 0"));
        return 2;
    }
    CQuorvelDoc doc;
    doc.SetCycleThreads(threads);
    if (file.isEmpty()) {
        doc.NewWorld(kDefaultMembers);
    } else {
        std::string error;
        if (!OnOpenDocument(doc, file.toStdString(), error)) {
            Complain(QCoreApplication::translate("main", "quorvel: %1: %2").arg(file, QString::fromStdString(error)));
            return 3;
        }
    }
    NullDialogHost noDialogs; // a recording asks nobody
    // Declared after doc and noDialogs, which it is built on, so it is destroyed before them.
    CMainFrame frame(doc, noDialogs);
    // The frames show the view alone, at the same size on every run.
    frame.Observe().SetRememberDocks(false);
    frame.Observe().Statistics()->hide();
    frame.Observe().Brain()->hide();
    frame.resize(820, 680);
    frame.show();
    QApplication::processEvents();
    frame.Observe().SetQuiet(true);
    QString error;
    if (!frame.Observe().StartRecording(folder, every, error)) {
        Complain(QCoreApplication::translate("main", "quorvel: %1").arg(error));
        return 3;
    }
    doc.m_paused = 0;
    CQuorvelView& view = *frame.View();
    for (long long t = 0; t < cycles; ++t) {
        view.IdleStep();
        if (!frame.Observe().Frames().Recording()) {
            break; // a frame could not be written; the message is shown below
        }
        // True at t = 0, 64, 128 and so on: queued events still get handled, without paying for it
        // in every cycle.
        if (t % 64 == 0) {
            QApplication::processEvents();
        }
    }
    // Both are read before StopRecording, because a recorder that is still recording here is the
    // sign that no frame failed.
    const bool recorded = frame.Observe().Frames().Recording();
    const int written = frame.Observe().Frames().FramesWritten();
    frame.Observe().StopRecording();
    doc.SetModifiedFlag(false);
    frame.hide();
    if (!recorded) {
        return 3;
    }
    std::printf("%s\n", qPrintable(QCoreApplication::translate("main", "%1 frames written to %2").arg(written).arg(folder)));
    return 0;
}
