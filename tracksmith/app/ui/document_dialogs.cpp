/*
 * Answers a document's requests for dialogs with real Qt windows. Property and segment forms go
 * straight on to the editor's modal dialog functions, while the object menu and the raw data save
 * dialog are built afresh for each call. A menu choice travels as the command id stored in the
 * action's data, so callers receive a plain number and no QAction.
 */
#include "tracksmith/app/ui/document_dialogs.h"

#include <QAction>
#include <QDir>
#include <QFileDialog>
#include <QMenu>

#include "tracksmith/app/ui/user_prompts.h"
#include "tracksmith/dialogs/ui/editor_dialogs.h"
#include "tracksmith/document/document_host.h"

namespace aerolane::tracksmith {

namespace {

void AddItem(QMenu& menu, AppText text, int id) {
    menu.addAction(LoadText(text))->setData(id);
}

}  // namespace

// The order of the two submenus is a rule: ObjectSubmenu finds them by position, Track first and
// Static second. Both raw data items carry the same command id, whereas the properties items have
// one each.
std::unique_ptr<QMenu> CreateObjectMenu(QWidget* parent) {
    auto menu = std::make_unique<QMenu>(parent);
    QMenu* track = menu->addMenu(LoadText(AppText::kObjectMenuTrack));
    AddItem(*track, AppText::kSaveRawTrackData, ID_OBJECT_SAVE_RAW);
    track->addSeparator();
    AddItem(*track, AppText::kObjectProperties, ID_OBJECT_TRACK_PROPERTIES);
    QMenu* statics = menu->addMenu(LoadText(AppText::kObjectMenuStatic));
    AddItem(*statics, AppText::kSaveRawData, ID_OBJECT_SAVE_RAW);
    statics->addSeparator();
    AddItem(*statics, AppText::kObjectProperties, ID_OBJECT_STATIC_PROPERTIES);
    return menu;
}

// Any kind other than kStatic takes index 0, the Track submenu. A menu with too few entries gives
// null instead of an out-of-range access.
QMenu* ObjectSubmenu(const QMenu& menu, ObjectKind kind) {
    const QList<QAction*> submenus = menu.actions();
    const int index = kind == ObjectKind::kStatic ? 1 : 0;
    return index < submenus.size() ? submenus.at(index)->menu() : nullptr;
}

bool QtDocumentDialogs::RunAirportDialog(QWidget* parent, AirportForm& form) {
    return RunAirportPropertiesDialog(parent, form);
}

bool QtDocumentDialogs::RunObjectDialog(QWidget* parent, ObjectForm& form) {
    return RunObjectPropertiesDialog(parent, form);
}

bool QtDocumentDialogs::RunSegmentDialog(QWidget* parent, SegmentForm& form) {
    return RunTrackSegmentDialog(parent, form);
}

int QtDocumentDialogs::ChooseFromObjectMenu(QWidget* owner, ObjectKind kind, QPoint at) {
    const std::unique_ptr<QMenu> menu = CreateObjectMenu(owner);
    QMenu* submenu = ObjectSubmenu(*menu, kind);
    // exec() blocks until the popup closes and gives null when it is dismissed, which becomes 0
    // below. The id is read while `menu`, which owns the submenu and its actions, is still alive.
    const QAction* chosen = submenu != nullptr ? submenu->exec(at) : nullptr;
    return chosen != nullptr ? chosen->data().toInt() : 0;
}

QString QtDocumentDialogs::AskRawDataPath(QWidget* parent) {
    QFileDialog dialog(parent, QString(), QString(), LoadText(AppText::kRawDataFilter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // A name typed without an extension gets this one: "track" becomes "track.RTR".
    dialog.setDefaultSuffix(QStringLiteral("RTR"));
    // The file is emptied without a question, as the export always did.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    // The current directory is the simulator's ORB\Common, which later
    // relative reads rely on: a platform dialog must not move it.
    const QString current = QDir::currentPath();
    const bool accepted = dialog.exec() == QDialog::Accepted;
    // Put back before the result is looked at, so a cancelled dialog restores the directory too.
    QDir::setCurrent(current);
    if (!accepted || dialog.selectedFiles().isEmpty()) {
        return {};
    }
    return dialog.selectedFiles().constFirst();
}

}  // namespace aerolane::tracksmith
