// What the document asks of the application around it: questions and messages
// for the user, the property dialogs, the object menu, the raw data file name,
// the tree's Delete, and the window actions the document cannot perform
// itself. The editor answers with windows; stfile answers from its command
// line; tests record. Every answer defaults to "no" so a host only provides
// what it offers.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/areas_config.h"
#include "tracksmith/dialogs/forms/airport_form.h"
#include "tracksmith/dialogs/forms/object_form.h"
#include "tracksmith/document/object_kind.h"

namespace aerolane::tracksmith {

class DocumentObserver;
class TrafficObject;

// A position on the screen, for the object menu.
struct ScreenPoint {
    int x = 0;
    int y = 0;
};

// Commands of the object menu (menu 110).
inline constexpr int ID_OBJECT_SAVE_RAW = 32793;
inline constexpr int ID_OBJECT_TRACK_PROPERTIES = 32794;
inline constexpr int ID_OBJECT_STATIC_PROPERTIES = 32795;

// How the tree's Delete command ended for one object.
enum class DeleteOutcome {
    kRemoved,   // the object is gone
    kEmptied,   // it was the last one: the file is deleted and the window closes
    kDeclined,  // the user answered No
    kFailed,    // the document refused (its counts disagree with the list)
};

class DocumentHost {
public:
    virtual ~DocumentHost() = default;

    // Removing the last object would leave the file empty: ask the user
    // (string IDS_CONFIRM_EMPTY_FILE, Yes/No, question icon). True for Yes.
    virtual bool ConfirmEmptyingFile() { return false; }

    // After Yes: delete the document's file from disk and post a close request
    // to the document window. The modified flag is already cleared, so the
    // window closes without a save prompt.
    virtual void DeleteFileAndCloseWindow() {}

    // "About to delete the selected object." (string IDS_CONFIRM_DELETE_OBJECT,
    // Yes/No, question icon). True for Yes.
    virtual bool ConfirmDeleteObject() { return false; }

    // InternalMode, consulted at each use (a change of the target simulator
    // changes it for every open document at once).
    virtual int InternalMode() const { return 0; }

    // The Areas configuration of the current directory, read again each time
    // a dialog opens. Empty when there is none.
    virtual std::vector<AreaRegion> ReadAreas() const { return {}; }

    // "Unsupported data format!" (string IDS_UNSUPPORTED_FORMAT, stop icon).
    virtual void ShowUnsupportedFormat() {}

    // The modal property dialogs: shown with the form's values; on OK the
    // form holds the user's (already checked) values and the answer is true.
    virtual bool RunAirportDialog(AirportForm& /*form*/) { return false; }
    virtual bool RunObjectDialog(ObjectForm& /*form*/) { return false; }

    // Menu 110's "Track" or "Static" submenu at `at`, owned by `view`; the
    // chosen command id, or 0 when nothing was chosen.
    virtual int ChooseFromObjectMenu(ObjectKind /*kind*/, DocumentObserver* /*view*/,
                                     ScreenPoint /*at*/) {
        return 0;
    }

    // The save dialog of the raw data export; nothing when cancelled.
    virtual std::optional<std::filesystem::path> AskRawDataPath() { return std::nullopt; }
    // The raw data file could not be written.
    virtual void ReportRawDataFailed(const std::filesystem::path& /*path*/,
                                     const std::string& /*reason*/) {}

    // The tree's Delete command on `object` (already selected in every view):
    // its question, the removal and the tree's own update.
    virtual DeleteOutcome RunTreeDelete(TrafficObject* /*object*/) {
        return DeleteOutcome::kDeclined;
    }

protected:
    DocumentHost() = default;
    DocumentHost(const DocumentHost&) = default;
    DocumentHost& operator=(const DocumentHost&) = default;
};

}  // namespace aerolane::tracksmith
