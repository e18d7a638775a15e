/*
 * Runs the application's event loop until the world has reached the wanted cycle, then saves a
 * picture and quits. The work hangs on the idle driver's Stepped signal: the first step at or past
 * the target stops the driver, prepares the windows and starts a short timer, whose handler grabs
 * the picture. The local status both guards against a second picture and carries the result out.
 */
#include "screenshot_mode.h"

#include <cstdio>

#include <QApplication>
#include <QPixmap>
#include <QTimer>

#include "brain_dock.h"
#include "command_ids.h"
#include "family_tree_window.h"
#include "population_window.h"
#include "world_tools.h"
#include "base/world_limits.h"
#include "main_frame.h"
#include "observe_controller.h"
#include "selection.h"
#include "stats_dock.h"
#include "quorvel_app.h"
#include "quorvel_view.h"

int RunScreenshotMode(CQuorvelApp& app, const QString& pngPath, int cycles, const ScreenshotOptions& options)
{
    // A population outside the limits falls back to the default; the narrowing cast is made only
    // for one within them.
    const bool sized = options.population >= kLeastMembers && options.population <= kMostMembers;
    app.InitWithoutDialog(sized ? static_cast<std::int16_t>(options.population) : kDefaultMembers);
    CQuorvelDoc& doc = app.Document();
    CMainFrame* frame = app.MainFrame();
    if (options.observe) {
        frame->Observe().SetRememberDocks(false);
        frame->resize(1180, 760);
        frame->Observe().Statistics()->show();
        frame->Observe().Brain()->show();
    }
    if (options.drawNothing) {
        frame->View()->SetHeartbeatInterval(0);
        frame->Action(ID_OBSERVE_DRAW_NOTHING)->trigger();
    }
    doc.OnSimulationPause(); // the first world starts paused: run it
    int status = 1;
    QObject::connect(&app.Idle(), &IdleDriver::Stepped, frame, [&] {
        if (doc.m_cycle < cycles || status == 0) {
            return;
        }
        app.Idle().Stop();
        // Let the last picture reach the screen, then take it.
        if (options.observe) {
            frame->Observe().GetSelection().SelectFittest();
            frame->Observe().Statistics()->Rebuild();
            frame->Observe().UpdatePacePane();
        }
        // OnSimulationPause toggles, so it is called only while the world runs; on a paused one it
        // would start it again.
        if (doc.m_paused == 0) {
            doc.OnSimulationPause();
        }
        if (options.drawNothing) {
            // Triggered a second time, the action switches drawing back on before the picture is
            // taken.
            frame->Action(ID_OBSERVE_DRAW_NOTHING)->trigger();
        }
        QWidget* shown = frame;
        if (!options.show.isEmpty()) {
            frame->Observe().GetSelection().SelectFittest();
        }
        if (options.show == QStringLiteral("fit")) {
            frame->Action(ID_VIEW_ZOOM_FIT)->trigger();
        } else if (options.show == QStringLiteral("family-tree")) {
            frame->Action(ID_OBSERVE_FAMILY_TREE)->trigger();
            shown = frame->Tools().FamilyTree();
        } else if (options.show == QStringLiteral("population")) {
            frame->Action(ID_OBSERVE_POPULATION)->trigger();
            shown = frame->Tools().Population();
        }
        frame->Observe().UpdatePacePane();
        // shown is captured by value because it is a local of the outer handler, which has
        // returned by the time the timer fires.
        QTimer::singleShot(300, frame, [&, shown] {
            frame->UpdateCommandStates();
            status = shown->grab().save(pngPath, "PNG") ? 0 : 1;
            if (status != 0) {
                std::fprintf(stderr, "quorvel: cannot write %s\n", qPrintable(pngPath));
            }
            doc.SetModifiedFlag(false);
            QApplication::quit();
        });
        // Makes any further Stepped return at the top; the timer's handler then stores the real
        // outcome.
        status = 0;
    });
    const int result = QApplication::exec();
    return result != 0 ? result : status;
}
