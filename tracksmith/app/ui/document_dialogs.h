// What a document window shows for the document's commands, behind a seam
// like UserPrompts: the property dialogs, the map's Track Segment dialog, the
// object menu (menu 110) and the raw data export's save dialog. The program shows Qt windows; tests
// answer.
#pragma once

#include <QPoint>
#include <QString>
#include <memory>

#include "tracksmith/dialogs/forms/airport_form.h"
#include "tracksmith/dialogs/forms/object_form.h"
#include "tracksmith/dialogs/forms/segment_form.h"
#include "tracksmith/document/object_kind.h"

class QMenu;
class QWidget;

namespace aerolane::tracksmith {

class DocumentDialogs {
public:
    virtual ~DocumentDialogs() = default;

    // Modal; on OK the form holds the user's checked values and the answer is
    // true.
    virtual bool RunAirportDialog(QWidget* parent, AirportForm& form) = 0;
    virtual bool RunObjectDialog(QWidget* parent, ObjectForm& form) = 0;
    virtual bool RunSegmentDialog(QWidget* parent, SegmentForm& form) = 0;
    // The object menu's submenu for `kind` at the screen position `at`, owned
    // by `owner`: the chosen command id, 0 when nothing was chosen.
    virtual int ChooseFromObjectMenu(QWidget* owner, ObjectKind kind, QPoint at) = 0;
    // The file the raw data goes to; empty when cancelled.
    virtual QString AskRawDataPath(QWidget* parent) = 0;

protected:
    DocumentDialogs() = default;
    DocumentDialogs(const DocumentDialogs&) = default;
    DocumentDialogs& operator=(const DocumentDialogs&) = default;
};

// The editor's own: the dialogs of tracksmith/dialogs/ui, a QMenu and a
// QFileDialog.
class QtDocumentDialogs final : public DocumentDialogs {
public:
    bool RunAirportDialog(QWidget* parent, AirportForm& form) override;
    bool RunObjectDialog(QWidget* parent, ObjectForm& form) override;
    bool RunSegmentDialog(QWidget* parent, SegmentForm& form) override;
    int ChooseFromObjectMenu(QWidget* owner, ObjectKind kind, QPoint at) override;
    QString AskRawDataPath(QWidget* parent) override;
};

// Menu 110: submenus "Track" and "Static", each item carrying its command id
// as data.
std::unique_ptr<QMenu> CreateObjectMenu(QWidget* parent = nullptr);
// The submenu of menu 110 for an object of `kind`: "Static" for statics,
// "Track" for every track.
QMenu* ObjectSubmenu(const QMenu& menu, ObjectKind kind);

}  // namespace aerolane::tracksmith
