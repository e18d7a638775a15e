#pragma once
#include <functional>

#include <QString>

#include "command_table.h"

class CQuorvelDoc;
class CQuorvelView;
class QMainWindow;
class QToolBar;

// What the main window lends the parts it is built of (the Observe menu and
// its docks, the world's tools): the window, the world and its view, the
// commands, and the window's own ways to tell and to follow the world.
struct FrameParts {
    QMainWindow* window = nullptr; // their parent; its menus, docks and status bar
    CQuorvelDoc* doc = nullptr;
    CQuorvelView* view = nullptr;
    const CommandTable* commands = nullptr;
    QToolBar* toolBar = nullptr;
    // Brings the window's command states and title up to date.
    std::function<void()> updateCommandStates;
    // Shows a message with the program's caption.
    std::function<void(const QString&)> showMessage;

    QAction* Action(int id) const { return commands->Get(id); }
};
