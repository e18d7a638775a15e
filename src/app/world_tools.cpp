/*
 * Connects view and simulation commands to the view, the selection and the document, and watches
 * the running world for a stop condition or its extinction. The constructor wires the actions,
 * creates the two windows and registers m_watch with the document, whose callbacks lead to
 * CycleDone and MembersReplaced. RunUntil stores a condition in m_until; CycleDone tests it,
 * clears it once met and pauses the world. Messages to the user about all this go to the status
 * bar.
 */
#include "world_tools.h"

#include <algorithm>

#include <QAction>
#include <QFileInfo>
#include <QMainWindow>
#include <QMessageBox>
#include <QStatusBar>

#include "animat/animat.h"
#include "command_ids.h"
#include "figure_format.h"
#include "world/world_stats.h"
#include "family_tree_window.h"
#include "population_window.h"
#include "observe_controller.h"
#include "quorvel_view.h"
#include "run_until_dialog.h"
#include "selection.h"
#include "world/quorvel_doc.h"

namespace {

// Messages of the status bar that the user should have time to read.
constexpr int kNoticeMs = 15000;

} // namespace

WorldTools::WorldTools(const FrameParts& parts, ObserveController& observe)
    : QObject(parts.window), m_parts(parts), m_observe(observe), m_doc(*parts.doc)
{
    CQuorvelView* view = m_parts.view;
    connect(m_parts.Action(ID_VIEW_ZOOM_FIT), &QAction::triggered, this, [this, view] {
        view->ZoomToFit();
        m_parts.updateCommandStates();
    });
    connect(m_parts.Action(ID_VIEW_ZOOM_SELECTION), &QAction::triggered, this, [this] {
        ZoomToSelection();
        m_parts.updateCommandStates();
    });
    connect(m_parts.Action(ID_VIEW_REFRESH), &QAction::triggered, view, &CQuorvelView::RedrawCanvas);
    connect(m_parts.Action(ID_SIMULATION_RUN_UNTIL), &QAction::triggered, this, &WorldTools::OnRunUntil);
    connect(m_parts.Action(ID_SIMULATION_WORLD_INFO), &QAction::triggered, this, &WorldTools::OnWorldInfo);

    Selection& selection = m_observe.GetSelection();
    connect(&selection, &Selection::Changed, this, [this, view, &selection] {
        // With nothing selected the view gets index -1 in place of a member.
        view->SetMarkedMember(selection.Animat() != nullptr ? selection.Index() : -1);
        m_parts.Action(ID_VIEW_ZOOM_SELECTION)->setEnabled(selection.Animat() != nullptr);
    });
    // The handler above runs only when the selection changes, so the action's starting state is
    // set here.
    m_parts.Action(ID_VIEW_ZOOM_SELECTION)->setEnabled(selection.Animat() != nullptr);

    m_familyTree = new FamilyTreeWindow(m_doc, selection, m_parts.window);
    m_population = new PopulationWindow(m_doc, m_parts.window);
    // Keeps a checkable action and its window in step both ways: the action shows or hides the
    // window, and a window that hides itself unchecks the action. setChecked does not emit
    // triggered, so the second connection never sets off the first.
    auto toggles = [this](int id, auto* window, auto hidden) {
        connect(m_parts.Action(id), &QAction::triggered, window, [window](bool on) {
            window->setVisible(on);
            if (on) {
                window->raise();
                window->activateWindow();
            }
        });
        connect(window, hidden, m_parts.Action(id), [this, id] { m_parts.Action(id)->setChecked(false); });
    };
    toggles(ID_OBSERVE_FAMILY_TREE, m_familyTree, &FamilyTreeWindow::Hidden);
    toggles(ID_OBSERVE_POPULATION, m_population, &PopulationWindow::Hidden);
    m_doc.AddObserver(&m_watch);
}

// The document holds a pointer to m_watch, a member of this object, so it must be given up here;
// the document therefore has to outlive this object.
WorldTools::~WorldTools() { m_doc.RemoveObserver(&m_watch); }

bool WorldTools::ZoomToSelection()
{
    const CAnimat* animat = m_observe.GetSelection().Animat();
    if (animat == nullptr) {
        return false;
    }
    // Only ever zooms in: a level of 3 becomes 8, while 12 stays 12.
    const std::int16_t zoom = std::max(m_doc.m_glidonParams.zoom, kSelectionZoom);
    return m_parts.view->ZoomTo(animat->m_x, animat->m_y, zoom);
}

// Each text is a whole clause, because it has to read well after "Running until" as well as after
// "Stopped at cycle 40:".
QString WorldTools::StopText(const StopCondition& condition) const
{
    switch (condition.kind) {
    case StopCondition::Kind::kCycle:
        return tr("cycle %1 is reached").arg(condition.value);
    case StopCondition::Kind::kExtinct:
        return tr("no member is alive");
    case StopCondition::Kind::kBelow:
        return tr("fewer than %1 members are alive").arg(condition.value);
    case StopCondition::Kind::kNone:
        break;
    }
    return QString();
}

void WorldTools::RunUntil(const StopCondition& condition)
{
    // A condition that already holds also drops an older one still waiting, and the world is
    // neither started nor paused.
    if (condition.Met(m_doc)) {
        m_until = StopCondition{};
        m_parts.window->statusBar()->showMessage(tr("Run Until: already so, %1.").arg(StopText(condition)), kNoticeMs);
        return;
    }
    m_until = condition;
    m_parts.window->statusBar()->showMessage(tr("Running until %1.").arg(StopText(condition)), kNoticeMs);
    // Triggering the action takes the same path as the user choosing the command. A world that
    // already runs is left alone.
    if (m_doc.m_paused) {
        m_parts.Action(ID_SIMULATION_PAUSE)->trigger();
    }
}

void WorldTools::OnRunUntil()
{
    RunUntilDialog dialog(m_doc.m_cycle, LivingCount(m_doc), m_parts.window);
    // A condition still waiting is offered again for editing; if the dialog is cancelled, it stays
    // in force unchanged.
    if (m_until.kind != StopCondition::Kind::kNone) {
        dialog.SetCondition(m_until);
    }
    if (dialog.exec() == QDialog::Accepted) {
        RunUntil(dialog.Condition());
    }
}

void WorldTools::CycleDone()
{
    if (m_until.kind != StopCondition::Kind::kNone && m_until.Met(m_doc)) {
        // The copy keeps the condition for the message below, while clearing m_until makes it stop
        // the world only once.
        const StopCondition met = m_until;
        m_until = StopCondition{};
        if (!m_doc.m_paused) {
            m_doc.OnSimulationPause(); // the step under way ends with this cycle
        }
        m_parts.window->statusBar()->showMessage(
            tr("Stopped at cycle %1: %2.").arg(m_doc.m_cycle).arg(StopText(met)), kNoticeMs);
    }
    // Dead members of an Intercourse world are never replaced: once none is
    // alive the world has died out, and the user is told once.
    if (m_doc.m_intercourse && m_doc.m_count > 0) {
        // m_diedOutTold holds the notice back in later cycles and is reset as soon as a member
        // lives again. The test of m_count above keeps a document without members from passing for
        // an extinct world.
        const bool gone = LivingCount(m_doc) == 0;
        if (gone && !m_diedOutTold) {
            m_diedOutTold = true;
            // The timeout of 0 keeps this notice until another message replaces it. Shown after
            // the stop notice, it takes that one's place when both fall in the same cycle.
            m_parts.window->statusBar()->showMessage(
                tr("This Intercourse world died out in cycle %1: no member is alive, and the dead are not "
                   "replaced.")
                    .arg(m_doc.m_cycle - 1),
                0);
        } else if (!gone) {
            m_diedOutTold = false;
        }
    }
}

void WorldTools::MembersReplaced()
{
    // As long as there are members, a waiting condition survives the replacement and goes on being
    // tested.
    if (m_doc.m_count == 0) {
        m_until = StopCondition{}; // another world comes
    }
    m_diedOutTold = false;
}

QString WorldTools::WorldInfoText() const
{
    const WorldStats stats = ComputeStats(m_doc);
    const QString path = QString::fromStdString(m_doc.GetPathName());
    QString text;
    auto row = [&text](const QString& name, const QString& value) {
        // Values are escaped because the text is shown as HTML: a file name with "<" in it would
        // otherwise be read as a tag. Passing both strings to one arg call also keeps a "%1"
        // inside a name from being taken for a placeholder.
        text += QStringLiteral("<tr><td>%1</td><td>&nbsp;&nbsp;%2</td></tr>").arg(name, value.toHtmlEscaped());
    };
    text += QStringLiteral("<table>");
    // The first arg fills both places marked %1. Seed 7 with 100 members and intercourse gives "7
    // (quorvel-sim --seed 7 --population 100 --intercourse builds the same world)".
    row(tr("Seed"), m_doc.m_seedKnown
                        ? tr("%1 (quorvel-sim --seed %1 --population %2%3 builds the same world)")
                              .arg(m_doc.m_seed)
                              .arg(m_doc.m_count)
                              .arg(m_doc.m_intercourse ? QStringLiteral(" --intercourse") : QString())
                        : tr("not known: the world was opened from a file"));
    row(tr("File"), path.isEmpty() ? tr("none yet") : QFileInfo(path).absoluteFilePath());
    row(tr("Cycle"), QString::number(m_doc.m_cycle));
    row(tr("Members"), tr("%1, %2 alive").arg(stats.members).arg(stats.living));
    row(tr("Intercourse"), m_doc.m_intercourse ? tr("on: touching animats breed, the dead stay dead")
                                               : tr("off: the dead are replaced at once"));
    row(tr("Brain nodes"), tr("%1 (%2 hidden)").arg(m_doc.m_animatParams.nodeCount).arg(m_doc.m_animatParams.nodeCount - 8));
    row(tr("Mean energy"), FigureText(stats.meanEnergy));
    row(tr("Generations"), tr("mean %1, largest %2").arg(FigureText(stats.meanGeneration), FigureText(stats.maxGeneration)));
    row(tr("Homogenesis"), FigureText(stats.homogenesis));
    row(tr("Generator now"), QString::number(m_doc.m_random.state));
    row(tr("Drawn"), m_doc.m_redrawEvery == 1 ? tr("every cycle") : tr("every %1 cycles").arg(m_doc.m_redrawEvery));
    text += QStringLiteral("</table>");
    return text;
}

void WorldTools::OnWorldInfo()
{
    QMessageBox box(QMessageBox::Information, tr("World Info"), WorldInfoText(), QMessageBox::Ok, m_parts.window);
    box.setTextFormat(Qt::RichText);
    // Lets the user select and copy the seed and the command line.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}
