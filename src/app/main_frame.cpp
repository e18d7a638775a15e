/*
 * Builds the main window around one table of commands and keeps what it shows in step with the
 * document. The menus and the toolbar share the table's QAction objects, so one state change
 * reaches both. A triggered world command runs on the document, the view draws what the command
 * asks for, and UpdateCommandStates then reads marks, enabled states and title back from the
 * document. File commands pass to FileCommands, which works on the window's menu, recent-file list
 * and population size through pointers. Construction order matters: menus and bars come before the
 * helpers that are handed them, and settings are loaded before the recent-file menu is built.
 */
#include "main_frame.h"

#include <algorithm>

#include <QAction>
#include <QGuiApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include "about_dialog.h"
#include "app_settings.h"
#include "command_ids.h"
#include "dialogs/message_box.h"
#include "help_windows.h"
#include "observe_controller.h"
#include "world_tools.h"
#include "quorvel_view.h"
#include "toolbar_icons.h"
#include "view/world_dialogs.h"
#include "view/world_drawing.h"
#include "world/quorvel_doc.h"
#include "world/worker_pool.h"

namespace {

// The toolbar, left to right; 0 is a separator.
const int kToolBarButtons[] = {
    ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0,
    ID_SPEED_SLOWER, ID_SIMULATION_PAUSE, ID_SIMULATION_PLAY, ID_SPEED_FASTER, 0,
    ID_SCALE_ZOOMIN, ID_SCALE_ZOOMOUT, 0,
    ID_STYLE_ARROW, ID_STYLE_CIRCLE, ID_STYLE_SOLID, 0,
    ID_COLOUR_ENERGY, ID_COLOUR_AGE, 0,
    ID_EFFECTS_TRAILS, ID_EFFECTS_VISION, 0,
    ID_SIMULATION_HUMAN,
};

// Commands that nothing answers: always grayed.
const int kUnanswered[] = {
    ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_NEXT_PANE, ID_PREV_PANE,
    ID_HELP_YET, ID_HELP_GET, ID_HELP_AROUND, ID_HELP_TO, ID_HELP_IT, ID_HELP_EVENTUALLY,
};

// Makes an empty sunken pane whose minimum width is that of its text plus 12 pixels. The text
// itself is not set here: UpdateLockKeys fills and clears it, and the reserved width keeps the
// neighbouring panes from shifting as it does.
QLabel* KeyPane(const QString& text, QWidget* parent)
{
    auto* pane = new QLabel(parent);
    pane->setObjectName(text);
    pane->setAlignment(Qt::AlignCenter);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(text) + 12);
    return pane;
}

} // namespace

// The steps depend on each other. The view must exist before ConnectCommands connects its signals,
// and CreateMenus must have set m_fileMenu and m_recentSeparator before FileCommands receives
// them. The observer is added last, when all that UpdateCommandStates touches is in place.
CMainFrame::CMainFrame(CQuorvelDoc& doc, DialogHost& host, std::int16_t populationSize, QWidget* parent)
    : QMainWindow(parent), m_doc(doc), m_host(host), m_populationSize(populationSize), m_commands(this)
{
    setWindowIcon(ProgramIcon());
    m_view = new CQuorvelView(doc, host, this);
    setCentralWidget(m_view);
    for (QAction* action : m_commands.All()) {
        action->setIconVisibleInMenu(false);
        addAction(action); // every key works wherever the focus is in the window
    }
    CreateMenus();
    CreateToolBar();
    CreateStatusBar();
    // FileCommands gets the addresses of m_recentFiles and m_populationSize, not copies. Opening a
    // world therefore changes the very size that the next New and the Properties command are
    // given.
    m_files = std::make_unique<FileCommands>(
        doc, host,
        FileWindow{this, m_view, m_fileMenu, m_recentSeparator, Action(ID_FILE_MRU_FILE1), &m_recentFiles,
                   &m_populationSize, [this] { UpdateCommandStates(); }});
    ConnectCommands();
    const FrameParts parts{this, &m_doc, m_view, &m_commands, m_toolBar, [this] { UpdateCommandStates(); },
                           [this](const QString& text) { ShowMessage(text); }};
    m_observe = new ObserveController(parts);
    m_tools = new WorldTools(parts, *m_observe);
    // LoadSettings fills m_recentFiles, so the menu can be rebuilt from it only afterwards.
    LoadSettings();
    m_files->RebuildRecentFileMenu();

    // The command states and the title follow the world's own notices; only
    // the lock keys, which tell nobody, are looked at now and then.
    m_doc.AddObserver(&m_stateFollower);
    m_lockKeyTimer.setInterval(200);
    connect(&m_lockKeyTimer, &QTimer::timeout, this, &CMainFrame::UpdateLockKeys);
    m_lockKeyTimer.start();
    // The observer reports only later changes, so the first states and the first title are set by
    // hand.
    UpdateCommandStates();
    m_view->setFocus();
}

// The document is held by reference and is not destroyed with the window, while m_stateFollower is
// a member and is. Without the removal the document would go on notifying a destroyed object.
CMainFrame::~CMainFrame() { m_doc.RemoveObserver(&m_stateFollower); }

// Fills the menu bar with the table's actions. It also sets m_fileMenu and m_recentSeparator,
// between which and the placeholder the recent files are later inserted.
void CMainFrame::CreateMenus()
{
    auto item = [this](QMenu* menu, int id) { menu->addAction(m_commands.Get(id)); };

    m_fileMenu = menuBar()->addMenu(tr("&File"));
    item(m_fileMenu, ID_FILE_NEW);
    item(m_fileMenu, ID_FILE_OPEN);
    item(m_fileMenu, ID_FILE_SAVE);
    item(m_fileMenu, ID_FILE_SAVE_AS);
    item(m_fileMenu, ID_FILE_EXPORT_SETTINGS_LOG);
    m_fileMenu->addSeparator();
    item(m_fileMenu, ID_FILE_PRINT);
    item(m_fileMenu, ID_FILE_PRINT_PREVIEW);
    item(m_fileMenu, ID_FILE_PRINT_SETUP);
    m_fileMenu->addSeparator();
    // The placeholder of the recent-file list. RebuildRecentFileMenu hides it once the list has
    // entries and inserts those just before the separator that follows, which is why that
    // separator is kept.
    item(m_fileMenu, ID_FILE_MRU_FILE1);
    m_recentSeparator = m_fileMenu->addSeparator();
    item(m_fileMenu, ID_APP_EXIT);

    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    item(edit, ID_EDIT_UNDO);
    edit->addSeparator();
    item(edit, ID_EDIT_CUT);
    item(edit, ID_EDIT_COPY);
    item(edit, ID_EDIT_PASTE);

    QMenu* simulation = menuBar()->addMenu(tr("&Simulation"));
    item(simulation, ID_SIMULATION_PROPERTIES);
    item(simulation, ID_SIMULATION_RANDOMIZE);
    item(simulation, ID_SIMULATION_HUMAN);
    simulation->addSeparator();
    item(simulation, ID_SIMULATION_PAUSE);
    item(simulation, ID_SIMULATION_PLAY);
    QMenu* speed = simulation->addMenu(tr("&Speed"));
    item(speed, ID_SPEED_FASTER);
    item(speed, ID_SPEED_SLOWER);
    item(speed, ID_SPEED_SLOWEST);
    simulation->addSeparator();
    item(simulation, ID_SIMULATION_RUN_UNTIL);
    item(simulation, ID_SIMULATION_WORLD_INFO);

    QMenu* view = menuBar()->addMenu(tr("&View"));
    QMenu* scale = view->addMenu(tr("S&cale"));
    item(scale, ID_SCALE_ZOOMIN);
    item(scale, ID_SCALE_ZOOMOUT);
    item(scale, ID_SCALE_RESET);
    QMenu* style = view->addMenu(tr("&Style"));
    item(style, ID_STYLE_ARROW);
    item(style, ID_STYLE_CIRCLE);
    item(style, ID_STYLE_SOLID);
    QMenu* colour = view->addMenu(tr("&Colour"));
    item(colour, ID_COLOUR_ENERGY);
    item(colour, ID_COLOUR_AGE);
    QMenu* effects = view->addMenu(tr("&Effects"));
    item(effects, ID_EFFECTS_TRAILS);
    item(effects, ID_EFFECTS_VISION);
    view->addSeparator();
    item(view, ID_VIEW_TOOLBAR);
    item(view, ID_VIEW_STATUS_BAR);
    view->addSeparator();
    item(view, ID_VIEW_ZOOM_FIT);
    item(view, ID_VIEW_ZOOM_SELECTION);
    item(view, ID_VIEW_REFRESH);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    item(help, ID_APP_ABOUT);
    // Two grayed cascades that read as sentences.
    QMenu* cascade = help;
    // Each pass adds a submenu to the one made before it, so the words nest: Sorry holds there,
    // there holds isn't, and so on down to Help, which takes the ID_HELP_YET item. Disabling the
    // menu's own action grays the entry in its parent.
    for (const char* word : {"Sorry", "there", "isn't", "any", "Help"}) {
        cascade = cascade->addMenu(QString::fromUtf8(word));
        cascade->menuAction()->setEnabled(false);
    }
    item(cascade, ID_HELP_YET);
    QMenu* later = help->addMenu(tr("I'll"));
    later->menuAction()->setEnabled(false);
    for (int id : {ID_HELP_GET, ID_HELP_AROUND, ID_HELP_TO, ID_HELP_IT, ID_HELP_EVENTUALLY}) {
        item(later, id);
    }
    // Help that helps, after the items of old.
    help->addSeparator();
    item(help, ID_HELP_USER_GUIDE);
    item(help, ID_HELP_SHORTCUTS);

    // findChildren searches recursively, so submenus such as Speed and Style are connected as
    // well. The loop has to stay after the last addMenu, or a later menu would open without a
    // refresh.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommandStates);
    }
}

// Puts the shared actions on the bar in the order of kToolBarButtons. Since they are the menus'
// own actions, the buttons need no states of their own.
void CMainFrame::CreateToolBar()
{
    m_toolBar = new QToolBar(tr("Toolbar"), this);
    m_toolBar->setObjectName(QStringLiteral("toolbar"));
    m_toolBar->setIconSize(QSize(16, 15));
    m_toolBar->setMovable(false);
    for (int id : kToolBarButtons) {
        if (id == 0) {
            m_toolBar->addSeparator();
        } else {
            m_toolBar->addAction(m_commands.Get(id));
        }
    }
    addToolBar(Qt::TopToolBarArea, m_toolBar);
}

// Sets up the message pane on the left and the permanent panes on the right. The lock-key panes
// are made all together or not at all, and UpdateLockKeys relies on that.
void CMainFrame::CreateStatusBar()
{
    QStatusBar* bar = statusBar();
    // The message pane shows "Ready" whenever no prompt is shown.
    connect(bar, &QStatusBar::messageChanged, bar, [bar](const QString& text) {
        // Qt sends an empty text when a message is cleared or runs out. Showing "Ready" sends the
        // signal again, this time with a text, so the handler does not call itself endlessly.
        if (text.isEmpty()) {
            bar->showMessage(tr("Ready"));
        }
    });
    bar->showMessage(tr("Ready"));
    // The threads the cycle runs on, the pool's size: those asked for with
    // --threads, else all the cores this process may use.
    const int threads = m_doc.CycleThreads() == 0 ? WorkerPool::AllCores() : m_doc.CycleThreads();
    m_threadsPane = new QLabel(threads == 1 ? tr("1 thread") : tr("%1 threads").arg(threads), bar);
    m_threadsPane->setObjectName(QStringLiteral("threads"));
    m_threadsPane->setAlignment(Qt::AlignCenter);
    m_threadsPane->setToolTip(tr("Threads of the simulation cycle; a world of fewer than %1 members runs on one")
                                  .arg(CQuorvelDoc::kParallelFrom));
    bar->addPermanentWidget(m_threadsPane);
    if (m_lockKeys.Available()) {
        m_capsPane = KeyPane(tr("CAP"), bar);
        m_numPane = KeyPane(tr("NUM"), bar);
        m_scrollPane = KeyPane(tr("SCRL"), bar);
        bar->addPermanentWidget(m_capsPane);
        bar->addPermanentWidget(m_numPane);
        bar->addPermanentWidget(m_scrollPane);
        UpdateLockKeys();
    }
}

// Runs from the timer and once from CreateStatusBar. If the keys can't be read, the panes keep
// what they last showed.
void CMainFrame::UpdateLockKeys()
{
    bool caps = false;
    bool num = false;
    bool scroll = false;
    // m_capsPane stands for all three panes, since they are created together. It stays null where
    // lock keys are not available, and the timer's calls then end here.
    if (m_capsPane == nullptr || !m_lockKeys.Read(caps, num, scroll)) {
        return;
    }
    m_capsPane->setText(caps ? tr("CAP") : QString());
    m_numPane->setText(num ? tr("NUM") : QString());
    m_scrollPane->setText(scroll ? tr("SCRL") : QString());
}

// Runs the command, then refreshes the states. The refresh matters even when the document reports
// no change: a checkable action flips its own mark before triggered is sent, so the mark has to be
// set back to what the document says.
void CMainFrame::ConnectCommand(int id, std::function<void()> command)
{
    connect(m_commands.Get(id), &QAction::triggered, this, [this, command = std::move(command)] {
        command();
        UpdateCommandStates();
    });
}

// The overload is chosen by the member function's return type. A command returning void lands here
// and nothing is passed to the view; one returning RedrawNeed takes the overload below.
void CMainFrame::ConnectWorldCommand(int id, void (CQuorvelDoc::*command)())
{
    ConnectCommand(id, [this, command] { (m_doc.*command)(); });
}

// A command that changes the picture: the view draws what it asks for.
void CMainFrame::ConnectWorldCommand(int id, RedrawNeed (CQuorvelDoc::*command)())
{
    // The document's command runs first and its result tells the view what to draw. The refresh
    // from ConnectCommand comes after the drawing.
    ConnectCommand(id, [this, command] { m_view->DrawCommand((m_doc.*command)()); });
}

// World commands go through ConnectCommand and are followed by a refresh. The file commands are
// connected directly, because FileCommands calls updateCommandStates itself once it has changed
// something.
void CMainFrame::ConnectCommands()
{
    ConnectCommand(ID_SIMULATION_PROPERTIES, [this] {
        m_view->DrawCommand(OnSimulationProperties(m_doc, m_populationSize, m_host));
    });
    ConnectWorldCommand(ID_SIMULATION_RANDOMIZE, &CQuorvelDoc::OnSimulationRandomize);
    // This command needs a surface to draw on, so it runs inside WithClientSurface instead of
    // returning a RedrawNeed.
    ConnectCommand(ID_SIMULATION_HUMAN, [this] {
        m_view->WithClientSurface([this](DrawSurface& surface) { SimulationHuman(m_view->Picture(), surface); });
    });
    ConnectWorldCommand(ID_SIMULATION_PAUSE, &CQuorvelDoc::OnSimulationPause);
    ConnectWorldCommand(ID_SIMULATION_PLAY, &CQuorvelDoc::OnSimulationPlay);
    ConnectWorldCommand(ID_SPEED_FASTER, &CQuorvelDoc::OnSpeedFaster);
    ConnectWorldCommand(ID_SPEED_SLOWER, &CQuorvelDoc::OnSpeedSlower);
    ConnectWorldCommand(ID_SPEED_SLOWEST, &CQuorvelDoc::OnSpeedSlowest);
    ConnectWorldCommand(ID_SCALE_ZOOMIN, &CQuorvelDoc::OnScaleZoomIn);
    ConnectWorldCommand(ID_SCALE_ZOOMOUT, &CQuorvelDoc::OnScaleZoomOut);
    ConnectWorldCommand(ID_SCALE_RESET, &CQuorvelDoc::OnScaleReset);
    ConnectWorldCommand(ID_STYLE_ARROW, &CQuorvelDoc::OnStyleArrow);
    ConnectWorldCommand(ID_STYLE_CIRCLE, &CQuorvelDoc::OnStyleCircle);
    ConnectWorldCommand(ID_STYLE_SOLID, &CQuorvelDoc::OnStyleSolid);
    ConnectWorldCommand(ID_COLOUR_ENERGY, &CQuorvelDoc::OnColourEnergy);
    ConnectWorldCommand(ID_COLOUR_AGE, &CQuorvelDoc::OnColourAge);
    ConnectWorldCommand(ID_EFFECTS_TRAILS, &CQuorvelDoc::OnEffectsTrails);
    ConnectWorldCommand(ID_EFFECTS_VISION, &CQuorvelDoc::OnEffectsVision);
    ConnectCommand(ID_GLIDON_PROPERTIES, [this] { m_view->DrawCommand(OnGlidonProperties(m_doc, m_host)); });

    connect(Action(ID_FILE_NEW), &QAction::triggered, this, &CMainFrame::OnFileNew);
    connect(Action(ID_FILE_OPEN), &QAction::triggered, this, &CMainFrame::OnFileOpen);
    connect(Action(ID_FILE_SAVE), &QAction::triggered, this, &CMainFrame::OnFileSave);
    connect(Action(ID_FILE_SAVE_AS), &QAction::triggered, this, &CMainFrame::OnFileSaveAs);
    connect(Action(ID_FILE_PRINT), &QAction::triggered, this, &CMainFrame::OnFilePrint);
    connect(Action(ID_FILE_PRINT_PREVIEW), &QAction::triggered, this, &CMainFrame::OnFilePrintPreview);
    connect(Action(ID_FILE_PRINT_SETUP), &QAction::triggered, this, &CMainFrame::OnFilePrintSetup);
    // Exit only asks the window to close. The question about unsaved changes and the saving of
    // settings happen in closeEvent, just as for the title bar's close button.
    connect(Action(ID_APP_EXIT), &QAction::triggered, this, &QWidget::close);
    connect(Action(ID_APP_ABOUT), &QAction::triggered, this, &CMainFrame::OnAppAbout);
    connect(Action(ID_HELP_USER_GUIDE), &QAction::triggered, this, [this] { ShowUserGuide(this); });
    connect(Action(ID_HELP_SHORTCUTS), &QAction::triggered, this, [this] { ShowShortcuts(m_commands, this); });
    // The argument is the mark after the click, so it is the wanted visibility.
    // UpdateCommandStates later reads the mark back from the bar itself.
    connect(Action(ID_VIEW_TOOLBAR), &QAction::triggered, this, [this](bool shown) {
        m_toolBar->setVisible(shown);
    });
    connect(Action(ID_VIEW_STATUS_BAR), &QAction::triggered, this, [this](bool shown) {
        statusBar()->setVisible(shown);
    });
    // The mouse wheel zooms as the zoom commands do; a panned view is drawn
    // again around its point after each of them.
    connect(m_view, &CQuorvelView::ZoomInRequested, Action(ID_SCALE_ZOOMIN), &QAction::trigger);
    connect(m_view, &CQuorvelView::ZoomOutRequested, Action(ID_SCALE_ZOOMOUT), &QAction::trigger);
    // Qt calls slots in the order they were connected. These connections must stay after the
    // ConnectWorldCommand calls above, so that FollowZoom finds the new scale already set and
    // drawn.
    for (int id : {ID_SCALE_ZOOMIN, ID_SCALE_ZOOMOUT, ID_SCALE_RESET}) {
        connect(Action(id), &QAction::triggered, m_view, &CQuorvelView::FollowZoom);
    }
}

// Reads each state afresh and keeps none, so it may be called at any time and as often as wanted.
// setChecked does not send triggered, so setting a mark here never runs the command behind it.
void CMainFrame::UpdateCommandStates()
{
    auto check = [this](int id, bool on) { m_commands.Get(id)->setChecked(on); };
    auto enable = [this](int id, bool on) { m_commands.Get(id)->setEnabled(on); };
    check(ID_SIMULATION_HUMAN, m_doc.IsHumanChecked());
    check(ID_SIMULATION_PAUSE, m_doc.IsPauseChecked());
    check(ID_SIMULATION_PLAY, m_doc.IsPlayChecked());
    enable(ID_SPEED_FASTER, m_doc.CanSpeedFaster());
    enable(ID_SPEED_SLOWER, m_doc.CanSpeedSlower());
    enable(ID_SPEED_SLOWEST, m_doc.CanSpeedSlowest());
    enable(ID_SCALE_RESET, m_doc.CanScaleReset());
    check(ID_STYLE_ARROW, m_doc.IsStyleChecked(STYLE_ARROW));
    check(ID_STYLE_CIRCLE, m_doc.IsStyleChecked(STYLE_CIRCLE));
    check(ID_STYLE_SOLID, m_doc.IsStyleChecked(STYLE_SOLID));
    check(ID_COLOUR_ENERGY, m_doc.IsStyleChecked(STYLE_COLOUR_ENERGY));
    check(ID_COLOUR_AGE, m_doc.IsStyleChecked(STYLE_COLOUR_AGE));
    check(ID_EFFECTS_TRAILS, m_doc.IsStyleChecked(STYLE_TRAILS));
    // isHidden is asked, not isVisible: until the window itself is shown its bars are not visible,
    // and the call from the constructor would uncheck both marks.
    check(ID_VIEW_TOOLBAR, !m_toolBar->isHidden());
    check(ID_VIEW_STATUS_BAR, !statusBar()->isHidden());
    // The placeholder is visible only while the list is empty, and is then grayed here.
    enable(ID_FILE_MRU_FILE1, m_recentFiles.Count() > 0);
    for (int id : kUnanswered) {
        enable(id, false);
    }
    UpdateTitle();
}

// Qt replaces [*] by the modified mark when setWindowModified is on. For /worlds/pond.sim the
// title is "pond.sim[*] - " and the base name. Without a path DocumentTitle already returns the
// base name, so it is not added a second time.
void CMainFrame::UpdateTitle()
{
    const QString path = QString::fromStdString(m_doc.GetPathName());
    QString title = DocumentTitle(m_doc) + QStringLiteral("[*]");
    if (!path.isEmpty()) {
        title += QStringLiteral(" - ") + QString::fromUtf8(kDocumentBaseName);
    }
    // This runs on every notice from the world, so an unchanged title is left alone. The title
    // with its [*] must be set before setWindowModified, which expects to find the placeholder
    // there.
    if (windowTitle() != title) {
        setWindowTitle(title);
    }
    setWindowModified(m_doc.IsModified());
}

void CMainFrame::OnAppAbout()
{
    AboutDialog about(this);
    about.exec();
}

void CMainFrame::ShowMessage(const QString& text)
{
    RunProgramMessage(this, QMessageBox::Warning, text, QMessageBox::Ok);
}

// Reads what SaveSettings wrote; the keys in both must match. The preview page count is 1 if none
// was stored.
void CMainFrame::LoadSettings()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    m_recentFiles.Load(*settings);
    m_previewPages = settings->value(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPagesKey), 1).toInt();
    const QByteArray geometry = settings->value(QStringLiteral("%1/Geometry").arg(kWindowSection)).toByteArray();
    // With no stored geometry, or one that Qt rejects, the window starts at 820 by 680.
    // FitToScreen follows in either case, as both sizes may be too large for the present screen.
    if (geometry.isEmpty() || !restoreGeometry(geometry)) {
        resize(820, 680);
    }
    FitToScreen();
}

// Shrinks a window that is too large, and moves one that lies wholly outside the free area. With
// 1366 by 728 free the limit is 1342 by 672, so the first size of 820 by 680 becomes 820 by 672.
// On tiny screens the limit does not fall below 320 by 240.
void CMainFrame::FitToScreen()
{
    // Falls back to the primary screen; with no screen at all the window is left as it is.
    const QScreen* room = screen() != nullptr ? screen() : QGuiApplication::primaryScreen();
    if (room == nullptr) {
        return;
    }
    const QRect free = room->availableGeometry();
    // Room for the window manager's frame and title bar around the window.
    const QSize most(std::max(320, free.width() - 24), std::max(240, free.height() - 56));
    if (width() > most.width() || height() > most.height()) {
        resize(size().boundedTo(most));
    }
    // A window that still shows a corner is not moved. The test comes after the resize, so it sees
    // the new size.
    if (!free.intersects(geometry())) {
        move(free.topLeft());
    }
}

// Called from closeEvent, once the close is certain. The recent files are also saved whenever
// their list changes.
void CMainFrame::SaveSettings()
{
    std::unique_ptr<QSettings> settings = OpenSettings();
    m_recentFiles.Save(*settings);
    settings->setValue(QStringLiteral("%1/%2").arg(kSettingsSection, kPreviewPagesKey), m_previewPages);
    settings->setValue(QStringLiteral("%1/Geometry").arg(kWindowSection), saveGeometry());
}

// Keypad 0 is Slowest. X11 matches no shortcut that carries the keypad
// modifier, so there the key arrives here, unclaimed, and is taken as the
// shortcut would have been.
void CMainFrame::keyPressEvent(QKeyEvent* event)
{
    // The comparison is exact, so keypad 0 with Ctrl or Shift goes to the base class. Key_Insert
    // is what the same key sends when Num Lock is off.
    const bool keypadZero = event->modifiers() == Qt::KeypadModifier
        && (event->key() == Qt::Key_0 || event->key() == Qt::Key_Insert);
    if (!keypadZero) {
        QMainWindow::keyPressEvent(event);
        return;
    }
    QAction* slowest = Action(ID_SPEED_SLOWEST);
    // The key is accepted below even when Slowest is disabled, so it is used up here without
    // effect.
    if (slowest->isEnabled()) {
        slowest->trigger();
    }
    event->accept();
}

// Cancelling the question, or a save that fails, keeps the window open with nothing changed. Only
// after that are the settings written and the world emptied; emptying it earlier would lose what
// was to be saved.
void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!SaveModified()) {
        event->ignore();
        return;
    }
    SaveSettings();
    m_lockKeyTimer.stop();
    m_doc.DeleteContents();
    event->accept();
}
