// The recent-file list and its place in the initialisation file.
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include "recent_files.h"

class TestRecentFiles : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Only builds a path; no test creates these files, so the list is tested with names that do
    // not exist on disk.
    QString File(int i) const { return m_dir.filePath(QStringLiteral("w%1.sim").arg(i)); }

private slots:
    void keepsTheLatestFourFirst()
    {
        RecentFileList list;
        for (int i = 1; i <= 5; ++i) {
            list.Add(File(i));
        }
        QCOMPARE(list.Files(), (QStringList{File(5), File(4), File(3), File(2)}));
        list.Add(File(3)); // opened again: moves to the front, once
        QCOMPARE(list.Files(), (QStringList{File(3), File(5), File(4), File(2)}));
        // Counts from 0, so this takes out File(5), the second entry.
        list.Remove(1);
        QCOMPARE(list.Files(), (QStringList{File(3), File(4), File(2)}));
        list.Remove(7); // out of range: nothing
        QCOMPARE(list.Count(), 3);
    }

    void menuTextsAreNumbered()
    {
        RecentFileList list;
        list.Add(m_dir.filePath("a&b.sim"));
        // The number is the entry's index plus one, and the ampersand before it makes it the
        // menu's shortcut key.
        QVERIFY(list.MenuText(0).startsWith(QStringLiteral("&1 ")));
        QVERIFY(list.MenuText(0).endsWith(QStringLiteral("a&&b.sim"))); // a literal ampersand
    }

    void savedAsFile1ToFile4InItsSection()
    {
        const QString ini = m_dir.filePath("quorvel.ini");
        {
            RecentFileList list;
            list.Add(File(1));
            list.Add(File(2));
            // Destroyed at the end of this block, which writes the pending changes to the file
            // before it is opened again below.
            QSettings settings(ini, QSettings::IniFormat);
            list.Save(settings);
        }
        QSettings settings(ini, QSettings::IniFormat);
        // File1 is the latest entry, so loading must keep the order and not add the names from the
        // front one by one.
        QCOMPARE(settings.value("Recent File List/File1").toString(), File(2));
        QCOMPARE(settings.value("Recent File List/File2").toString(), File(1));
        QVERIFY(!settings.contains("Recent File List/File3"));
        RecentFileList loaded;
        loaded.Load(settings);
        QCOMPARE(loaded.Files(), (QStringList{File(2), File(1)}));

        // Read as raw text, because QSettings escapes the spaces of the section name in the file
        // and hides that from its callers.
        QFile text(ini);
        QVERIFY(text.open(QIODevice::ReadOnly));
        QVERIFY(text.readAll().contains("[Recent%20File%20List]"));
    }
};

QTEST_MAIN(TestRecentFiles)
#include "test_recent_files.moc"
