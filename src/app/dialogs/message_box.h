#pragma once
#include <QMessageBox>

// The program's message boxes carry its caption, "QUORVEL Windows
// Application", which is longer than a short message: a box sized for its
// text alone has the window manager cut the caption short.

// Widens a message box so that its title bar has room for the whole caption
// beside the window's buttons.
void FitCaption(QMessageBox& box);

// Runs a message box with the program's caption, fitted to it; returns the
// button pressed.
QMessageBox::StandardButton RunProgramMessage(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
