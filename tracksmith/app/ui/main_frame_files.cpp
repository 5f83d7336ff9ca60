/*
 * Opens airport files in document windows and keeps the recent file entries in step. The Open
 * dialog, a recent entry and a drop all end in OpenDocumentFile, which either activates the window
 * that already shows the file or loads the document and connects a new window to the frame. A new
 * window and a Save As both pass their path through AddToRecentFiles, which updates the list first
 * and the menu actions after it.
 */
#include "tracksmith/app/ui/main_frame.h"

#include <QAction>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMimeData>
#include <QUndoGroup>

#include "tracksmith/app/core/app_strings.h"
#include "tracksmith/app/ui/child_frame.h"
#include "tracksmith/app/ui/document_loader.h"
#include "tracksmith/app/ui/document_undo.h"
#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/commands/command_ids.h"

// Opening airport files: the Open dialog, the recent files and files dropped
// on the frame.
namespace aerolane::tracksmith {

namespace {

// A path of more than 60 characters is cut to "...", a separator and the file name. Ampersands are
// doubled so that the menu shows them instead of underlining a letter; index 0 with "A&B" gives
// "&1 A&&B".
QString RecentFileLabel(int index, const QString& path) {
    QString shown = QDir::toNativeSeparators(path);
    if (shown.size() > 60) {
        shown = QStringLiteral("...") + QDir::separator() + QFileInfo(path).fileName();
    }
    shown.replace('&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(index + 1).arg(shown);
}

}  // namespace

CChildFrame* CMainFrame::OpenDocumentFile(const QString& path) {
    const QFileInfo info(path);
    const QString absolute = info.absoluteFilePath();
    for (CChildFrame* frame : ChildFrames()) {
        // QFileInfo compares the files and not the spelling of the paths, so "x/../north" finds
        // the window that shows "north".
        if (QFileInfo(frame->PathName()) == info) {
            mdi_->setActiveSubWindow(frame);
            return frame;
        }
    }
    auto document = LoadAirportDocument(absolute, prompts_, this);
    // Nothing has been created or connected yet, so a failed load leaves the windows and the
    // recent files as they were.
    if (!document) {
        return nullptr;
    }
    auto* frame = new CChildFrame(std::move(document), absolute, prompts_, *dialogs_);
    mdi_->addSubWindow(frame);
    undoGroup_->addStack(frame->UndoStack());
    connect(frame, &CChildFrame::CommandStateChanged, this, &CMainFrame::ScheduleCommandUpdate);
    connect(frame, &CChildFrame::windowTitleChanged, this, &CMainFrame::UpdateTitle);
    connect(frame, &CChildFrame::SavedAs, this, &CMainFrame::AddToRecentFiles);
    // The signal is sent while the window is still being destroyed. The queued call runs later
    // from the event loop, when the window is gone.
    connect(frame, &QObject::destroyed, this, &CMainFrame::OnActiveChildChanged,
            Qt::QueuedConnection);
    // Every document window is shown maximised.
    frame->showMaximized();
    mdi_->setActiveSubWindow(frame);
    // The tree is the active pane of a new window.
    frame->TreeWidget()->setFocus();
    AddToRecentFiles(absolute);
    OnActiveChildChanged();
    return frame;
}

void CMainFrame::OnFileOpen() {
    QFileDialog dialog(this, LoadText(AppText::kOpenTitle), QDir::currentPath(),
                       LoadDocTypeString(DocTypeField::kFilterName));
    dialog.setFileMode(QFileDialog::ExistingFile);
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
        OpenDocumentFile(dialog.selectedFiles().constFirst());
    }
}

void CMainFrame::OnOpenRecent(int index) {
    if (index < 0 || index >= recentFiles_.Files().size()) {
        return;
    }
    // A copy, not a reference: opening the file and removing the path both change the list it
    // comes from.
    const QString path = recentFiles_.Files().at(index);
    if (OpenDocumentFile(path) == nullptr) {
        recentFiles_.Remove(path);
        UpdateRecentFileActions();
    }
}

void CMainFrame::AddToRecentFiles(const QString& path) {
    recentFiles_.Add(path);
    UpdateRecentFileActions();
}

// Sets all the entries anew from the list, since adding one file can renumber the others. Entries
// beyond the end of the list are hidden.
void CMainFrame::UpdateRecentFileActions() {
    for (int i = 0; i < kRecentFileCount; ++i) {
        QAction* action = actions_.at(ID_FILE_MRU_FILE1 + i);
        const QStringList& files = recentFiles_.Files();
        const bool used = i < files.size();
        action->setVisible(used);
        if (used) {
            action->setText(RecentFileLabel(i, files.at(i)));
            action->setStatusTip(QDir::toNativeSeparators(files.at(i)));
        }
    }
}

// One local file among the dragged items is enough to accept the drag; dropEvent then passes over
// the others.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        for (const QUrl& url : event->mimeData()->urls()) {
            if (url.isLocalFile()) {
                event->acceptProposedAction();
                return;
            }
        }
    }
}

void CMainFrame::dropEvent(QDropEvent* event) {
    activateWindow();
    for (const QUrl& url : event->mimeData()->urls()) {
        if (url.isLocalFile()) {
            // The result is not looked at, so a file that does not open does not keep the next
            // ones from being tried.
            OpenDocumentFile(url.toLocalFile());
        }
    }
    event->acceptProposedAction();
}

}  // namespace aerolane::tracksmith
