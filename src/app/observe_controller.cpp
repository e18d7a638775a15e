/*
 * Ties the running world to the tools that observe it. World events arrive through m_watch and
 * feed the statistics, lineage, phylogeny and settings records first, and the windows and colours
 * that read them afterwards. Signals of the view drive selection, following and frame recording,
 * while a half-second timer turns the count of finished cycles into a speed. The command states
 * are copied back from the real state by UpdateStates, so a cancelled or failed command does not
 * leave a wrong check mark. The constructor's order matters: actions, selection and docks must
 * exist before the commands are connected, and the records are started before the world is
 * observed.
 */
#include "observe_controller.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSaveFile>
#include <QStatusBar>
#include <QToolBar>

#include "animat/animat.h"
#include "app_settings.h"
#include "brain_dock.h"
#include "export_file.h"
#include "command_ids.h"
#include "glidon/human_glidon.h"
#include "picture_export.h"
#include "quorvel_view.h"
#include "selection.h"
#include "stats_dock.h"
#include "view/family_colour.h"
#include "view/pick_and_edit.h"
#include "world/phylogeny_watch.h"
#include "world/quorvel_doc.h"
#include "world/world_stats.h"

namespace {

// Joined as section/key, for instance Observe/StatisticsShown. Changing one of these strings makes
// the program forget the choice users have already stored.
const char* const kObserveSection = "Observe";
const char* const kStatisticsShownKey = "StatisticsShown";
const char* const kBrainShownKey = "BrainShown";

// The Observe commands on the toolbar, after the others; 0 is a separator.
const int kObserveButtons[] = {
    0, ID_OBSERVE_STATISTICS, ID_OBSERVE_BRAIN, 0, ID_OBSERVE_STEP, ID_OBSERVE_DRAW_NOTHING,
    ID_OBSERVE_FOLLOW, ID_OBSERVE_RECORD,
};

// Limits each coordinate to the 16 bits of a WindowPoint instead of letting it wrap: 40000 becomes
// 32767, where a plain cast would give -25536 and pick on the wrong side.
WindowPoint ToWindowPoint(QPoint p)
{
    auto clamp = [](int v) { return static_cast<std::int16_t>(v < -32768 ? -32768 : (v > 32767 ? 32767 : v)); };
    return WindowPoint{clamp(p.x()), clamp(p.y())};
}

// Writes the whole text or leaves the old file as it was.
bool WriteTextFile(const QString& path, const std::string& text, QString& error)
{
    // QSaveFile writes to a temporary file and puts it in place of the old one only in commit().
    // Every early way out, a short write included, drops the temporary file and keeps the old one.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(text.data(), static_cast<qint64>(text.size())) != static_cast<qint64>(text.size()) ||
        !file.commit()) {
        error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

// Builds everything in dependency order. The world and the view in parts are used until the
// destructor has run, so they must outlive this object.
ObserveController::ObserveController(const FrameParts& parts)
    : QObject(parts.window), m_parts(parts), m_doc(*parts.doc)
{
    // Relies on the ids from Statistics to Record being consecutive. A command outside that range
    // has to be listed in the second loop, or Act() returns null for it and connecting it fails.
    for (int id = ID_OBSERVE_STATISTICS; id <= ID_OBSERVE_RECORD; ++id) {
        m_actions.insert(id, m_parts.Action(id));
    }
    for (int id : {ID_OBSERVE_FAMILY_TREE, ID_OBSERVE_POPULATION, ID_OBSERVE_EXPORT_PHYLOGENY,
                   ID_FILE_EXPORT_SETTINGS_LOG}) {
        m_actions.insert(id, m_parts.Action(id));
    }
    // Must come before CreateDocks, which hands the selection to the brain window by reference.
    m_selection = new Selection(m_doc, this);
    CreateMenu();
    CreateDocks();
    ConnectCommands();

    m_pacePane = new QLabel(m_parts.window->statusBar());
    m_pacePane->setObjectName(QStringLiteral("pacePane"));
    m_pacePane->setFrameShape(QFrame::Panel);
    m_pacePane->setFrameShadow(QFrame::Sunken);
    // Wide enough for the largest figures, and fixed, so that the figures
    // changing twice a second ask for no new layout of the window.
    // Wide enough for the longest text it may show, and fixed, so that the
    // figures changing twice a second ask for no new layout of the window.
    const std::int32_t widest = -2147483647 - 1;
    int longest = 0;
    // Measures both wordings, "drawing nothing" and "drawn every 32 cycles", with the paused and
    // recording parts switched on, because which one is wider depends on the font and the
    // translation. The cycle used is -2147483648, the longest a 32-bit number gets with its sign.
    for (bool drawNothing : {false, true}) {
        longest = std::max(longest, m_pacePane->fontMetrics().horizontalAdvance(
                                        PaceText(widest, 1000, 999999.0, true, drawNothing, 32, true)));
    }
    m_pacePane->setFixedSize(longest + 12, m_pacePane->fontMetrics().height() + 4);
    m_parts.window->statusBar()->insertPermanentWidget(0, m_pacePane);
    m_paceClock.start();
    m_paceTimer.setInterval(500);
    connect(&m_paceTimer, &QTimer::timeout, this, &ObserveController::UpdatePacePane);
    m_paceTimer.start();
    // The records take the world's present members as their starting point. This has to be done
    // before AddObserver, so that the first event told by the world finds them ready.
    m_recorder.Reset(m_doc);
    m_lineage.Reset(m_doc.m_count);
    m_phylogeny.Start(m_doc.m_cycle, MemberGenerations(m_doc));
    m_settingsLog.Start(m_doc);
    m_brainDock->SetLineageText([this](int index) { return LineageText(index); });
    m_doc.AddObserver(&m_watch);
    UpdatePacePane();
    UpdateStates();
}

// The world holds a pointer to m_watch, a member of this object, so it must be taken off the list
// before it dies. The family colours live in the view's picture and would otherwise stay there.
ObserveController::~ObserveController()
{
    m_doc.RemoveObserver(&m_watch);
    SetColourByFamily(false);
}

void ObserveController::CreateMenu()
{
    m_menu = new QMenu(tr("&Observe"), m_parts.window);
    auto item = [this](int id) { m_menu->addAction(Act(id)); };
    item(ID_OBSERVE_STATISTICS);
    item(ID_OBSERVE_BRAIN);
    m_menu->addSeparator();
    item(ID_OBSERVE_STEP);
    item(ID_OBSERVE_DRAW_NOTHING);
    m_menu->addSeparator();
    item(ID_OBSERVE_SELECT_FITTEST);
    item(ID_OBSERVE_SELECT_OLDEST);
    item(ID_OBSERVE_FOLLOW);
    item(ID_OBSERVE_COLOUR_FAMILY);
    m_menu->addSeparator();
    item(ID_OBSERVE_FAMILY_TREE);
    item(ID_OBSERVE_POPULATION);
    m_menu->addSeparator();
    item(ID_OBSERVE_EXPORT_PICTURE);
    item(ID_OBSERVE_EXPORT_STATISTICS);
    item(ID_OBSERVE_EXPORT_PHYLOGENY);
    item(ID_OBSERVE_RECORD);
    // Between View and Help: Help is the last menu of the bar.
    const QList<QAction*> menus = m_parts.window->menuBar()->actions();
    // insertMenu puts the new menu before the action given; with an empty bar the null pointer
    // makes it append.
    m_parts.window->menuBar()->insertMenu(menus.isEmpty() ? nullptr : menus.last(), m_menu);
    // The states are refreshed each time the menu opens, so a change made elsewhere shows without
    // having been announced.
    connect(m_menu, &QMenu::aboutToShow, this, &ObserveController::UpdateStates);

    QToolBar* bar = m_parts.toolBar;
    for (int id : kObserveButtons) {
        if (id == 0) {
            bar->addSeparator();
        } else {
            bar->addAction(Act(id));
        }
    }
}

// Creates both windows, restores whether they were shown, and only then connects their signals.
// With nothing stored, both start hidden.
void ObserveController::CreateDocks()
{
    m_statsDock = new StatsDock(m_recorder, m_parts.window);
    m_brainDock = new BrainDock(m_doc, *m_selection, m_parts.window);
    m_parts.window->addDockWidget(Qt::RightDockWidgetArea, m_statsDock);
    m_parts.window->addDockWidget(Qt::BottomDockWidgetArea, m_brainDock);
    // Gives the corner to the right-hand area, so the statistics window reaches down to the bottom
    // and the brain window ends beside it.
    m_parts.window->setCorner(Qt::BottomRightCorner, Qt::RightDockWidgetArea);
    std::unique_ptr<QSettings> settings = OpenSettings();
    m_restoring = true;
    m_statsDock->setVisible(settings->value(QStringLiteral("%1/%2").arg(kObserveSection, kStatisticsShownKey), false).toBool());
    m_brainDock->setVisible(settings->value(QStringLiteral("%1/%2").arg(kObserveSection, kBrainShownKey), false).toBool());
    m_restoring = false;
    for (QDockWidget* dock : {static_cast<QDockWidget*>(m_statsDock), static_cast<QDockWidget*>(m_brainDock)}) {
        connect(dock, &QDockWidget::visibilityChanged, this, [this] {
            UpdateStates();
            RememberDocks();
        });
    }
    // A hidden statistics window gets no header figures, so whatever it shows may be old; both
    // header and charts are made anew when it appears.
    connect(m_statsDock, &QDockWidget::visibilityChanged, m_statsDock, [this](bool shown) {
        if (shown) {
            TellStatisticsNow();
            m_statsDock->Rebuild();
        }
    });
    connect(m_brainDock, &QDockWidget::visibilityChanged, m_brainDock, [this](bool shown) {
        if (shown) {
            m_brainDock->Refresh();
        }
    });
}

// Stores the state of both windows whenever either changes. isHidden() speaks of the dock's own
// state, not of whether its parent window is on the screen.
void ObserveController::RememberDocks()
{
    // A window being closed hides its docks too; that is not the user's choice.
    if (m_restoring || !m_remember || !m_parts.window->isVisible()) {
        return;
    }
    std::unique_ptr<QSettings> settings = OpenSettings();
    settings->setValue(QStringLiteral("%1/%2").arg(kObserveSection, kStatisticsShownKey), !m_statsDock->isHidden());
    settings->setValue(QStringLiteral("%1/%2").arg(kObserveSection, kBrainShownKey), !m_brainDock->isHidden());
}

void ObserveController::ConnectCommands()
{
    CQuorvelView* view = m_parts.view;
    // All commands are connected to triggered, not toggled: triggered is not emitted by
    // setChecked(), so UpdateStates can correct the check marks without running the commands
    // again.
    connect(Act(ID_OBSERVE_STATISTICS), &QAction::triggered, this, [this](bool on) {
        m_statsDock->setVisible(on);
    });
    connect(Act(ID_OBSERVE_BRAIN), &QAction::triggered, this, [this](bool on) {
        m_brainDock->setVisible(on);
    });
    connect(Act(ID_OBSERVE_STEP), &QAction::triggered, this, &ObserveController::OnStep);
    connect(Act(ID_OBSERVE_DRAW_NOTHING), &QAction::triggered, this, [this, view](bool on) {
        view->SetDrawNothing(on);
        UpdateStates();
    });
    // Switching on moves nothing by itself; the view is centred at the next drawn cycle or change
    // of selection. Switching off redraws at once, as a paused world would draw no cycle soon.
    connect(Act(ID_OBSERVE_FOLLOW), &QAction::triggered, this, [this](bool on) {
        m_follow = on;
        if (!on) {
            m_parts.view->RedrawCanvas();
        }
    });
    connect(Act(ID_OBSERVE_COLOUR_FAMILY), &QAction::triggered, this, [this](bool on) {
        SetColourByFamily(on);
        m_parts.view->RedrawCanvas();
    });
    connect(Act(ID_OBSERVE_SELECT_FITTEST), &QAction::triggered, m_selection, &Selection::SelectFittest);
    connect(Act(ID_OBSERVE_SELECT_OLDEST), &QAction::triggered, m_selection, &Selection::SelectOldest);
    connect(Act(ID_OBSERVE_EXPORT_PICTURE), &QAction::triggered, this, &ObserveController::OnExportPicture);
    connect(Act(ID_OBSERVE_EXPORT_STATISTICS), &QAction::triggered, this,
            &ObserveController::OnExportStatistics);
    connect(Act(ID_OBSERVE_RECORD), &QAction::triggered, this, &ObserveController::OnRecord);
    connect(Act(ID_OBSERVE_EXPORT_PHYLOGENY), &QAction::triggered, this, &ObserveController::OnExportPhylogeny);
    connect(Act(ID_FILE_EXPORT_SETTINGS_LOG), &QAction::triggered, this, &ObserveController::OnExportSettingsLog);

    connect(view, &CQuorvelView::CycleDrawn, this, &ObserveController::CycleDrawn);
    // A plain left press selects only while the world is paused. The Picking signal below selects
    // in either state.
    connect(view, &CQuorvelView::LeftPressed, this, [this](QPoint p) {
        if (m_doc.m_paused) {
            SelectAt(p);
        }
    });
    connect(view, &CQuorvelView::Picking, this, &ObserveController::SelectAt);
    // Centres on the new selection immediately instead of waiting for CycleDrawn, which matters
    // when the world is paused.
    connect(m_selection, &Selection::Changed, this, [this] {
        if (m_follow && m_selection->Animat() != nullptr) {
            m_parts.view->CentreOn(m_selection->Animat()->m_x, m_selection->Animat()->m_y);
        }
    });
}

void ObserveController::SelectAt(QPoint point)
{
    const WindowPoint p = ToWindowPoint(point);
    bool humanNearer = false;
    // A negative index means that no animat was found; the present selection is then kept.
    const int nearest = PickNearest(m_parts.view->Picture(), p, humanNearer);
    // The human glidon is no animat: a pick nearer to it selects nothing new.
    if (nearest >= 0 && !humanNearer) {
        m_selection->Select(nearest);
    }
}

// Does nothing while the world runs, also when called directly and not through the menu, where the
// command is disabled.
void ObserveController::OnStep()
{
    if (!m_doc.m_paused) {
        return;
    }
    m_parts.view->StepOnce();
    // Told directly, because CycleDone may hold the header back for up to 250 ms and no further
    // cycle follows in a paused world to make up for it.
    TellStatisticsNow();
    UpdatePacePane();
    m_parts.updateCommandStates();
}

// Runs for each finished cycle, drawn or not, so it has to stay cheap. The charts are rebuilt only
// when the recorder has taken a new sample. Otherwise the header is refreshed at most every 250
// ms: at 100 cycles a second that is about every 25th cycle.
void ObserveController::CycleDone()
{
    m_cyclesRun++;
    m_recorder.CycleDone(m_doc);
    const bool sampled = m_recorder.SampleCount() != m_samplesShown;
    if (sampled) {
        m_samplesShown = m_recorder.SampleCount();
        m_statsDock->RebuildSoon();
    }
    // The header keeps up with the world a few times a second, whatever the
    // charts' sampling interval.
    if (sampled || !m_nowClock.isValid() || m_nowClock.elapsed() >= 250) {
        TellStatisticsNow();
    }
}

void ObserveController::TellStatisticsNow()
{
    // Computing the figures is skipped while nobody can see them. m_nowClock is then not restarted
    // either, so CycleDone keeps calling and returns here at once.
    if (m_statsDock == nullptr || m_statsDock->isHidden()) {
        return;
    }
    m_nowClock.start();
    m_statsDock->ShowNow(ComputeStats(m_doc));
}

// Passes one birth to each record. The lineage must hear of it before PaintFamily, which asks it
// for the family now at the child's index.
void ObserveController::NoteBirth(const Birth& birth)
{
    m_recorder.Birth();
    // An index outside the population gives generation 0 instead of a read past the members.
    const double generation =
        birth.child >= 0 && birth.child < m_doc.m_count ? m_doc.m_animats[birth.child]->m_generation : 0.0;
    m_lineage.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
    m_phylogeny.NoteBirth(birth.child, birth.parent1, birth.parent2, birth.cycle, generation);
    m_selection->NoteBirth(birth.child, birth.cycle);
    if (m_colourByFamily) {
        PaintFamily(birth.child);
    }
}

// Brings the records and windows over to a new set of members, whose number may differ. The
// lineage is resized before the colours are painted, since they are looked up in it by index.
void ObserveController::PopulationReplaced()
{
    m_recorder.MembersReplaced(m_doc);
    // Takes over the count without a rebuild, so the next CycleDone does not mistake samples
    // changed here for new ones; the charts are rebuilt below if they are shown.
    m_samplesShown = m_recorder.SampleCount();
    m_lineage.Resize(m_doc.m_count);
    m_phylogeny.Resize(m_doc.m_cycle, MemberGenerations(m_doc));
    m_settingsLog.MembersReplaced(m_doc);
    m_selection->NotePopulationReplaced();
    if (m_colourByFamily) {
        for (int i = 0; i < m_doc.m_count; ++i) {
            PaintFamily(i);
        }
    }
    // Another world: its charts and header at once, not those of the last.
    TellStatisticsNow();
    if (!m_statsDock->isHidden()) {
        m_statsDock->Rebuild();
    }
}

void ObserveController::PaintFamily(int index)
{
    if (index >= 0 && index < m_doc.m_count) {
        m_parts.view->Picture().Drawn(index).m_familyColour = FamilyColour(m_lineage.FamilyAt(index));
    }
}

// Changes only the colours stored in the picture. The caller has to redraw the view to make them
// visible, as the menu command does. Once the flag is set, NoteBirth and PopulationReplaced keep
// the colours up to date.
void ObserveController::SetColourByFamily(bool on)
{
    m_colourByFamily = on;
    for (int i = 0; i < m_doc.m_count; ++i) {
        if (on) {
            PaintFamily(i);
        } else {
            m_parts.view->Picture().Drawn(i).m_familyColour = kNoColour;
        }
    }
}

// Called by the brain window through the function given to it in the constructor. Individual
// number 0 stands for no record and yields an empty text; a first parent of 0 marks a founder.
// Individual 12 of family 3 with parents 7 and 9 reads "individual 12, family 3, child of 7 and
// 9".
QString ObserveController::LineageText(int index) const
{
    const std::int64_t individual = m_lineage.IndividualAt(index);
    if (individual == 0) {
        return QString();
    }
    QString text = tr("individual %1, family %2").arg(individual).arg(m_lineage.FamilyAt(index));
    if (m_lineage.Parent1At(index) == 0) {
        return text + tr(", a founder");
    }
    return text + tr(", child of %1 and %2").arg(m_lineage.Parent1At(index)).arg(m_lineage.Parent2At(index));
}

// Follows the view's drawing, not the world's cycles: centring, the brain window and the recorded
// frames all skip cycles that are not drawn.
void ObserveController::CycleDrawn()
{
    if (m_follow) {
        if (const CAnimat* animat = m_selection->Animat()) {
            m_parts.view->CentreOn(animat->m_x, animat->m_y);
        }
    }
    m_brainDock->RefreshSoon();
    QString error;
    // On failure the states are refreshed before the message is shown, so Record already shows
    // whether recording goes on while a message box is open.
    if (!m_frames.CycleDrawn(m_parts.view->Canvas(), error)) {
        UpdateStates();
        if (m_quiet) {
            std::fprintf(stderr, "quorvel: %s\n", qPrintable(error));
        } else {
            m_parts.showMessage(error);
        }
    }
}

void ObserveController::UpdateStates()
{
    if (!m_parts.window->isVisible()) {
        return; // closing: the states are shown again when it opens
    }
    // setChecked() takes the state from the windows, the view and the recorder themselves,
    // overriding the check mark that a click has already flipped.
    Act(ID_OBSERVE_STATISTICS)->setChecked(!m_statsDock->isHidden());
    Act(ID_OBSERVE_BRAIN)->setChecked(!m_brainDock->isHidden());
    Act(ID_OBSERVE_STEP)->setEnabled(m_doc.m_paused != 0);
    Act(ID_OBSERVE_DRAW_NOTHING)->setChecked(m_parts.view->DrawNothing());
    Act(ID_OBSERVE_FOLLOW)->setChecked(m_follow);
    Act(ID_OBSERVE_COLOUR_FAMILY)->setChecked(m_colourByFamily);
    Act(ID_OBSERVE_RECORD)->setChecked(m_frames.Recording());
}

void ObserveController::UpdatePacePane()
{
    const qint64 ms = m_paceClock.elapsed();
    // Steps, run state changes and recording also call this between timer ticks. Below 400 ms the
    // old speed stays and the cycles go on adding up, as so short a span would give a jumpy
    // figure. With 1500 cycles in 500 ms the result is 1500 * 1000 / 500 = 3000 cycles a second.
    if (ms >= 400) {
        m_cyclesPerSecond = static_cast<double>(m_cyclesRun - m_paceCycles) * 1000.0 / static_cast<double>(ms);
        m_paceCycles = m_cyclesRun;
        m_paceClock.restart();
    }
    int living = 0;
    for (int i = 0; i < m_doc.m_count; ++i) {
        // An animat counts as living while its energy is above zero; the population also holds
        // those that are not.
        living += m_doc.m_animats[i]->m_energy > 0.0 ? 1 : 0;
    }
    m_pacePane->setText(PaceText(m_doc.m_cycle, living, m_cyclesPerSecond, m_doc.m_paused != 0,
                                 m_parts.view->DrawNothing(), m_doc.m_redrawEvery, m_frames.Recording()));
    UpdateStates();
}

QString ObserveController::PaceText(std::int32_t cycle, int living, double cyclesPerSecond, bool paused,
                                    bool drawNothing, int redrawEvery, bool recording)
{
    // Speeds below 10 keep one decimal, the others none: 3.46 is shown as 3.5 and 250.4 as 250.
    QString text = tr("Cycle %1  |  %2 living  |  %3 cycles/s")
                       .arg(cycle)
                       .arg(living)
                       .arg(cyclesPerSecond, 0, 'f', cyclesPerSecond < 10 ? 1 : 0);
    // How often the world is drawn: the redraw interval, or not at all.
    const int every = redrawEvery == 0 ? 1 : std::abs(redrawEvery);
    // The sign of the interval is ignored and 0 counts as 1, so -8 reads "drawn every 8 cycles"
    // and 0 reads "drawn every cycle". Drawing nothing goes before either.
    if (drawNothing) {
        text += tr(", drawing nothing");
    } else if (every == 1) {
        text += tr(", drawn every cycle");
    } else {
        text += tr(", drawn every %1 cycles").arg(every);
    }
    if (paused) {
        text += tr("  |  Paused");
    }
    if (recording) {
        text += tr("  |  Recording");
    }
    return text;
}

void ObserveController::OnExportPicture()
{
    const std::optional<ExportChoice> choice = AskExportFile(
        m_parts.window, tr("Export Picture"),
        {{tr("PNG picture (*.png)"), QStringLiteral("png")}, {tr("SVG picture (*.svg)"), QStringLiteral("svg")}});
    if (!choice) {
        return;
    }
    QString error;
    // The type is the position in the list given to AskExportFile, counted from 0, so reordering
    // the list means changing this test as well.
    const PictureFormat format = choice->type == 1 ? PictureFormat::kSvg : PictureFormat::kPng;
    if (!ExportViewPicture(*m_parts.view, choice->path, format, error)) {
        m_parts.showMessage(error);
    }
}

void ObserveController::OnExportStatistics()
{
    const std::optional<ExportChoice> choice =
        AskExportFile(m_parts.window, tr("Export Statistics"),
                      {{tr("Figures as CSV (*.csv)"), QStringLiteral("csv")},
                       {tr("Charts as PNG (*.png)"), QStringLiteral("png")},
                       {tr("Charts as SVG (*.svg)"), QStringLiteral("svg")}});
    if (!choice) {
        return;
    }
    QString error;
    // Type 0 is the CSV table; 1 and 2 are pictures of the charts, the last argument being true
    // for SVG.
    const bool done = choice->type == 0 ? m_statsDock->ExportCsv(choice->path, error)
                                        : m_statsDock->ExportPicture(choice->path, choice->type == 2, error);
    if (!done) {
        m_parts.showMessage(error);
    }
}

void ObserveController::OnExportPhylogeny()
{
    const std::optional<ExportChoice> choice =
        AskExportFile(m_parts.window, tr("Export Phylogeny"), {{tr("ALife phylogeny table (*.csv)"), QStringLiteral("csv")}});
    QString error;
    // Without a choice the test stops at its first half, so a cancelled dialog writes no file and
    // shows no message.
    if (choice && !WriteTextFile(choice->path, m_phylogeny.Csv(), error)) {
        m_parts.showMessage(error);
    }
}

void ObserveController::OnExportSettingsLog()
{
    const std::optional<ExportChoice> choice =
        AskExportFile(m_parts.window, tr("Export Settings Log"), {{tr("Schedule (*.txt)"), QStringLiteral("txt")}});
    QString error;
    if (choice && !WriteTextFile(choice->path, m_settingsLog.Text() + "\n", error)) {
        m_parts.showMessage(error);
    }
}

// Refreshes the pane and the command states whether or not the start succeeded. Showing the error
// is left to the caller.
bool ObserveController::StartRecording(const QString& folder, int every, QString& error)
{
    const bool started = m_frames.Start(folder, every, error);
    UpdatePacePane();
    return started;
}

void ObserveController::StopRecording()
{
    m_frames.Stop();
    UpdatePacePane();
}

void ObserveController::OnRecord(bool start)
{
    if (!start) {
        // The count and the folder are read before the recording is stopped, so the message does
        // not depend on what the recorder keeps afterwards.
        const int written = m_frames.FramesWritten();
        const QString folder = m_frames.Folder();
        StopRecording();
        m_parts.window->statusBar()->showMessage(tr("%n frame(s) written to %1", nullptr, written).arg(folder), 5000);
        return;
    }
    // The click has already checked the command. This sets it back from the recorder's real state,
    // so it stays right through both dialogs and after a cancel in either.
    UpdateStates(); // unchecked until recording starts
    const QString folder = QFileDialog::getExistingDirectory(m_parts.window, tr("Record Frames Into"));
    if (folder.isEmpty()) {
        return;
    }
    bool ok = false;
    // K starts at 1, which keeps every drawn cycle, and is held between 1 and 100000, so it cannot
    // be zero or negative. Cancelling is told by ok, since the number returned would look like a
    // valid K.
    const int every = QInputDialog::getInt(m_parts.window, tr("Record Frames"), tr("Keep every Kth drawn cycle, K:"), 1, 1,
                                           100000, 1, &ok);
    if (!ok) {
        return;
    }
    QString error;
    if (!StartRecording(folder, every, error)) {
        m_parts.showMessage(error);
    }
}
