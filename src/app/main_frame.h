#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include <QMainWindow>
#include <QPrinter>
#include <QTimer>

#include "base/world_limits.h"
#include "command_table.h"
#include "lock_keys.h"
#include "main_frame_files.h"
#include "world/quorvel_doc.h"
#include "recent_files.h"

class CQuorvelDoc;
class DialogHost;
class CQuorvelView;
class ObserveController;
class WorldTools;
class QLabel;
class QMenu;
class QToolBar;

// The main window: the view, the menu bar, the accelerators, the toolbar and
// the status bar, and the framework's own commands (files, printing, bars,
// About). The world's commands go to the document.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // host runs every dialog of the world's commands. populationSize: the
    // size the next New starts from (the Welcome dialog's setting), kept by
    // the window from then on.
    CMainFrame(CQuorvelDoc& doc, DialogHost& host, std::int16_t populationSize = kDefaultMembers,
               QWidget* parent = nullptr);
    ~CMainFrame() override;

    CQuorvelDoc& Document() const { return m_doc; }
    std::int16_t PopulationSize() const { return m_populationSize; }
    // The folder the file dialogs open in: the last one a world was opened
    // from or saved to (at start, that of the most recent file), otherwise
    // the user's documents folder.
    QString FileDialogFolder() const { return m_files->FileDialogFolder(); }
    CQuorvelView* View() const { return m_view; }
    QAction* Action(int id) const { return m_commands.Get(id); }
    QToolBar* ToolBar() const { return m_toolBar; }
    QMenu* FileMenu() const { return m_fileMenu; }
    RecentFileList& RecentFiles() { return m_recentFiles; }
    QPrinter& Printer() { return m_printer; }
    ObserveController& Observe() const { return *m_observe; }
    WorldTools& Tools() const { return *m_tools; }

    // The enabled states and check marks from the document, and the title.
    void UpdateCommandStates();
    void UpdateTitle();

    // File commands (main_frame_files.cpp), also used by start-up and the tests.
    void OnFileNew() { m_files->OnFileNew(); }
    void OnFileOpen() { m_files->OnFileOpen(); }
    bool OnFileSave() { return m_files->OnFileSave(); }
    bool OnFileSaveAs() { return m_files->OnFileSaveAs(); }
    // Opens a world after asking to save the current one; true if loaded.
    bool OpenDocumentFile(const QString& path) { return m_files->OpenDocumentFile(path); }
    // Writes the world; a failure is shown and leaves the world as it was.
    bool DoSave(const QString& path) { return m_files->DoSave(path); }
    // Asks whether to save a modified world; false when the user cancels.
    bool SaveModified() { return m_files->SaveModified(); }

    // Printing: one page, drawn like the view.
    bool PrintTo(QPrinter& printer);
    void OnFilePrint();
    void OnFilePrintPreview();
    void OnFilePrintSetup();

    void OnAppAbout();

    // After a world is opened: tells in the status bar how many of its values
    // are not finite (NaN or infinite), and of which kinds, if any are.
    void ReportNonFinite() { m_files->ReportNonFinite(); }

    // Puts a file first in the recent-file list and keeps the list.
    void AddToRecentFiles(const QString& path) { m_files->AddToRecentFiles(path); }

    // Keeps the window within the screen's free area (a size kept from a
    // larger screen, or the first size on a small or scaled one).
    void FitToScreen();

    // Shows a message with the program's caption.
    void ShowMessage(const QString& text);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void CreateMenus();
    void CreateToolBar();
    void CreateStatusBar();
    void ConnectCommands();
    void ConnectWorldCommand(int id, void (CQuorvelDoc::*command)());
    void ConnectWorldCommand(int id, RedrawNeed (CQuorvelDoc::*command)());
    void ConnectCommand(int id, std::function<void()> command);
    void UpdateLockKeys();
    void LoadSettings();
    void SaveSettings();

    CQuorvelDoc& m_doc;
    DialogHost& m_host;
    std::int16_t m_populationSize;
    CQuorvelView* m_view = nullptr;
    CommandTable m_commands;
    QMenu* m_fileMenu = nullptr;
    QAction* m_recentSeparator = nullptr;
    QToolBar* m_toolBar = nullptr;
    QLabel* m_threadsPane = nullptr;
    QLabel* m_capsPane = nullptr;
    QLabel* m_numPane = nullptr;
    QLabel* m_scrollPane = nullptr;
    LockKeys m_lockKeys;
    RecentFileList m_recentFiles;
    QPrinter m_printer{QPrinter::ScreenResolution};
    int m_previewPages = 1;
    QTimer m_lockKeyTimer;

    // Brings the command states and the title up to date whenever the world
    // says its run state, settings, members or modified flag changed.
    class StateFollower : public WorldObserver {
    public:
        explicit StateFollower(CMainFrame& frame) : m_frame(frame) {}
        void OnMembersReplaced() override { m_frame.UpdateCommandStates(); }
        void OnModifiedChanged(bool) override { m_frame.UpdateCommandStates(); }
        void OnSettingsChanged() override { m_frame.UpdateCommandStates(); }
        void OnRunStateChanged() override { m_frame.UpdateCommandStates(); }

    private:
        CMainFrame& m_frame;
    };
    StateFollower m_stateFollower{*this};
    std::unique_ptr<FileCommands> m_files;
    ObserveController* m_observe = nullptr;
    WorldTools* m_tools = nullptr;
};
