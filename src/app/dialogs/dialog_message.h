#pragma once
#include <functional>

#include <QString>

class QWidget;

// The caption of the program's message boxes.
inline constexpr const char* kMessageCaption = "QUORVEL Windows Application";

// Shows a validation message of a dialog: a message box with the program's
// caption, unless a handler is installed (tests install one to read the
// message instead of answering a modal box).
using DialogMessageHandler = std::function<void(QWidget* parent, const QString& text)>;
void SetDialogMessageHandler(DialogMessageHandler handler); // empty: the message box again
void ShowDialogMessage(QWidget* parent, const QString& text);
