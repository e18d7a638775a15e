/*
 * Derives the settings path from the executable's name and opens an INI file there; each
 * OpenSettings call gives its caller a separate QSettings object.
 */
#include "app_settings.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SettingsFilePath()
{
    // Only the last suffix is dropped: "a.b.exe" gives "a.b".
    QString name = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
    if (name.isEmpty()) {
        name = QStringLiteral("quorvel");
    }
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(name + QStringLiteral(".ini"));
}

std::unique_ptr<QSettings> OpenSettings()
{
    return std::make_unique<QSettings>(SettingsFilePath(), QSettings::IniFormat);
}
