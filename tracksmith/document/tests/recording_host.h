// A document host for the tests: a journal of every call, scripted answers,
// and a tree Delete that runs the document's own, as the tree does.
#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith::testing {

// Answers the document's calls from fields that a test sets beforehand, and notes most calls in
// the journal so their order can be checked. The constructor registers the host with the document
// and the destructor takes it out again, so the document must outlive the host. InternalMode and
// ReadAreas add no journal line; ReadAreas counts its calls instead.
struct RecordingHost : DocumentHost {
    explicit RecordingHost(CTracksmithDoc& document) : doc(document) { doc.SetHost(this); }
    ~RecordingHost() override { doc.SetHost(nullptr); }
    // The document is given this object's address, and a copy's destructor would clear the
    // document's host while the first one is still in use.
    RecordingHost(const RecordingHost&) = delete;
    RecordingHost& operator=(const RecordingHost&) = delete;

    bool ConfirmEmptyingFile() override {
        journal.emplace_back("ConfirmEmptyingFile");
        return emptyAnswer;
    }
    void DeleteFileAndCloseWindow() override { journal.emplace_back("DeleteFileAndCloseWindow"); }
    bool ConfirmDeleteObject() override {
        journal.emplace_back("ConfirmDeleteObject");
        // Answers are used up front first, and an empty queue means true: with {false} the first
        // object is refused and the second agreed to.
        if (deleteAnswers.empty()) {
            return true;
        }
        const bool answer = deleteAnswers.front();
        deleteAnswers.pop_front();
        return answer;
    }
    int InternalMode() const override { return internalMode; }
    std::vector<AreaRegion> ReadAreas() const override {
        ++areaReads;
        return areas;
    }
    void ShowUnsupportedFormat() override { journal.emplace_back("ShowUnsupportedFormat"); }
    bool RunAirportDialog(AirportForm& form) override {
        journal.emplace_back("RunAirportDialog");
        // Copied before the callback can edit the form, so a test can check what was shown apart
        // from what was entered. Without a callback the dialog counts as cancelled.
        shownAirport = form;
        return airportDialog ? airportDialog(form) : false;
    }
    bool RunObjectDialog(ObjectForm& form) override {
        journal.emplace_back(form.kind == ObjectFormKind::kStatic ? "RunObjectDialog static"
                                                                  : "RunObjectDialog track");
        shownObject = form;
        return objectDialog ? objectDialog(form) : false;
    }
    int ChooseFromObjectMenu(ObjectKind kind, DocumentObserver* view, ScreenPoint at) override {
        journal.push_back("ChooseFromObjectMenu " + std::to_string(static_cast<int>(kind)));
        menuView = view;
        menuAt = at;
        return menuChoice;
    }
    std::optional<std::filesystem::path> AskRawDataPath() override {
        journal.emplace_back("AskRawDataPath");
        return rawPath;
    }
    void ReportRawDataFailed(const std::filesystem::path& path,
                             const std::string& reason) override {
        // Only the file name goes into the journal, so expected lines do not depend on the test's
        // directory.
        journal.push_back("ReportRawDataFailed " + path.filename().string());
        failureReason = reason;
    }
    DeleteOutcome RunTreeDelete(TrafficObject* object) override {
        journal.emplace_back("RunTreeDelete");
        // Noted before the document's delete runs; afterwards the pointer is fit for comparing,
        // not for reading through.
        treeDeleted.push_back(object);
        return doc.DeleteTrafficObject(object, treeSender);
    }

    CTracksmithDoc& doc;
    std::vector<std::string> journal;

    int internalMode = 0;
    std::vector<AreaRegion> areas;
    mutable int areaReads = 0;
    std::function<bool(AirportForm&)> airportDialog;
    std::function<bool(ObjectForm&)> objectDialog;
    std::optional<AirportForm> shownAirport;
    std::optional<ObjectForm> shownObject;
    int menuChoice = 0;
    DocumentObserver* menuView = nullptr;
    ScreenPoint menuAt;
    std::optional<std::filesystem::path> rawPath;
    std::string failureReason;
    std::deque<bool> deleteAnswers;  // then Yes
    bool emptyAnswer = true;
    DocumentObserver* treeSender = nullptr;
    std::vector<TrafficObject*> treeDeleted;
};

}  // namespace aerolane::tracksmith::testing
