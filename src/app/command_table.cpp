/*
 * Builds the program's commands as QActions and files each one under its id, so that menus, keys
 * and the toolbar can share one action. The constructor calls Add once per command; Add translates
 * the texts, derives the button's tip through ButtonTip, sets the keys and stores the action in
 * m_actions. Only then does the constructor walk two tables of pictures and fetch actions back by
 * id to give them icons, so a command has to be added before its icon is set. What a command does
 * when chosen is not decided here: an action carries its id as data for whoever handles it.
 */
#include "command_table.h"

#include <QAction>
#include <QCoreApplication>

#include "command_ids.h"
#include "observe_icons.h"
#include "toolbar_icons.h"

namespace {

// The two overloads let the table write Ctrl+N and a bare F6 alike: an expression with a modifier
// is already a QKeyCombination, while a bare Qt::Key is first made into one without modifiers.
// Either way the result is a sequence of a single key press.
QKeySequence Key(QKeyCombination key) { return QKeySequence(key); }
QKeySequence Key(Qt::Key key) { return QKeySequence(QKeyCombination(key)); }

// A toolbar button's tip: the menu text without its mnemonic, its ellipsis
// and the key shown after the tab.
QString ButtonTip(const QString& menuText)
{
    // The cut at the tab has to come first, because the ellipsis is at the end of the string only
    // once the key is gone. "&Open...\tCtrl+O" becomes "&Open...", then "Open...", then "Open". A
    // text without a tab is kept whole.
    QString tip = menuText.section(QLatin1Char('\t'), 0, 0);
    // Every ampersand goes, a doubled one included, so a label that needs a literal & would lose
    // it in its tip.
    tip.remove(QLatin1Char('&'));
    // Only three full stops count as an ellipsis; a translation ending in the single ellipsis
    // character keeps it in the tip.
    if (tip.endsWith(QStringLiteral("..."))) {
        tip.chop(3);
    }
    return tip;
}

// Ties a command's id to its picture among the toolbar images. The Observe commands' pictures are
// of another enum and have their own table in the constructor.
struct Image {
    int id;
    ToolbarImage image;
};

// Each id listed here must also be given to Add in the constructor, which looks the action up by
// this id and uses it without a test. Commands left out simply have no icon.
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

// Makes one command and returns its action. The action is a child of owner, which deletes it, so
// the table must not be used for actions after owner is gone. text and tip are untranslated
// literals; a null tip is allowed, and an empty key list gives a command reached without the
// keyboard.
QAction* CommandTable::Add(QObject* owner, int id, const char* text, const char* tip,
                           const QList<QKeySequence>& keys, bool checkable)
{
    // The context must be the same "CommandTable" that the QT_TRANSLATE_NOOP marks name, or the
    // lookup finds nothing and the English text stays. The translation happens once, here, so a
    // translator installed later does not change these texts.
    auto* action = new QAction(QCoreApplication::translate("CommandTable", text), owner);
    // The tip is cut from the translated text, so a translation has to keep the tab before the
    // key's name; without it the key would show up in the tip.
    action->setToolTip(ButtonTip(action->text()));
    // Lets a handler that is given only the QAction read back which command it stands for.
    action->setData(id);
    if (tip != nullptr) {
        action->setStatusTip(QCoreApplication::translate("CommandTable", tip));
    }
    // These are the keys that act. What follows the tab in the text is only a label, which a menu
    // drawn by Qt shows in place of the first shortcut, so the label and the list have to be
    // changed together.
    action->setShortcuts(keys);
    // The keys act while the window holding the action is the active one. Within that window a key
    // may belong to one action only: Qt treats a key shared by two enabled actions as ambiguous
    // and triggers neither.
    action->setShortcutContext(Qt::WindowShortcut);
    // Qt flips a checkable action's mark by itself before it emits triggered(), so a handler that
    // refuses or abandons the command has to set the mark back. The actions start unchecked.
    action->setCheckable(checkable);
    // An id should be added once: a second insert would replace the entry while the first action
    // lived on as owner's child, out of reach of a lookup by id.
    m_actions.insert(id, action);
    return action;
}

// QT_TRANSLATE_NOOP only marks a literal for the translation tools and passes it on unchanged; Add
// does the translating. Calls that name no keys or no checkable flag take Add's defaults. A new
// command needs an id and keys that no other entry uses; a plain letter and the same letter with
// Ctrl count as different keys.
CommandTable::CommandTable(QObject* owner)
{
    // File.
    Add(owner, ID_FILE_NEW, QT_TRANSLATE_NOOP("CommandTable", "&New\tCtrl+N"), QT_TRANSLATE_NOOP("CommandTable", "Begin a new simulation"), {Key(Qt::CTRL | Qt::Key_N)});
    Add(owner, ID_FILE_OPEN, QT_TRANSLATE_NOOP("CommandTable", "&Open...\tCtrl+O"), QT_TRANSLATE_NOOP("CommandTable", "Open an existing simulation"), {Key(Qt::CTRL | Qt::Key_O)});
    Add(owner, ID_FILE_SAVE, QT_TRANSLATE_NOOP("CommandTable", "&Save\tCtrl+S"), QT_TRANSLATE_NOOP("CommandTable", "Save the current simulation"), {Key(Qt::CTRL | Qt::Key_S)});
    Add(owner, ID_FILE_SAVE_AS, QT_TRANSLATE_NOOP("CommandTable", "Save &As..."), QT_TRANSLATE_NOOP("CommandTable", "Save the current simulation with a new name"));
    Add(owner, ID_FILE_EXPORT_SETTINGS_LOG, QT_TRANSLATE_NOOP("CommandTable", "Export Settings &Log..."),
        QT_TRANSLATE_NOOP("CommandTable", "Save the settings changed during the run, with their cycles, as a schedule"));
    Add(owner, ID_FILE_PRINT, QT_TRANSLATE_NOOP("CommandTable", "&Print...\tCtrl+P"), QT_TRANSLATE_NOOP("CommandTable", "Print the active document"), {Key(Qt::CTRL | Qt::Key_P)});
    Add(owner, ID_FILE_PRINT_PREVIEW, QT_TRANSLATE_NOOP("CommandTable", "Print Pre&view"), QT_TRANSLATE_NOOP("CommandTable", "Display full pages"));
    Add(owner, ID_FILE_PRINT_SETUP, QT_TRANSLATE_NOOP("CommandTable", "P&rint Setup..."), QT_TRANSLATE_NOOP("CommandTable", "Change the printer and printing options"));
    // A single action is made for the recent files, under the first of their ids; the ids after
    // it, up to ID_FILE_MRU_FILE4, get none here.
    Add(owner, ID_FILE_MRU_FILE1, QT_TRANSLATE_NOOP("CommandTable", "Recent File"), QT_TRANSLATE_NOOP("CommandTable", "Open this document"));
    Add(owner, ID_APP_EXIT, QT_TRANSLATE_NOOP("CommandTable", "E&xit"), QT_TRANSLATE_NOOP("CommandTable", "Quit the application; prompts to save simulation"));
    // Edit: nothing answers these; their items stay grayed and their keys do nothing.
    Add(owner, ID_EDIT_UNDO, QT_TRANSLATE_NOOP("CommandTable", "&Undo\tCtrl+Z"), QT_TRANSLATE_NOOP("CommandTable", "Undo the last action"),
        {Key(Qt::CTRL | Qt::Key_Z), Key(Qt::ALT | Qt::Key_Backspace)});
    // Cut, Copy and Paste each have a second key from the older Delete and Insert set, which the
    // menu label does not mention.
    Add(owner, ID_EDIT_CUT, QT_TRANSLATE_NOOP("CommandTable", "Cu&t\tCtrl+X"), QT_TRANSLATE_NOOP("CommandTable", "Cut the selection and put it on the Clipboard"),
        {Key(Qt::CTRL | Qt::Key_X), Key(Qt::SHIFT | Qt::Key_Delete)});
    Add(owner, ID_EDIT_COPY, QT_TRANSLATE_NOOP("CommandTable", "&Copy\tCtrl+C"), QT_TRANSLATE_NOOP("CommandTable", "Copy the selection and put it on the Clipboard"),
        {Key(Qt::CTRL | Qt::Key_C), Key(Qt::CTRL | Qt::Key_Insert)});
    Add(owner, ID_EDIT_PASTE, QT_TRANSLATE_NOOP("CommandTable", "&Paste\tCtrl+V"), QT_TRANSLATE_NOOP("CommandTable", "Insert Clipboard contents"),
        {Key(Qt::CTRL | Qt::Key_V), Key(Qt::SHIFT | Qt::Key_Insert)});
    Add(owner, ID_NEXT_PANE, QT_TRANSLATE_NOOP("CommandTable", "Next Pane"), QT_TRANSLATE_NOOP("CommandTable", "Switch to the next window pane"), {Key(Qt::Key_F6)});
    Add(owner, ID_PREV_PANE, QT_TRANSLATE_NOOP("CommandTable", "Previous Pane"), QT_TRANSLATE_NOOP("CommandTable", "Switch back to the previous window pane"),
        {Key(Qt::SHIFT | Qt::Key_F6)});
    // Simulation.
    Add(owner, ID_SIMULATION_PROPERTIES, QT_TRANSLATE_NOOP("CommandTable", "Proper&ties\tF10"), QT_TRANSLATE_NOOP("CommandTable", "Population related parameters"), {Key(Qt::Key_F10)});
    Add(owner, ID_SIMULATION_RANDOMIZE, QT_TRANSLATE_NOOP("CommandTable", "&Randomize\tR"), QT_TRANSLATE_NOOP("CommandTable", "Give the simulation unique random properties"),
        {Key(Qt::Key_R)});
    Add(owner, ID_SIMULATION_HUMAN, QT_TRANSLATE_NOOP("CommandTable", "&Human\tH"), QT_TRANSLATE_NOOP("CommandTable", "Enables a glidon which is controlled by the mouse"),
        {Key(Qt::Key_H)}, true);
    Add(owner, ID_SIMULATION_PAUSE, QT_TRANSLATE_NOOP("CommandTable", "&Pause\tP"), QT_TRANSLATE_NOOP("CommandTable", "Pause/Resume the current simulation"), {Key(Qt::Key_P)}, true);
    // The label shows P, but the key list is empty because P is bound to Pause above. Binding it
    // here as well would make the key ambiguous and stop it working for both.
    Add(owner, ID_SIMULATION_PLAY, QT_TRANSLATE_NOOP("CommandTable", "Play\tP"), QT_TRANSLATE_NOOP("CommandTable", "play the simulation at normal speed"), {}, true);
    // The main keyboard's +, - and 0 act as the keypad's do, also where the
    // layout needs Shift for them (+ on a US keyboard, 0 on a French one).
    Add(owner, ID_SPEED_FASTER, QT_TRANSLATE_NOOP("CommandTable", "&Faster\t+"), QT_TRANSLATE_NOOP("CommandTable", "faster, jumpier animation"),
        {Key(Qt::KeypadModifier | Qt::Key_Plus), Key(Qt::Key_Plus), Key(Qt::SHIFT | Qt::Key_Plus)});
    // The keypad's key stands first and is therefore the action's primary shortcut; the other two
    // are the main keyboard's minus without and with Shift.
    Add(owner, ID_SPEED_SLOWER, QT_TRANSLATE_NOOP("CommandTable", "&Slower\t-"), QT_TRANSLATE_NOOP("CommandTable", "slower, smoother animation"),
        {Key(Qt::KeypadModifier | Qt::Key_Minus), Key(Qt::Key_Minus), Key(Qt::SHIFT | Qt::Key_Minus)});
    // With Num Lock off the keypad's 0 arrives as Insert, hence the second key. Its keypad
    // modifier keeps it apart from the Insert keys that Copy and Paste use.
    Add(owner, ID_SPEED_SLOWEST, QT_TRANSLATE_NOOP("CommandTable", "Slowes&t\t0"), QT_TRANSLATE_NOOP("CommandTable", "slowest, smoothest animation"),
        {Key(Qt::KeypadModifier | Qt::Key_0), Key(Qt::KeypadModifier | Qt::Key_Insert), Key(Qt::Key_0),
         Key(Qt::SHIFT | Qt::Key_0)});
    // View.
    // The menu shows the keys that act: Page Up zooms in, Page Down out.
    Add(owner, ID_SCALE_ZOOMIN, QT_TRANSLATE_NOOP("CommandTable", "Zoom &In\tPgUp"), QT_TRANSLATE_NOOP("CommandTable", "Take a closer look at the Glidons"), {Key(Qt::Key_PageUp)});
    Add(owner, ID_SCALE_ZOOMOUT, QT_TRANSLATE_NOOP("CommandTable", "Zoom &Out\tPgDn"), QT_TRANSLATE_NOOP("CommandTable", "View more of the Glidons' space"), {Key(Qt::Key_PageDown)});
    Add(owner, ID_SCALE_RESET, QT_TRANSLATE_NOOP("CommandTable", "&Reset\tHome"), QT_TRANSLATE_NOOP("CommandTable", "Reset the scale to its original setting"), {Key(Qt::Key_Home)});
    // The styles and colourings are separate checkable actions with no QActionGroup made here, so
    // checking one does not uncheck another; whoever handles them must keep the marks in step.
    Add(owner, ID_STYLE_ARROW, QT_TRANSLATE_NOOP("CommandTable", "&Arrow\tA"), QT_TRANSLATE_NOOP("CommandTable", "Show Glidons as arrows to indicate direction"), {Key(Qt::Key_A)}, true);
    Add(owner, ID_STYLE_CIRCLE, QT_TRANSLATE_NOOP("CommandTable", "&Circle\tC"), QT_TRANSLATE_NOOP("CommandTable", "Show Glidons as circles to indicate shape"), {Key(Qt::Key_C)}, true);
    Add(owner, ID_STYLE_SOLID, QT_TRANSLATE_NOOP("CommandTable", "&Solid\tS"), QT_TRANSLATE_NOOP("CommandTable", "Show Glidons in solid colour"), {Key(Qt::Key_S)}, true);
    Add(owner, ID_COLOUR_ENERGY, QT_TRANSLATE_NOOP("CommandTable", "&Energy\tE"), QT_TRANSLATE_NOOP("CommandTable", "Represent energy as brightness"), {Key(Qt::Key_E)}, true);
    // Age answers to G, since A is already Arrow's key.
    Add(owner, ID_COLOUR_AGE, QT_TRANSLATE_NOOP("CommandTable", "A&ge\tG"), QT_TRANSLATE_NOOP("CommandTable", "Represent age from green to red"), {Key(Qt::Key_G)}, true);
    Add(owner, ID_EFFECTS_TRAILS, QT_TRANSLATE_NOOP("CommandTable", "&Trails\tT"), QT_TRANSLATE_NOOP("CommandTable", "Leaves a trail behind the glidons"), {Key(Qt::Key_T)}, true);
    // Not checkable, unlike Trails, so the action itself holds no on or off state. The null tip
    // leaves its status text unset.
    Add(owner, ID_EFFECTS_VISION, QT_TRANSLATE_NOOP("CommandTable", "&Vision\tV"), nullptr, {Key(Qt::Key_V)});
    Add(owner, ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("CommandTable", "&Toolbar"), QT_TRANSLATE_NOOP("CommandTable", "Show or hide the toolbar"), {}, true);
    Add(owner, ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("CommandTable", "Status &Bar"), QT_TRANSLATE_NOOP("CommandTable", "Show or hide the status bar"), {}, true);
    // Reached by its key only.
    Add(owner, ID_GLIDON_PROPERTIES, QT_TRANSLATE_NOOP("CommandTable", "Glidon Properties"), nullptr, {Key(Qt::Key_D)});
    // Help.
    Add(owner, ID_APP_ABOUT, QT_TRANSLATE_NOOP("CommandTable", "&About QUORVEL..."), QT_TRANSLATE_NOOP("CommandTable", "Display program information, version number and copyright"));
    // These six have no key and no status text. Their ids run on without a gap in the order they
    // are added, from ID_HELP_YET to ID_HELP_EVENTUALLY.
    Add(owner, ID_HELP_YET, QT_TRANSLATE_NOOP("CommandTable", "Yet!"), nullptr);
    Add(owner, ID_HELP_GET, QT_TRANSLATE_NOOP("CommandTable", "Get"), nullptr);
    Add(owner, ID_HELP_AROUND, QT_TRANSLATE_NOOP("CommandTable", "Around"), nullptr);
    Add(owner, ID_HELP_TO, QT_TRANSLATE_NOOP("CommandTable", "To"), nullptr);
    Add(owner, ID_HELP_IT, QT_TRANSLATE_NOOP("CommandTable", "It"), nullptr);
    Add(owner, ID_HELP_EVENTUALLY, QT_TRANSLATE_NOOP("CommandTable", "Eventually!"), nullptr);
    // Observe: the watching and recording commands, on keys the commands
    // above leave free.
    Add(owner, ID_OBSERVE_STATISTICS, QT_TRANSLATE_NOOP("CommandTable", "&Statistics\tF2"), QT_TRANSLATE_NOOP("CommandTable", "Show or hide the charts of the run"),
        {Key(Qt::Key_F2)}, true);
    Add(owner, ID_OBSERVE_BRAIN, QT_TRANSLATE_NOOP("CommandTable", "&Brain\tF3"), QT_TRANSLATE_NOOP("CommandTable", "Show or hide the selected animat's brain"),
        {Key(Qt::Key_F3)}, true);
    // A one-shot command, so it takes no check mark, unlike the commands around it that switch
    // something on and off.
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
    Add(owner, ID_OBSERVE_EXPORT_PHYLOGENY, QT_TRANSLATE_NOOP("CommandTable", "Export P&hylogeny..."),
        QT_TRANSLATE_NOOP("CommandTable", "Save every individual of the run and its parents as an ALife phylogeny table"));
    // Checkable because the same command starts and stops the recording, so the mark can show that
    // one is running.
    Add(owner, ID_OBSERVE_RECORD, QT_TRANSLATE_NOOP("CommandTable", "&Record Frames...\tCtrl+R"),
        QT_TRANSLATE_NOOP("CommandTable", "Save every Kth drawn cycle as a numbered PNG frame; choose again to stop"),
        {Key(Qt::CTRL | Qt::Key_R)}, true);

    // The bench: framing, stop conditions, the world's facts, the family
    // tree, the population's traits and help, on keys left free.
    Add(owner, ID_VIEW_ZOOM_FIT, QT_TRANSLATE_NOOP("CommandTable", "Zoom to &Fit\tZ"),
        QT_TRANSLATE_NOOP("CommandTable", "Zoom and move the view so that every member is seen"), {Key(Qt::Key_Z)});
    // Shift+Z is a different key sequence from the plain Z of Zoom to Fit, so the two do not
    // clash.
    Add(owner, ID_VIEW_ZOOM_SELECTION, QT_TRANSLATE_NOOP("CommandTable", "Zoom to Se&lection\tShift+Z"),
        QT_TRANSLATE_NOOP("CommandTable", "Zoom in on the selected animat and its neighbours"),
        {Key(Qt::SHIFT | Qt::Key_Z)});
    Add(owner, ID_VIEW_REFRESH, QT_TRANSLATE_NOOP("CommandTable", "&Refresh\tF5"),
        QT_TRANSLATE_NOOP("CommandTable", "Draw the whole world again now"), {Key(Qt::Key_F5)});
    // The compiler joins the two pieces of the status text before it is looked up, so the space
    // ending the first piece belongs to the sentence and to its entry in a translation.
    Add(owner, ID_SIMULATION_RUN_UNTIL, QT_TRANSLATE_NOOP("CommandTable", "Run &Until...\tCtrl+U"),
        QT_TRANSLATE_NOOP("CommandTable", "Run the world until a cycle, until its members are gone, or until "
                                          "fewer are alive than a number"),
        {Key(Qt::CTRL | Qt::Key_U)});
    Add(owner, ID_SIMULATION_WORLD_INFO, QT_TRANSLATE_NOOP("CommandTable", "&World Info...\tCtrl+I"),
        QT_TRANSLATE_NOOP("CommandTable", "Show the seed, the settings and the figures of the world on screen"),
        {Key(Qt::CTRL | Qt::Key_I)});
    Add(owner, ID_OBSERVE_FAMILY_TREE, QT_TRANSLATE_NOOP("CommandTable", "Family Tr&ee\tF4"),
        QT_TRANSLATE_NOOP("CommandTable", "Show the ancestry of the living or of the selected animat"),
        {Key(Qt::Key_F4)}, true);
    Add(owner, ID_OBSERVE_POPULATION, QT_TRANSLATE_NOOP("CommandTable", "Pop&ulation\tF7"),
        QT_TRANSLATE_NOOP("CommandTable", "Show histograms of the population's energy, age, generation, speed and "
                                          "genomes"),
        {Key(Qt::Key_F7)}, true);
    Add(owner, ID_HELP_USER_GUIDE, QT_TRANSLATE_NOOP("CommandTable", "&User Guide\tF1"),
        QT_TRANSLATE_NOOP("CommandTable", "Open the user guide installed with the program"), {Key(Qt::Key_F1)});
    Add(owner, ID_HELP_SHORTCUTS, QT_TRANSLATE_NOOP("CommandTable", "&Keyboard Shortcuts"),
        QT_TRANSLATE_NOOP("CommandTable", "List every key of the program"));

    // Runs after all the calls to Add, because value() gives a null pointer for an id not yet in
    // the table and the result is used at once.
    for (const Image& image : kImages) {
        m_actions.value(image.id)->setIcon(ToolbarIcon(image.image));
    }
    // Kept apart from kImages because these pictures are of the ObserveImage enum and are made by
    // ObserveIcon. The ids must have been added above, as for kImages.
    const std::pair<int, ObserveImage> observeImages[] = {
        {ID_OBSERVE_STATISTICS, ObserveImage::Statistics}, {ID_OBSERVE_BRAIN, ObserveImage::Brain},
        {ID_OBSERVE_STEP, ObserveImage::Step},             {ID_OBSERVE_DRAW_NOTHING, ObserveImage::DrawNothing},
        {ID_OBSERVE_FOLLOW, ObserveImage::Follow},         {ID_OBSERVE_RECORD, ObserveImage::Record},
    };
    for (const auto& [id, image] : observeImages) {
        m_actions.value(id)->setIcon(ObserveIcon(image));
    }
}
