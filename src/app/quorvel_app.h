#pragma once
#include <cstdint>
#include <memory>

#include <QString>

#include "base/world_limits.h"
#include "dialogs/qt_dialog_host.h"
#include "idle_driver.h"
#include "world/quorvel_doc.h"

class CMainFrame;

// The application: one world, one main window and the idle-time driver.
// Start-up opens a new world through the Welcome dialog, or the file named
// on the command line, before the main window is shown.
class CQuorvelApp {
public:
    // host, when given, runs the dialogs instead of the program's own Qt
    // dialogs (the tests answer them so).
    explicit CQuorvelApp(DialogHost* host = nullptr);
    ~CQuorvelApp();
    CQuorvelApp(const CQuorvelApp&) = delete;
    CQuorvelApp& operator=(const CQuorvelApp&) = delete;

    // False when start-up failed (Welcome cancelled, the file unreadable):
    // the program then ends.
    bool InitInstance(const QString& fileName);
    // Start-up without the Welcome dialog: a new world at the current settings.
    void InitWithoutDialog(std::int16_t populationSize = kDefaultMembers);

    CQuorvelDoc& Document() { return m_doc; }
    CMainFrame* MainFrame() const { return m_frame.get(); }
    IdleDriver& Idle() { return m_idle; }

private:
    void CreateMainFrame();

    QtDialogHost m_qtDialogHost;
    DialogHost& m_dialogHost;
    CQuorvelDoc m_doc;
    // The Welcome dialog's population size until the main window takes it.
    std::int16_t m_populationSize = kDefaultMembers;
    std::unique_ptr<CMainFrame> m_frame;
    IdleDriver m_idle;
};
