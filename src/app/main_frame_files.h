#pragma once
#include <cstdint>
#include <functional>

#include <QCoreApplication>
#include <QList>
#include <QString>

class CQuorvelDoc;
class CQuorvelView;
class DialogHost;
class QAction;
class QMainWindow;
class QMenu;
class RecentFileList;

// The name a world goes by in the window: its file's name, or the program's
// name for a world that has no file yet.
QString DocumentTitle(const CQuorvelDoc& doc);

// What of the main window the file commands work with.
struct FileWindow {
    QMainWindow* frame = nullptr; // the parent of their dialogs; shows their status
    CQuorvelView* view = nullptr;
    QMenu* fileMenu = nullptr;
    QAction* recentSeparator = nullptr;   // the recent files are listed above it
    QAction* recentPlaceholder = nullptr; // shown while the list is empty
    RecentFileList* recentFiles = nullptr;
    std::int16_t* populationSize = nullptr; // the size the next New starts from
    // Brings the window's command states and title up to date.
    std::function<void()> updateCommandStates;
};

// The framework's file commands of one window: New, Open, Save, Save As, the
// recent-file list and the question whether to save a modified world. The
// main window holds one and passes its commands on to it.
class FileCommands {
    Q_DECLARE_TR_FUNCTIONS(CMainFrame)
public:
    FileCommands(CQuorvelDoc& doc, DialogHost& host, FileWindow window);

    QString FileDialogFolder() const;

    void OnFileNew();
    void OnFileOpen();
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OpenDocumentFile(const QString& path);
    bool DoSave(const QString& path);
    bool SaveModified();
    void ReportNonFinite();
    void AddToRecentFiles(const QString& path);
    void RebuildRecentFileMenu();

private:
    void OnRecentFile(int index);
    void ShowMessage(const QString& text);

    CQuorvelDoc& m_doc;
    DialogHost& m_host;
    FileWindow m_window;
    QString m_lastFolder;
    QList<QAction*> m_recentActions;
};
