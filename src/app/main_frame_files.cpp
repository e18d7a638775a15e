// The framework's file commands: New, Open, Save, Save As, the recent-file
// list and the question whether to save a modified world.
#include "main_frame_files.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenu>
#include <QCoreApplication>
#include <QMessageBox>
#include <QStandardPaths>
#include <QStatusBar>

#include <utility>

#include "app_settings.h"
#include "command_ids.h"
#include "dialogs/message_box.h"
#include "io/archive_error.h"
#include "large_world_text.h"
#include "quorvel_view.h"
#include "recent_files.h"
#include "world/non_finite.h"
#include "view/world_dialogs.h"
#include "world/quorvel_doc.h"
#include "io/document_files.h"

namespace {

QString FileDialogFilter() { return QString::fromUtf8(kFileFilter); }

// A file that holds no world is said so alone; a file the system refused is
// named with the system's message.
QString ReadFailureText(const QString& path, const DocumentError& error)
{
    // The kind of error decides the text. An oversized world gets its own wording, built from the
    // error's code; the remaining kinds name the path with the platform's separators and add the
    // system's message.
    const QString message = QString::fromStdString(error.message);
    if (error.what == DocumentError::What::kNotAWorld) {
        return message;
    }
    if (error.what == DocumentError::What::kTooLarge) {
        return LargeWorldText(path, error.code);
    }
    // A free function has no tr of its own, so the translation context is given by name.
    return QCoreApplication::translate("CMainFrame", "Cannot open %1.\n%2").arg(QDir::toNativeSeparators(path), message);
}

QString WriteFailureText(const QString& path, const DocumentError& error)
{
    return QCoreApplication::translate("CMainFrame", "Cannot save %1.\n%2")
        .arg(QDir::toNativeSeparators(path), QString::fromStdString(error.message));
}

} // namespace

// The name used in both the window title and the save question: the file name without its folder,
// so /worlds/pond.sim gives pond.sim, or the base name for a world without a path.
QString DocumentTitle(const CQuorvelDoc& doc)
{
    const QString path = QString::fromStdString(doc.GetPathName());
    if (path.isEmpty()) {
        return QString::fromUtf8(kDocumentBaseName);
    }
    return QFileInfo(path).fileName();
}

FileCommands::FileCommands(CQuorvelDoc& doc, DialogHost& host, FileWindow window)
    : m_doc(doc), m_host(host), m_window(std::move(window))
{
}

void FileCommands::ShowMessage(const QString& text)
{
    RunProgramMessage(m_window.frame, QMessageBox::Warning, text, QMessageBox::Ok);
}

// True means the caller may go on and replace or drop the world: it was unmodified, it has been
// saved, or the user answered No. After No the modified flag is still set, which OpenDocumentFile
// has to allow for.
bool FileCommands::SaveModified()
{
    if (!m_doc.IsModified()) {
        return true;
    }
    const QMessageBox::StandardButton answer =
        RunProgramMessage(m_window.frame, QMessageBox::Question, tr("Save changes to %1?").arg(DocumentTitle(m_doc)),
                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
    if (answer == QMessageBox::Cancel) {
        return false;
    }
    // Yes counts only if the save succeeds. A failed write or a cancelled Save As returns false,
    // so the caller stops and the changes are kept.
    if (answer == QMessageBox::Yes) {
        return OnFileSave();
    }
    return true;
}

void FileCommands::OnFileNew()
{
    if (!SaveModified()) {
        return;
    }
    // Cancelling the Welcome dialog leaves an empty world in the window.
    OnNewDocument(m_doc, *m_window.populationSize, m_host);
    // Redrawn whether or not the dialog was accepted, since the old world is gone either way.
    m_window.view->RedrawCanvas();
    m_window.updateCommandStates();
}

namespace {

// The name Save As proposes for a world that has no file yet.
constexpr const char* kUntitledFileName = "Untitled.sim";

QString FolderOf(const QString& path) { return QFileInfo(path).absolutePath(); }

} // namespace

// Tries the last folder used, the folder of the most recent file, the documents folder and finally
// the home folder. The first three are each checked for existence, so a folder deleted meanwhile
// is passed over.
QString FileCommands::FileDialogFolder() const
{
    if (!m_lastFolder.isEmpty() && QDir(m_lastFolder).exists()) {
        return m_lastFolder;
    }
    if (m_window.recentFiles->Count() > 0 && QDir(FolderOf(m_window.recentFiles->At(0))).exists()) {
        return FolderOf(m_window.recentFiles->At(0));
    }
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (!documents.isEmpty() && QDir(documents).exists()) {
        return documents;
    }
    return QDir::homePath();
}

void FileCommands::OnFileOpen()
{
    QFileDialog dialog(m_window.frame, tr("Open"));
    dialog.setDirectory(FileDialogFolder());
    dialog.setNameFilter(FileDialogFilter());
    dialog.setDefaultSuffix(QString::fromUtf8(kFileExtension));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return;
    }
    // Kept before the load, so the next dialog opens in this folder even if the file turns out to
    // be unreadable.
    m_lastFolder = FolderOf(dialog.selectedFiles().first());
    OpenDocumentFile(dialog.selectedFiles().first());
}

// Replaces the world with the one in the file, after the save question. On failure the modified
// flag tells how far the load got, which decides between starting a new world and keeping the old
// one.
bool FileCommands::OpenDocumentFile(const QString& path)
{
    if (!SaveModified()) {
        return false;
    }
    // Still true here if the user chose not to save. The flag is cleared before the load so that
    // finding it set after a failure can only come from the load itself; the old value is put back
    // if the world was not touched.
    const bool wasModified = m_doc.IsModified();
    m_doc.SetModifiedFlag(false);
    DocumentError error;
    const bool opened = OnOpenDocument(m_doc, path.toStdString(), error);
    if (opened) {
        *m_window.populationSize = m_doc.PopulationSizeAfterOpen(*m_window.populationSize);
        m_lastFolder = FolderOf(path);
        AddToRecentFiles(path);
        ReportNonFinite();
    } else {
        // A load that got as far as emptying the world shows the empty world
        // at once, under the message and the Welcome dialog that follow.
        m_window.view->RedrawCanvas();
        ShowMessage(ReadFailureText(path, error));
        if (m_doc.IsModified()) {
            // The load got as far as emptying the world: start a new one.
            OnNewDocument(m_doc, *m_window.populationSize, m_host);
        } else {
            m_doc.SetModifiedFlag(wasModified); // the file could not be opened at all
        }
    }
    // Shows the opened world, or the one the Welcome dialog made after the earlier redraw.
    m_window.view->RedrawCanvas();
    m_window.updateCommandStates();
    return opened;
}

// A world without a path has to be given one first, so this becomes Save As and returns its
// result, false if that is cancelled.
bool FileCommands::OnFileSave()
{
    const QString path = QString::fromStdString(m_doc.GetPathName());
    if (path.isEmpty()) {
        return OnFileSaveAs();
    }
    return DoSave(path);
}

bool FileCommands::OnFileSaveAs()
{
    QFileDialog dialog(m_window.frame, tr("Save As"));
    dialog.setNameFilter(FileDialogFilter());
    dialog.setDefaultSuffix(QString::fromUtf8(kFileExtension));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    const QString current = QString::fromStdString(m_doc.GetPathName());
    // A known path selects both folder and name in the dialog. Otherwise the folder is set first
    // and the proposed name is then selected in it.
    if (!current.isEmpty()) {
        dialog.selectFile(current);
    } else {
        dialog.setDirectory(FileDialogFolder());
        dialog.selectFile(QString::fromUtf8(kUntitledFileName));
    }
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return false;
    }
    m_lastFolder = FolderOf(dialog.selectedFiles().first());
    return DoSave(dialog.selectedFiles().first());
}

// The last folder and the recent list change only after a successful write, so a path that failed
// is not offered again. The states are refreshed on both ways out.
bool FileCommands::DoSave(const QString& path)
{
    DocumentError error;
    if (!OnSaveDocument(m_doc, path.toStdString(), error)) {
        ShowMessage(WriteFailureText(path, error));
        m_window.updateCommandStates();
        return false;
    }
    m_lastFolder = FolderOf(path);
    AddToRecentFiles(path);
    m_window.updateCommandStates();
    return true;
}

// Counts the values by kind and names only the kinds that occur. With 1 setting and 3 positions
// the bar reads "4 values of this world are not finite: 1 setting, 3 positions".
void FileCommands::ReportNonFinite()
{
    const NonFiniteCount count = CountNonFinite(m_doc);
    if (count.Total() == 0) {
        return;
    }
    QStringList kinds;
    const auto add = [&kinds](int n, const QString& one, const QString& many) {
        if (n > 0) {
            kinds << (n == 1 ? one : many.arg(n));
        }
    };
    add(count.settings, tr("1 setting"), tr("%1 settings"));
    add(count.positions, tr("1 position"), tr("%1 positions"));
    add(count.velocities, tr("1 velocity"), tr("%1 velocities"));
    add(count.headings, tr("1 heading"), tr("%1 headings"));
    add(count.energies, tr("1 energy"), tr("%1 energies"));
    add(count.generations, tr("1 generation"), tr("%1 generations"));
    // The plural text is filled in two steps: the total replaces %1 here, and the list of kinds
    // replaces the remaining %2 below. The singular text has only %1, which is left for the list.
    const QString text = count.Total() == 1 ? tr("1 value of this world is not finite: %1")
                                            : tr("%1 values of this world are not finite: %2").arg(count.Total());
    m_window.frame->statusBar()->showMessage(text.arg(kinds.join(tr(", "))));
}

// Saves the list at once, without waiting for the window to close.
void FileCommands::AddToRecentFiles(const QString& path)
{
    m_window.recentFiles->Add(path);
    RebuildRecentFileMenu();
    std::unique_ptr<QSettings> settings = OpenSettings();
    m_window.recentFiles->Save(*settings);
}

// Builds the entries anew, because each one carries its index in the list and any added or removed
// file can shift the others.
void FileCommands::RebuildRecentFileMenu()
{
    for (QAction* action : m_recentActions) {
        m_window.fileMenu->removeAction(action);
        delete action;
    }
    m_recentActions.clear();
    m_window.recentPlaceholder->setVisible(m_window.recentFiles->Count() == 0);
    for (int i = 0; i < m_window.recentFiles->Count(); ++i) {
        auto* action = new QAction(m_window.recentFiles->MenuText(i), m_window.frame);
        action->setData(ID_FILE_MRU_FILE1 + i);
        action->setStatusTip(tr("Open this document"));
        QObject::connect(action, &QAction::triggered, m_window.frame, [this, i] { OnRecentFile(i); });
        // Each entry goes just before the separator and so after the one inserted before it; index
        // 0 ends up on top.
        m_window.fileMenu->insertAction(m_window.recentSeparator, action);
        m_recentActions.append(action);
    }
}

void FileCommands::OnRecentFile(int index)
{
    if (index >= m_window.recentFiles->Count()) {
        return;
    }
    // The path is taken before opening, since a successful open reorders the list and the index
    // may then name another file.
    const QString path = m_window.recentFiles->At(index);
    // Looked up before the attempt, so only a file that was already missing is dropped. One that
    // exists but can't be read stays in the list. A failed open adds nothing, so the index still
    // fits when the entry is removed.
    const bool existed = QFileInfo::exists(path);
    if (!OpenDocumentFile(path) && !existed) {
        // A file that is gone leaves the list.
        m_window.recentFiles->Remove(index);
        RebuildRecentFileMenu();
        std::unique_ptr<QSettings> settings = OpenSettings();
        m_window.recentFiles->Save(*settings);
    }
}
