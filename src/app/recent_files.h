#pragma once
#include <QString>
#include <QStringList>

class QSettings;

// The recent-file list: up to four worlds, the latest first, kept in the
// initialisation file as File1 to File4 in the section "Recent File List".
class RecentFileList {
public:
    static constexpr int kSize = 4;

    void Load(QSettings& settings);
    void Save(QSettings& settings) const;

    // Puts the path first, dropping an older entry for the same file.
    void Add(const QString& path);
    void Remove(int index);

    int Count() const { return static_cast<int>(m_files.size()); }
    const QString& At(int index) const { return m_files[index]; }
    const QStringList& Files() const { return m_files; }

    // The menu text of entry index: "&1 name".
    QString MenuText(int index) const;

private:
    QStringList m_files;
};
