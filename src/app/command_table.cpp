#include "command_table.h"

#include <QAction>
#include <QCoreApplication>

#include "command_ids.h"
#include "observe_icons.h"
#include "toolbar_icons.h"

namespace {

QKeySequence Key(QKeyCombination key) { return QKeySequence(key); }
QKeySequence Key(Qt::Key key) { return QKeySequence(QKeyCombination(key)); }

// A toolbar button's tip: the menu text without its mnemonic, its ellipsis
// and the key shown after the tab.
QString ButtonTip(const QString& menuText)
{
    QString tip = menuText.section(QLatin1Char('\t'), 0, 0);
    tip.remove(QLatin1Char('&'));
    if (tip.endsWith(QStringLiteral("..."))) {
        tip.chop(3);
    }
    return tip;
}

struct Image {
    int id;
    ToolbarImage image;
};

const Image kImages[] = {
    {ID_FILE_NEW, ToolbarImage::New},
    {ID_FILE_OPEN, ToolbarImage::Open},
    {ID_FILE_SAVE, ToolbarImage::Save},
    {ID_SPEED_SLOWER, ToolbarImage::Slower},
    {ID_SIMULATION_PAUSE, ToolbarImage::Pause},
    {ID_SIMULATION_PLAY, ToolbarImage::Play},
    {ID_SPEED_FASTER, ToolbarImage::Faster},
    {ID_SCALE_ZOOMIN, ToolbarImage::ZoomIn},
    {ID_SCALE_ZOOMOUT, ToolbarImage::ZoomOut},
    {ID_STYLE_ARROW, ToolbarImage::Arrow},
    {ID_STYLE_CIRCLE, ToolbarImage::Circle},
    {ID_STYLE_SOLID, ToolbarImage::Solid},
    {ID_COLOUR_ENERGY, ToolbarImage::Energy},
    {ID_COLOUR_AGE, ToolbarImage::Age},
    {ID_EFFECTS_TRAILS, ToolbarImage::Trails},
    {ID_EFFECTS_VISION, ToolbarImage::Vision},
    {ID_SIMULATION_HUMAN, ToolbarImage::Human},
};

} // namespace

QAction* CommandTable::Add(QObject* owner, int id, const char* text, const char* tip,
                           const QList<QKeySequence>& keys, bool checkable)
{
    auto* action = new QAction(QCoreApplication::translate("CommandTable", text), owner);
    action->setToolTip(ButtonTip(action->text()));
    action->setData(id);
    if (tip != nullptr) {
        action->setStatusTip(QCoreApplication::translate("CommandTable", tip));
    }
    action->setShortcuts(keys);
    action->setShortcutContext(Qt::WindowShortcut);
    action->setCheckable(checkable);
    m_actions.insert(id, action);
    return action;
}

CommandTable::CommandTable(QObject* owner)
{
    // File.
    Add(owner, ID_FILE_NEW, "&New\tCtrl+N", "Begin a new simulation", {Key(Qt::CTRL | Qt::Key_N)});
    Add(owner, ID_FILE_OPEN, "&Open...\tCtrl+O", "Open an existing simulation", {Key(Qt::CTRL | Qt::Key_O)});
    Add(owner, ID_FILE_SAVE, "&Save\tCtrl+S", "Save the current simulation", {Key(Qt::CTRL | Qt::Key_S)});
    Add(owner, ID_FILE_SAVE_AS, "Save &As...", "Save the current simulation with a new name");
    Add(owner, ID_FILE_PRINT, "&Print...\tCtrl+P", "Print the active document", {Key(Qt::CTRL | Qt::Key_P)});
    Add(owner, ID_FILE_PRINT_PREVIEW, "Print Pre&view", "Display full pages");
    Add(owner, ID_FILE_PRINT_SETUP, "P&rint Setup...", "Change the printer and printing options");
    Add(owner, ID_FILE_MRU_FILE1, "Recent File", "Open this document");
    Add(owner, ID_APP_EXIT, "E&xit", "Quit the application; prompts to save simulation");
    // Edit: nothing answers these; their items stay grayed and their keys do nothing.
    Add(owner, ID_EDIT_UNDO, "&Undo\tCtrl+Z", "Undo the last action",
        {Key(Qt::CTRL | Qt::Key_Z), Key(Qt::ALT | Qt::Key_Backspace)});
    Add(owner, ID_EDIT_CUT, "Cu&t\tCtrl+X", "Cut the selection and put it on the Clipboard",
        {Key(Qt::CTRL | Qt::Key_X), Key(Qt::SHIFT | Qt::Key_Delete)});
    Add(owner, ID_EDIT_COPY, "&Copy\tCtrl+C", "Copy the selection and put it on the Clipboard",
        {Key(Qt::CTRL | Qt::Key_C), Key(Qt::CTRL | Qt::Key_Insert)});
    Add(owner, ID_EDIT_PASTE, "&Paste\tCtrl+V", "Insert Clipboard contents",
        {Key(Qt::CTRL | Qt::Key_V), Key(Qt::SHIFT | Qt::Key_Insert)});
    Add(owner, ID_NEXT_PANE, "Next Pane", "Switch to the next window pane", {Key(Qt::Key_F6)});
    Add(owner, ID_PREV_PANE, "Previous Pane", "Switch back to the previous window pane",
        {Key(Qt::SHIFT | Qt::Key_F6)});
    // Simulation.
    Add(owner, ID_SIMULATION_PROPERTIES, "Proper&ties\tF10", "Population related parameters", {Key(Qt::Key_F10)});
    Add(owner, ID_SIMULATION_RANDOMIZE, "&Randomize\tR", "Give the simulation unique random properties",
        {Key(Qt::Key_R)});
    Add(owner, ID_SIMULATION_HUMAN, "&Human\tH", "Enables a glidon which is controlled by the mouse",
        {Key(Qt::Key_H)}, true);
    Add(owner, ID_SIMULATION_PAUSE, "&Pause\tP", "Pause/Resume the current simulation", {Key(Qt::Key_P)}, true);
    Add(owner, ID_SIMULATION_PLAY, "Play\tP", "play the simulation at normal speed", {}, true);
    // The main keyboard's +, - and 0 act as the keypad's do, also where the
    // layout needs Shift for them (+ on a US keyboard, 0 on a French one).
    Add(owner, ID_SPEED_FASTER, "&Faster\t+", "faster, jumpier animation",
        {Key(Qt::KeypadModifier | Qt::Key_Plus), Key(Qt::Key_Plus), Key(Qt::SHIFT | Qt::Key_Plus)});
    Add(owner, ID_SPEED_SLOWER, "&Slower\t-", "slower, smoother animation",
        {Key(Qt::KeypadModifier | Qt::Key_Minus), Key(Qt::Key_Minus), Key(Qt::SHIFT | Qt::Key_Minus)});
    Add(owner, ID_SPEED_SLOWEST, "Slowes&t\t0", "slowest, smoothest animation",
        {Key(Qt::KeypadModifier | Qt::Key_0), Key(Qt::KeypadModifier | Qt::Key_Insert), Key(Qt::Key_0),
         Key(Qt::SHIFT | Qt::Key_0)});
    // View.
    // The menu shows the keys that act: Page Up zooms in, Page Down out.
    Add(owner, ID_SCALE_ZOOMIN, "Zoom &In\tPgUp", "Take a closer look at the Glidons", {Key(Qt::Key_PageUp)});
    Add(owner, ID_SCALE_ZOOMOUT, "Zoom &Out\tPgDn", "View more of the Glidons' space", {Key(Qt::Key_PageDown)});
    Add(owner, ID_SCALE_RESET, "&Reset\tHome", "Reset the scale to its original setting", {Key(Qt::Key_Home)});
    Add(owner, ID_STYLE_ARROW, "&Arrow\tA", "Show Glidons as arrows to indicate direction", {Key(Qt::Key_A)}, true);
    Add(owner, ID_STYLE_CIRCLE, "&Circle\tC", "Show Glidons as circles to indicate shape", {Key(Qt::Key_C)}, true);
    Add(owner, ID_STYLE_SOLID, "&Solid\tS", "Show Glidons in solid colour", {Key(Qt::Key_S)}, true);
    Add(owner, ID_COLOUR_ENERGY, "&Energy\tE", "Represent energy as brightness", {Key(Qt::Key_E)}, true);
    Add(owner, ID_COLOUR_AGE, "A&ge\tG", "Represent age from green to red", {Key(Qt::Key_G)}, true);
    Add(owner, ID_EFFECTS_TRAILS, "&Trails\tT", "Leaves a trail behind the glidons", {Key(Qt::Key_T)}, true);
    Add(owner, ID_EFFECTS_VISION, "&Vision\tV", nullptr, {Key(Qt::Key_V)});
    Add(owner, ID_VIEW_TOOLBAR, "&Toolbar", "Show or hide the toolbar", {}, true);
    Add(owner, ID_VIEW_STATUS_BAR, "Status &Bar", "Show or hide the status bar", {}, true);
    // Reached by its key only.
    Add(owner, ID_GLIDON_PROPERTIES, "Glidon Properties", nullptr, {Key(Qt::Key_D)});
    // Help.
    Add(owner, ID_APP_ABOUT, "&About QUORVEL...", "Display program information, version number and copyright");
    Add(owner, ID_HELP_YET, "Yet!", nullptr);
    Add(owner, ID_HELP_GET, "Get", nullptr);
    Add(owner, ID_HELP_AROUND, "Around", nullptr);
    Add(owner, ID_HELP_TO, "To", nullptr);
    Add(owner, ID_HELP_IT, "It", nullptr);
    Add(owner, ID_HELP_EVENTUALLY, "Eventually!", nullptr);
    // Observe: the watching and recording commands, on keys the commands
    // above leave free.
    Add(owner, ID_OBSERVE_STATISTICS, QT_TRANSLATE_NOOP("CommandTable", "&Statistics\tF2"), QT_TRANSLATE_NOOP("CommandTable", "Show or hide the charts of the run"),
        {Key(Qt::Key_F2)}, true);
    Add(owner, ID_OBSERVE_BRAIN, QT_TRANSLATE_NOOP("CommandTable", "&Brain\tF3"), QT_TRANSLATE_NOOP("CommandTable", "Show or hide the selected animat's brain"),
        {Key(Qt::Key_F3)}, true);
    Add(owner, ID_OBSERVE_STEP, QT_TRANSLATE_NOOP("CommandTable", "S&tep\tN"), QT_TRANSLATE_NOOP("CommandTable", "Run one cycle of the paused world"),
        {Key(Qt::Key_N)});
    Add(owner, ID_OBSERVE_DRAW_NOTHING, QT_TRANSLATE_NOOP("CommandTable", "Draw &Nothing\tF8"),
        QT_TRANSLATE_NOOP("CommandTable", "Run at full speed, drawing the world only once a second"), {Key(Qt::Key_F8)}, true);
    Add(owner, ID_OBSERVE_FOLLOW, QT_TRANSLATE_NOOP("CommandTable", "&Follow Selected\tF"),
        QT_TRANSLATE_NOOP("CommandTable", "Keep the selected animat in the centre of the view"), {Key(Qt::Key_F)}, true);
    Add(owner, ID_OBSERVE_SELECT_FITTEST, QT_TRANSLATE_NOOP("CommandTable", "Select F&ittest\tK"),
        QT_TRANSLATE_NOOP("CommandTable", "Select the living animat with the most energy"), {Key(Qt::Key_K)});
    Add(owner, ID_OBSERVE_SELECT_OLDEST, QT_TRANSLATE_NOOP("CommandTable", "Select &Oldest\tO"), QT_TRANSLATE_NOOP("CommandTable", "Select the oldest animat"),
        {Key(Qt::Key_O)});
    Add(owner, ID_OBSERVE_COLOUR_FAMILY, QT_TRANSLATE_NOOP("CommandTable", "Colour by Fa&mily\tY"),
        QT_TRANSLATE_NOOP("CommandTable", "Colour the descendants of each founder alike"), {Key(Qt::Key_Y)}, true);
    Add(owner, ID_OBSERVE_EXPORT_PICTURE, QT_TRANSLATE_NOOP("CommandTable", "Export &Picture...\tCtrl+E"),
        QT_TRANSLATE_NOOP("CommandTable", "Save the view as a PNG or SVG picture"), {Key(Qt::CTRL | Qt::Key_E)});
    Add(owner, ID_OBSERVE_EXPORT_STATISTICS, QT_TRANSLATE_NOOP("CommandTable", "Export Statisti&cs..."),
        QT_TRANSLATE_NOOP("CommandTable", "Save the run's figures as CSV, or its charts as PNG or SVG"));
    Add(owner, ID_OBSERVE_RECORD, QT_TRANSLATE_NOOP("CommandTable", "&Record Frames...\tCtrl+R"),
        QT_TRANSLATE_NOOP("CommandTable", "Save every Kth drawn cycle as a numbered PNG frame; choose again to stop"),
        {Key(Qt::CTRL | Qt::Key_R)}, true);

    for (const Image& image : kImages) {
        m_actions.value(image.id)->setIcon(ToolbarIcon(image.image));
    }
    const std::pair<int, ObserveImage> observeImages[] = {
        {ID_OBSERVE_STATISTICS, ObserveImage::Statistics}, {ID_OBSERVE_BRAIN, ObserveImage::Brain},
        {ID_OBSERVE_STEP, ObserveImage::Step},             {ID_OBSERVE_DRAW_NOTHING, ObserveImage::DrawNothing},
        {ID_OBSERVE_FOLLOW, ObserveImage::Follow},         {ID_OBSERVE_RECORD, ObserveImage::Record},
    };
    for (const auto& [id, image] : observeImages) {
        m_actions.value(id)->setIcon(ObserveIcon(image));
    }
}
