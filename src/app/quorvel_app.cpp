/*
 * Fills the one world, from a file or through the Welcome dialog, before the main window is built
 * on it. Both start-up methods end in CreateMainFrame, which shows the window and starts the idle
 * driver on its view. After a cancelled dialog no window is made and InitInstance returns false.
 */
#include "quorvel_app.h"

#include <QCoreApplication>
#include <QDir>
#include <QMessageBox>

#include "command_ids.h"
#include "dialogs/message_box.h"
#include "large_world_text.h"
#include "io/archive_error.h"
#include "main_frame.h"
#include "quorvel_view.h"
#include "io/document_files.h"
#include "view/world_dialogs.h"

// m_dialogHost refers either to m_qtDialogHost, a member of this object, or to a host the caller
// must keep alive.
CQuorvelApp::CQuorvelApp(DialogHost* host) : m_dialogHost(host != nullptr ? *host : m_qtDialogHost) {}

CQuorvelApp::~CQuorvelApp()
{
    // The driver was given the window's view, so it stops before the window is destroyed.
    m_idle.Stop();
    m_frame.reset();
}

bool CQuorvelApp::InitInstance(const QString& fileName)
{
    if (fileName.isEmpty()) {
        // The Welcome dialog comes before the main window; Cancel ends the program.
        if (!OnNewDocument(m_doc, m_populationSize, m_dialogHost)) {
            return false;
        }
    } else {
        DocumentError error;
        if (!OnOpenDocument(m_doc, fileName.toStdString(), error)) {
            // The message names the file, whatever was wrong with it, and the
            // Welcome dialog follows: a new world instead, or Cancel to end.
            const QString message = QString::fromStdString(error.message);
            const QString text = error.what == DocumentError::What::kTooLarge
                ? LargeWorldText(fileName, error.code)
                : QCoreApplication::translate("CQuorvelApp", "Cannot open %1.\n%2")
                      .arg(QDir::toNativeSeparators(fileName), message);
            RunProgramMessage(
                nullptr, QMessageBox::Warning,
                text + QCoreApplication::translate("CQuorvelApp", "\n\nA new world can be set up instead."),
                QMessageBox::Ok);
            if (!OnNewDocument(m_doc, m_populationSize, m_dialogHost)) {
                return false;
            }
            // Returning here keeps the file that failed to open out of the recent-file list.
            CreateMainFrame();
            return true;
        }
        // Has to precede CreateMainFrame, which passes the size to the window.
        m_populationSize = m_doc.PopulationSizeAfterOpen(m_populationSize);
    }
    CreateMainFrame();
    if (!fileName.isEmpty()) {
        m_frame->AddToRecentFiles(fileName);
        m_frame->ReportNonFinite();
    }
    return true;
}

void CQuorvelApp::InitWithoutDialog(std::int16_t populationSize)
{
    m_populationSize = populationSize;
    m_doc.NewWorld(m_populationSize);
    CreateMainFrame();
}

void CQuorvelApp::CreateMainFrame()
{
    m_frame = std::make_unique<CMainFrame>(m_doc, m_dialogHost, m_populationSize);
    // The Welcome dialog runs before a window exists, so the parent can only be set here.
    m_qtDialogHost.SetParent(m_frame.get());
    m_frame->show();
    m_idle.SetView(m_frame->View());
    m_idle.Start();
}
