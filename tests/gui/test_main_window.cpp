// The main window: menus with their texts, keys and states, the toolbar, the
// status bar, the About box and the title.
#include <utility>

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolBar>

#include "about_dialog.h"
#include "command_ids.h"
#include "gui_fixture.h"
#include "world/worker_pool.h"

namespace {

// The items of a menu: texts, "-" for separators, and submenus as
// "title>" followed by their own items and "<".
QStringList Items(const QMenu* menu)
{
    // Walks the menu depth first and flattens it, so one list comparison covers texts, order and
    // nesting at once.
    QStringList items;
    for (QAction* action : menu->actions()) {
        // Hidden actions are left out: the list holds what a user would see.
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            items << QStringLiteral("-");
        } else if (action->menu() != nullptr) {
            items << action->text() + QStringLiteral(">");
            // Calls itself for the submenu and appends its entries one by one. A submenu Speed
            // with one item Faster gives "Speed>", "Faster", "<".
            items << Items(action->menu());
            items << QStringLiteral("<");
        } else {
            items << action->text();
        }
    }
    return items;
}

// Matches the full text including the ampersand, so "&File" finds the menu and "File" does not.
// Gives a null pointer when no title matches.
QMenu* TopMenu(CMainFrame& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->text() == title) {
            return action->menu();
        }
    }
    return nullptr;
}

// Keeps the order of the texts, which matters because the lists are compared entry by entry. An
// empty list stands for a command without a key.
QList<QKeySequence> Keys(std::initializer_list<const char*> texts)
{
    QList<QKeySequence> keys;
    for (const char* text : texts) {
        keys << QKeySequence(QString::fromLatin1(text));
    }
    return keys;
}

} // namespace

// Most tests here build a fresh ShownWorld, reach commands by id through the frame's Action() and
// compare texts, keys, marks and enabled states with the expected ones. The tables live in the
// _data slots, whose rows each run the matching test once with a new window. Some tests call
// UpdateCommandStates first to bring the states up to date by hand; the last one leaves it out on
// purpose, to show that the world's notices do the same.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    // The settings are switched once before the first window is built, since a window reads them
    // as it starts.
    void initTestCase() { UseTestSettings(); }

    void menuBarTitles()
    {
        ShownWorld w;
        QStringList titles;
        // The actions come in the order they stand on the bar, so this checks the order too.
        for (QAction* action : w.frame->menuBar()->actions()) {
            titles << action->text();
        }
        // The Observe menu stands between View and Help, beside the first five.
        QCOMPARE(titles, (QStringList{"&File", "&Edit", "&Simulation", "&View", "&Observe", "&Help"}));
    }

    void menuItems_data()
    {
        // In the texts, & marks the letter underlined for the keyboard and the part after the tab
        // is the key shown at the right.
        QTest::addColumn<QString>("menu");
        QTest::addColumn<QStringList>("items");
        // "Recent File" is the placeholder shown while no file has been used. It disappears once
        // the list has an entry.
        QTest::newRow("File") << "&File"
                              << QStringList{"&New\tCtrl+N", "&Open...\tCtrl+O", "&Save\tCtrl+S", "Save &As...",
                                             "Export Settings &Log...", "-",
                                             "&Print...\tCtrl+P", "Print Pre&view", "P&rint Setup...", "-",
                                             "Recent File", "-", "E&xit"};
        QTest::newRow("Edit") << "&Edit"
                              << QStringList{"&Undo\tCtrl+Z", "-", "Cu&t\tCtrl+X", "&Copy\tCtrl+C", "&Paste\tCtrl+V"};
        // Play shows P as its key but owns no shortcut; the P of Pause toggles both ways.
        QTest::newRow("Simulation") << "&Simulation"
                                    << QStringList{"Proper&ties\tF10", "&Randomize\tR", "&Human\tH", "-", "&Pause\tP",
                                                   "Play\tP", "&Speed>", "&Faster\t+", "&Slower\t-", "Slowes&t\t0",
                                                   "<",
                                                   // the bench's items, after those of old
                                                   "-", "Run &Until...\tCtrl+U", "&World Info...\tCtrl+I"};
        // Four submenus come before the plain items, each closed by its own "<".
        QTest::newRow("View") << "&View"
                              << QStringList{"S&cale>", "Zoom &In\tPgUp", "Zoom &Out\tPgDn", "&Reset\tHome", "<",
                                             "&Style>", "&Arrow\tA", "&Circle\tC", "&Solid\tS", "<",
                                             "&Colour>", "&Energy\tE", "A&ge\tG", "<",
                                             "&Effects>", "&Trails\tT", "&Vision\tV", "<",
                                             "-", "&Toolbar", "Status &Bar",
                                             // the bench's items, after those of old
                                             "-", "Zoom to &Fit\tZ", "Zoom to Se&lection\tShift+Z", "&Refresh\tF5"};
        // Five menus are nested in each other before "Yet!", so five "<" follow it. The next
        // submenu holds its five items side by side.
        QTest::newRow("Help") << "&Help"
                              << QStringList{"&About QUORVEL...", "Sorry>", "there>", "isn't>", "any>", "Help>", "Yet!",
                                             "<", "<", "<", "<", "<", "I'll>", "Get", "Around", "To", "It",
                                             "Eventually!", "<",
                                             // the bench's items, after those of old
                                             "-", "&User Guide\tF1", "&Keyboard Shortcuts"};
    }

    void menuItems()
    {
        QFETCH(QString, menu);
        QFETCH(QStringList, items);
        ShownWorld w;
        QMenu* top = TopMenu(*w.frame, menu);
        // Stops a row with a title that is not found before Items follows the pointer.
        QVERIFY(top != nullptr);
        QCOMPARE(Items(top), items);
    }

    void grayedItemsStayGrayed()
    {
        ShownWorld w;
        // Makes the states current, so a command found grayed is grayed by rule and not for want
        // of an update.
        w.frame->UpdateCommandStates();
        for (int id : {ID_EDIT_UNDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE, ID_FILE_MRU_FILE1, ID_HELP_YET,
                       ID_HELP_GET, ID_HELP_EVENTUALLY}) {
            // The id is put in the message, since the loop alone would not say which command
            // failed.
            QVERIFY2(!w.frame->Action(id)->isEnabled(), qPrintable(QString::number(id)));
        }
        QMenu* help = TopMenu(*w.frame, "&Help");
        for (QAction* action : help->actions()) {
            // Takes just the entries that open a submenu; the plain items of Help may be enabled.
            if (action->menu() != nullptr) {
                QVERIFY2(!action->isEnabled(), qPrintable(action->text()));
            }
        }
        // Printing is answered, so it is enabled.
        for (int id : {ID_FILE_PRINT, ID_FILE_PRINT_PREVIEW, ID_FILE_PRINT_SETUP}) {
            QVERIFY(w.frame->Action(id)->isEnabled());
        }
        // Ctrl+Z does nothing.
        QSignalSpy undo(w.frame->Action(ID_EDIT_UNDO), &QAction::triggered);
        // The key is sent to the window as a user would press it. A disabled action ignores its
        // shortcut, so the spy must count no trigger.
        QTest::keyClick(w.frame.get(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(undo.count(), 0);
    }

    void defaultStatesAndCheckMarks()
    {
        ShownWorld w;
        w.frame->UpdateCommandStates();
        // The lambdas look the action up at each call, so they give the state at that moment.
        auto checked = [&](int id) { return w.frame->Action(id)->isChecked(); };
        auto enabled = [&](int id) { return w.frame->Action(id)->isEnabled(); };
        QVERIFY(checked(ID_STYLE_ARROW));
        QVERIFY(checked(ID_COLOUR_ENERGY));
        QVERIFY(checked(ID_STYLE_SOLID));
        QVERIFY(!checked(ID_STYLE_CIRCLE));
        QVERIFY(!checked(ID_COLOUR_AGE));
        QVERIFY(!checked(ID_EFFECTS_TRAILS));
        QVERIFY(checked(ID_SIMULATION_PAUSE)); // the first world starts paused
        QVERIFY(!checked(ID_SIMULATION_PLAY));
        QVERIFY(!checked(ID_SIMULATION_HUMAN));
        QVERIFY(checked(ID_VIEW_TOOLBAR));
        QVERIFY(checked(ID_VIEW_STATUS_BAR));
        // The world starts at the slowest speed, so there is room to go faster but neither Slower
        // nor Slowest has anything to do.
        QVERIFY(enabled(ID_SPEED_FASTER));
        QVERIFY(!enabled(ID_SPEED_SLOWER));
        QVERIFY(!enabled(ID_SPEED_SLOWEST));
        // Reset is grayed as long as the zoom stands at its starting value; either direction of
        // zoom enables it.
        QVERIFY(!enabled(ID_SCALE_RESET));
        QVERIFY(enabled(ID_SCALE_ZOOMIN));
        QVERIFY(enabled(ID_EFFECTS_VISION));
    }

    void checkMarksFollowTheWorld()
    {
        ShownWorld w;
        // trigger() acts like a click on the item, so the command runs through the window.
        w.frame->Action(ID_STYLE_CIRCLE)->trigger();
        w.frame->Action(ID_SIMULATION_PLAY)->trigger();
        w.frame->Action(ID_SCALE_ZOOMIN)->trigger();
        QVERIFY(w.frame->Action(ID_STYLE_CIRCLE)->isChecked());
        // Pause and Play show one state between them: as the world starts running, one mark goes
        // and the other comes.
        QVERIFY(!w.frame->Action(ID_SIMULATION_PAUSE)->isChecked());
        QVERIFY(w.frame->Action(ID_SIMULATION_PLAY)->isChecked());
        // One step of zoom is enough to leave the starting value and enable Reset.
        QVERIFY(w.frame->Action(ID_SCALE_RESET)->isEnabled());
        w.frame->Action(ID_SIMULATION_HUMAN)->trigger();
        QVERIFY(w.doc.m_humanOn);
        QVERIFY(w.frame->Action(ID_SIMULATION_HUMAN)->isChecked());
        w.frame->Action(ID_VIEW_TOOLBAR)->trigger();
        // isHidden() tells that the bar itself was hidden, whatever the state of the window around
        // it.
        QVERIFY(w.frame->ToolBar()->isHidden());
        QVERIFY(!w.frame->Action(ID_VIEW_TOOLBAR)->isChecked());
        w.frame->Action(ID_VIEW_STATUS_BAR)->trigger();
        QVERIFY(w.frame->statusBar()->isHidden());
    }

    void keys_data()
    {
        // The ids are stored as int so that QFETCH can read them back under the same type.
        QTest::addColumn<int>("id");
        QTest::addColumn<QList<QKeySequence>>("keys");
        QTest::newRow("Arrow") << int(ID_STYLE_ARROW) << Keys({"A"});
        QTest::newRow("Circle") << int(ID_STYLE_CIRCLE) << Keys({"C"});
        QTest::newRow("Glidon Properties") << int(ID_GLIDON_PROPERTIES) << Keys({"D"});
        QTest::newRow("Energy") << int(ID_COLOUR_ENERGY) << Keys({"E"});
        QTest::newRow("Age") << int(ID_COLOUR_AGE) << Keys({"G"});
        QTest::newRow("Human") << int(ID_SIMULATION_HUMAN) << Keys({"H"});
        QTest::newRow("Pause") << int(ID_SIMULATION_PAUSE) << Keys({"P"});
        // Qt treats a key shared by two enabled actions as ambiguous and triggers neither, so P
        // can belong to just one of the pair.
        QTest::newRow("Play has no key") << int(ID_SIMULATION_PLAY) << Keys({});
        QTest::newRow("Randomize") << int(ID_SIMULATION_RANDOMIZE) << Keys({"R"});
        QTest::newRow("Solid") << int(ID_STYLE_SOLID) << Keys({"S"});
        QTest::newRow("Trails") << int(ID_EFFECTS_TRAILS) << Keys({"T"});
        QTest::newRow("Vision") << int(ID_EFFECTS_VISION) << Keys({"V"});
        QTest::newRow("Properties") << int(ID_SIMULATION_PROPERTIES) << Keys({"F10"});
        QTest::newRow("Reset") << int(ID_SCALE_RESET) << Keys({"Home"});
        QTest::newRow("Zoom In is Page Up") << int(ID_SCALE_ZOOMIN) << Keys({"PgUp"});
        QTest::newRow("Zoom Out is Page Down") << int(ID_SCALE_ZOOMOUT) << Keys({"PgDown"});
        // Three sequences for one command: Qt tells the keypad's plus from the main one, and some
        // keyboards report plus together with Shift.
        QTest::newRow("Faster") << int(ID_SPEED_FASTER)
                                << QList<QKeySequence>{QKeySequence(Qt::KeypadModifier | Qt::Key_Plus),
                                                       QKeySequence(Qt::Key_Plus),
                                                       QKeySequence(Qt::ShiftModifier | Qt::Key_Plus)};
        // Built like the list for Faster, with keypad first, then the plain key, then Shift.
        QTest::newRow("Slower") << int(ID_SPEED_SLOWER)
                                << QList<QKeySequence>{QKeySequence(Qt::KeypadModifier | Qt::Key_Minus),
                                                       QKeySequence(Qt::Key_Minus),
                                                       QKeySequence(Qt::ShiftModifier | Qt::Key_Minus)};
        QTest::newRow("New") << int(ID_FILE_NEW) << Keys({"Ctrl+N"});
        QTest::newRow("Open") << int(ID_FILE_OPEN) << Keys({"Ctrl+O"});
        QTest::newRow("Save") << int(ID_FILE_SAVE) << Keys({"Ctrl+S"});
        QTest::newRow("Print") << int(ID_FILE_PRINT) << Keys({"Ctrl+P"});
        // The second sequence is the older key for the same command. The menu shows the first, so
        // the order counts here as well.
        QTest::newRow("Undo") << int(ID_EDIT_UNDO) << Keys({"Ctrl+Z", "Alt+Backspace"});
        QTest::newRow("Cut") << int(ID_EDIT_CUT) << Keys({"Ctrl+X", "Shift+Del"});
        QTest::newRow("Copy") << int(ID_EDIT_COPY) << Keys({"Ctrl+C", "Ctrl+Ins"});
        QTest::newRow("Paste") << int(ID_EDIT_PASTE) << Keys({"Ctrl+V", "Shift+Ins"});
        QTest::newRow("Next pane") << int(ID_NEXT_PANE) << Keys({"F6"});
        QTest::newRow("Previous pane") << int(ID_PREV_PANE) << Keys({"Shift+F6"});
    }

    void keys()
    {
        QFETCH(int, id);
        QFETCH(QList<QKeySequence>, keys);
        ShownWorld w;
        QAction* action = w.frame->Action(id);
        QVERIFY(action != nullptr);
        // The whole list is compared, so a missing, an extra and a misplaced key each fail the
        // row.
        QCOMPARE(action->shortcuts(), keys);
    }

    void slowestIsZeroOnBothKeyboards()
    {
        ShownWorld w;
        const QList<QKeySequence> keys = w.frame->Action(ID_SPEED_SLOWEST)->shortcuts();
        // Asks just for these two keys, which leaves room for others such as Shift and 0.
        QVERIFY(keys.contains(QKeySequence(Qt::KeypadModifier | Qt::Key_0)));
        QVERIFY(keys.contains(QKeySequence(Qt::Key_0)));
    }

    void toolbarButtonsInOrder()
    {
        ShownWorld w;
        // 0 stands for a separator. These are 23 positions, 6 of them separators, so 17 buttons.
        const QList<int> expected = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, 0, ID_SPEED_SLOWER,
                                     ID_SIMULATION_PAUSE, ID_SIMULATION_PLAY, ID_SPEED_FASTER, 0,
                                     ID_SCALE_ZOOMIN, ID_SCALE_ZOOMOUT, 0, ID_STYLE_ARROW, ID_STYLE_CIRCLE,
                                     ID_STYLE_SOLID, 0, ID_COLOUR_ENERGY, ID_COLOUR_AGE, 0, ID_EFFECTS_TRAILS,
                                     ID_EFFECTS_VISION, 0, ID_SIMULATION_HUMAN};
        // The Observe buttons follow the first 23 positions.
        const QList<int> observe = {0, ID_OBSERVE_STATISTICS, ID_OBSERVE_BRAIN, 0, ID_OBSERVE_STEP,
                                    ID_OBSERVE_DRAW_NOTHING, ID_OBSERVE_FOLLOW, ID_OBSERVE_RECORD};
        QList<int> got;
        int icons = 0;
        for (QAction* action : w.frame->ToolBar()->actions()) {
            // Each action carries its command id as its data, which lets the bar be compared as a
            // list of numbers.
            got << (action->isSeparator() ? 0 : action->data().toInt());
            // The current action has already been added, so a size of up to 23 means it belongs to
            // the first part. Separators and buttons without a picture are not counted.
            if (got.size() <= 23 && !action->isSeparator() && !action->icon().isNull()) {
                ++icons;
            }
        }
        // The size is checked before the two parts, so a surplus button is reported as such: 23
        // and 8 make 31.
        QCOMPARE(got.size(), 23 + observe.size());
        QCOMPARE(got.mid(0, 23), expected);
        QCOMPARE(got.mid(23), observe);
        // 23 positions less 6 separators: each of the first buttons has a picture.
        QCOMPARE(icons, 17);
        // The buttons are the menu's own actions.
        QVERIFY(w.frame->ToolBar()->actions().contains(w.frame->Action(ID_SIMULATION_PAUSE)));
        // Pressed while checked: a toolbar button of a checkable command.
        QVERIFY(w.frame->Action(ID_STYLE_ARROW)->isCheckable());
        // The world starts with arrows on, so the button shows as pressed from the beginning.
        QVERIFY(w.frame->Action(ID_STYLE_ARROW)->isChecked());
    }

    // A button's tip names its command without the key the menu shows beside
    // it.
    void toolbarTipsNameTheCommandOnly()
    {
        ShownWorld w;
        for (QAction* action : w.frame->ToolBar()->actions()) {
            if (!action->isSeparator()) {
                // The tab parts the name from the key in a menu text, so a tab in a tip would mean
                // the key was carried over.
                QVERIFY2(!action->toolTip().contains(QLatin1Char('\t')), qPrintable(action->toolTip()));
            }
        }
        // From "Zoom &In\tPgUp" the tip drops both the ampersand and the key.
        QCOMPARE(w.frame->Action(ID_SCALE_ZOOMIN)->toolTip(), QStringLiteral("Zoom In"));
        // The three dots of the menu text "&Open..." go as well.
        QCOMPARE(w.frame->Action(ID_FILE_OPEN)->toolTip(), QStringLiteral("Open"));
        QCOMPARE(w.frame->Action(ID_SIMULATION_PLAY)->toolTip(), QStringLiteral("Play"));
        // The menu keeps its text with the key.
        QCOMPARE(w.frame->Action(ID_SCALE_ZOOMIN)->text(), QStringLiteral("Zoom &In\tPgUp"));
    }

    void toolbarImagesDiffer()
    {
        ShownWorld w;
        QList<QImage> images;
        for (QAction* action : w.frame->ToolBar()->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            // Every icon is drawn at the same size, so two images differ by their pixels and not
            // by their dimensions.
            const QImage image = action->icon().pixmap(16, 15).toImage();
            // contains() compares the pixels with each image taken so far. Two buttons without a
            // picture would also be caught here, as equal empty images.
            QVERIFY2(!images.contains(image), qPrintable(action->text()));
            images << image;
        }
        // 23 buttons in all, the separators having been skipped.
        QCOMPARE(images.size(), 17 + 6); // the first 17 buttons and the Observe ones
    }

    void statusPromptsAndReady()
    {
        ShownWorld w;
        QCOMPARE(w.frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
        // Without a window system that reports the lock keys there are no key panes.
        if (QGuiApplication::platformName() != QLatin1String("xcb")) {
            // The lookup goes by object name and gives a null pointer when there is no such label.
            QVERIFY(w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("CAP")) == nullptr);
        }
        // Pairs each command with the prompt it puts in the status bar while its item is
        // highlighted.
        const QList<QPair<int, QString>> prompts = {
            {ID_SIMULATION_PROPERTIES, "Population related parameters"},
            {ID_SIMULATION_RANDOMIZE, "Give the simulation unique random properties"},
            {ID_SIMULATION_HUMAN, "Enables a glidon which is controlled by the mouse"},
            {ID_SIMULATION_PAUSE, "Pause/Resume the current simulation"},
            {ID_SIMULATION_PLAY, "play the simulation at normal speed"},
            {ID_SPEED_FASTER, "faster, jumpier animation"},
            {ID_SPEED_SLOWER, "slower, smoother animation"},
            {ID_SPEED_SLOWEST, "slowest, smoothest animation"},
            {ID_SCALE_ZOOMIN, "Take a closer look at the Glidons"},
            {ID_SCALE_ZOOMOUT, "View more of the Glidons' space"},
            {ID_SCALE_RESET, "Reset the scale to its original setting"},
            {ID_STYLE_ARROW, "Show Glidons as arrows to indicate direction"},
            {ID_STYLE_CIRCLE, "Show Glidons as circles to indicate shape"},
            {ID_STYLE_SOLID, "Show Glidons in solid colour"},
            {ID_COLOUR_ENERGY, "Represent energy as brightness"},
            {ID_COLOUR_AGE, "Represent age from green to red"},
            {ID_EFFECTS_TRAILS, "Leaves a trail behind the glidons"},
            {ID_EFFECTS_VISION, ""},
            {ID_FILE_NEW, "Begin a new simulation"},
            {ID_FILE_OPEN, "Open an existing simulation"},
            {ID_FILE_SAVE, "Save the current simulation"},
            {ID_FILE_SAVE_AS, "Save the current simulation with a new name"},
            {ID_FILE_PRINT, "Print the active document"},
            {ID_FILE_PRINT_PREVIEW, "Display full pages"},
            {ID_FILE_PRINT_SETUP, "Change the printer and printing options"},
            {ID_APP_EXIT, "Quit the application; prompts to save simulation"},
            {ID_VIEW_TOOLBAR, "Show or hide the toolbar"},
            {ID_VIEW_STATUS_BAR, "Show or hide the status bar"},
            {ID_APP_ABOUT, "Display program information, version number and copyright"},
        };
        for (const auto& [id, prompt] : prompts) {
            QCOMPARE(w.frame->Action(id)->statusTip(), prompt);
        }
        // A highlighted item shows its prompt; afterwards the pane says Ready again.
        w.frame->Action(ID_SPEED_FASTER)->showStatusText(w.frame.get());
        // Shows that the prompt reaches the window's own bar, taking the place of Ready.
        QCOMPARE(w.frame->statusBar()->currentMessage(), QStringLiteral("faster, jumpier animation"));
        // Clearing stands for the pointer leaving the item. A plain QStatusBar would then be
        // empty, so Ready has to be put back by the window.
        w.frame->statusBar()->clearMessage();
        QCOMPARE(w.frame->statusBar()->currentMessage(), QStringLiteral("Ready"));
    }

    // The status bar names the threads the cycle runs on: all the cores the
    // process may use unless --threads says how many.
    void statusBarShowsTheCycleThreads()
    {
        {
            ShownWorld w;
            // The pane is found by its object name, so its place on the bar may change without
            // touching the test.
            auto* pane = w.frame->statusBar()->findChild<QLabel*>(QStringLiteral("threads"));
            QVERIFY(pane != nullptr);
            const int all = WorkerPool::AllCores();
            // One core needs the singular: "1 thread", but "8 threads".
            QCOMPARE(pane->text(), all == 1 ? QStringLiteral("1 thread") : QStringLiteral("%1 threads").arg(all));
            QVERIFY(pane->isVisible());
        }
        // 3 and 1 cover the plural and the singular whatever machine the test runs on.
        for (const auto& [threads, text] : {std::pair{3, "3 threads"}, std::pair{1, "1 thread"}}) {
            CQuorvelDoc doc;
            // The count is set before the world is made and before the window is built, so the
            // pane has it from the start.
            doc.SetCycleThreads(threads);
            doc.NewWorld(25);
            CountingHost host;
            // Declared last, so the window is destroyed before the document and the host it was
            // built on.
            CMainFrame frame(doc, host);
            auto* pane = frame.statusBar()->findChild<QLabel*>(QStringLiteral("threads"));
            QVERIFY(pane != nullptr);
            QCOMPARE(pane->text(), QString::fromLatin1(text));
        }
    }

    void aboutBox()
    {
        // The dialog is not shown: its labels and button exist once the constructor is done, so
        // nothing modal has to be answered.
        AboutDialog about;
        QCOMPARE(about.windowTitle(), QStringLiteral("About QUORVEL"));
        auto* version = about.findChild<QLabel*>(QStringLiteral("version"));
        QVERIFY(version != nullptr);
        QCOMPARE(version->text(), QStringLiteral("Quorvel Version 1.0"));
        // Tests the one flag, because the alignment may hold a vertical part as well.
        QVERIFY(version->alignment() & Qt::AlignRight);
        auto* icon = about.findChild<QLabel*>(QStringLiteral("icon"));
        // The pointer is checked first, so a missing label fails the test instead of being
        // followed.
        QVERIFY(icon != nullptr && !icon->pixmap().isNull());
        const QList<QPushButton*> buttons = about.findChildren<QPushButton*>();
        QCOMPARE(buttons.size(), 1);
        // Some styles put an ampersand into the button's text for the underlined letter, so it is
        // removed before comparing.
        QCOMPARE(buttons.first()->text().remove('&'), QStringLiteral("OK"));
        // As the default button, OK is pressed by Enter.
        QVERIFY(buttons.first()->isDefault());
    }

    void titleShowsTheFileAndTheModifiedMark()
    {
        ShownWorld w;
        w.doc.SetModifiedFlag(false);
        w.frame->UpdateTitle();
        // Without a file the title is the program's name alone, followed by Qt's place for the
        // modified mark.
        QCOMPARE(w.frame->windowTitle(), QStringLiteral("Quorvel[*]"));
        QVERIFY(!w.frame->isWindowModified());
        // Just sets the name; no file is opened. The title then takes the last part of the path,
        // "some world.sim".
        w.doc.SetPathName("/tmp/some world.sim");
        w.doc.SetModifiedFlag(true);
        w.frame->UpdateTitle();
        QCOMPARE(w.frame->windowTitle(), QStringLiteral("some world.sim[*] - Quorvel"));
        // The title text holds [*] either way, so whether the mark shows is read from the window's
        // flag.
        QVERIFY(w.frame->isWindowModified());
    }

    void helpCascadesNeverEnable()
    {
        ShownWorld w;
        w.frame->UpdateCommandStates();
        QMenu* help = TopMenu(*w.frame, "&Help");
        // Emitted by hand, as if the menu were being opened, since that is a moment at which
        // states could be refreshed.
        emit help->aboutToShow();
        QMenu* sorry = nullptr;
        for (QAction* action : help->actions()) {
            if (action->text() == "Sorry") {
                sorry = action->menu();
            }
        }
        // Guards the use of the pointer below, which stays null if no entry carries that text.
        QVERIFY(sorry != nullptr);
        // menuAction() is the entry that opens the submenu; grayed, it keeps everything beneath it
        // out of reach.
        QVERIFY(!sorry->menuAction()->isEnabled());
        // The innermost item is grayed in its own right too, not just closed off by the menus
        // around it.
        QVERIFY(!w.frame->Action(ID_HELP_YET)->isEnabled());
    }

    // The command states and the title follow the world at once, without
    // waiting for any timer: the world's notices bring them up to date.
    void commandStatesFollowTheWorldWithoutPolling()
    {
        // From here on no events are handled between a change and its check, so each update has to
        // happen within the call itself.
        ShownWorld w;
        QVERIFY(w.frame->Action(ID_SIMULATION_PAUSE)->isChecked());
        w.doc.OnSimulationPause(); // the world alone, not the window's action
        QVERIFY(!w.frame->Action(ID_SIMULATION_PAUSE)->isChecked());
        QVERIFY(w.frame->Action(ID_SIMULATION_PLAY)->isChecked());
        // One step up from the slowest speed, so Slower now has somewhere to go.
        w.doc.OnSpeedFaster();
        QVERIFY(w.frame->Action(ID_SPEED_SLOWER)->isEnabled());
        w.doc.OnStyleCircle();
        QVERIFY(w.frame->Action(ID_STYLE_CIRCLE)->isChecked());
        // Pausing, speed and style change how the world is shown or run and do not count as
        // changes to be saved.
        QVERIFY(!w.frame->isWindowModified());
        w.doc.SetModifiedFlag(true);
        // Setting the flag is enough: the mark appears without a call to UpdateTitle.
        QVERIFY(w.frame->isWindowModified());
        w.doc.OnSimulationHuman();
        QVERIFY(w.frame->Action(ID_SIMULATION_HUMAN)->isChecked());
    }
};

// Supplies main() with a QApplication, which has to exist before the first widget is built.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
