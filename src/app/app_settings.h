#pragma once
#include <memory>

#include <QSettings>
#include <QString>

// The program's initialisation file: an INI file named after the executable
// in the user's configuration folder. It holds the recent-file list, the
// print-preview page count and the main window's place.
QString SettingsFilePath();
std::unique_ptr<QSettings> OpenSettings();

inline constexpr const char* kRecentFileSection = "Recent File List";
inline constexpr const char* kSettingsSection = "Settings";
inline constexpr const char* kPreviewPagesKey = "PreviewPages";
inline constexpr const char* kWindowSection = "Window";
