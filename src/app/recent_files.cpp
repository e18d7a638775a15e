/*
 * Keeps a list of paths in memory, latest first, and copies it to and from the settings. Add drops
 * duplicates and the oldest entries beyond kSize; a change reaches the settings only through Save.
 */
#include "recent_files.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

#include "app_settings.h"

namespace {

QString Key(int index) { return QStringLiteral("File%1").arg(index + 1); }

bool SameFile(const QString& a, const QString& b)
{
    return QFileInfo(a).absoluteFilePath() == QFileInfo(b).absoluteFilePath();
}

} // namespace

void RecentFileList::Load(QSettings& settings)
{
    m_files.clear();
    settings.beginGroup(kRecentFileSection);
    // Gaps close up: File1 and File3 alone load as entries 0 and 1.
    for (int i = 0; i < kSize; ++i) {
        const QString path = settings.value(Key(i)).toString();
        if (!path.isEmpty()) {
            m_files.append(path);
        }
    }
    settings.endGroup();
}

void RecentFileList::Save(QSettings& settings) const
{
    settings.beginGroup(kRecentFileSection);
    for (int i = 0; i < kSize; ++i) {
        if (i < Count()) {
            settings.setValue(Key(i), m_files[i]);
        } else {
            // Keys left past the end would bring removed entries back at the next Load.
            settings.remove(Key(i));
        }
    }
    settings.endGroup();
}

void RecentFileList::Add(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Counting down keeps the indexes still to visit valid after removeAt.
    for (int i = Count() - 1; i >= 0; --i) {
        if (SameFile(m_files[i], absolute)) {
            m_files.removeAt(i);
        }
    }
    m_files.prepend(absolute);
    while (Count() > kSize) {
        m_files.removeLast();
    }
}

void RecentFileList::Remove(int index)
{
    if (index >= 0 && index < Count()) {
        m_files.removeAt(index);
    }
}

QString RecentFileList::MenuText(int index) const
{
    QString shown = QDir::toNativeSeparators(m_files[index]);
    const QString home = QDir::toNativeSeparators(QDir::homePath());
    // The added separator stops /home/ann from matching /home/anna.
    if (shown.startsWith(home + QDir::separator())) {
        shown = QStringLiteral("~") + shown.mid(home.size());
    }
    // A single & would mark a shortcut key; a&b as entry 0 gives "&1 a&&b".
    shown.replace(QLatin1Char('&'), QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}
