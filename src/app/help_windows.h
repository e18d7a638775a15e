#pragma once
#include <QString>

class CommandTable;
class QWidget;

// Where the user guide installed with the program lies: share/doc/quorvel/
// html/guide.html beside the program's bin folder (so in the build tree as
// well as in an installed package); empty when it is not there.
QString UserGuidePath();

// Help > User Guide: the guide in a window of its own, or a message naming
// where it was looked for. Returns the window shown (null after the message).
QWidget* ShowUserGuide(QWidget* parent);

// Help > Keyboard Shortcuts: every key of the program and its command, as an
// HTML table (and the dialog that shows it).
QString ShortcutsTable(const CommandTable& commands);
void ShowShortcuts(const CommandTable& commands, QWidget* parent);
