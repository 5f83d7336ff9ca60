// The document's host for stfile: it answers the document's questions and
// fills its dialogs from the command line, and remembers how each ended so
// the subcommand can tell the user. The folder of the airport file stands for
// the editor's current directory (Tempo.INI, Areas.CFG).
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tools/stfile/field_edits.h"
#include "tracksmith/document/document_host.h"
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::stfile {

class ScriptedHost final : public tracksmith::DocumentHost {
public:
    // Registers itself as the document's host for its lifetime.
    ScriptedHost(tracksmith::CTracksmithDoc& doc, const std::filesystem::path& file);
    ~ScriptedHost() override;
    ScriptedHost(const ScriptedHost&) = delete;
    ScriptedHost& operator=(const ScriptedHost&) = delete;

    // Values typed into whichever property dialog the document opens.
    void TypeIntoDialogs(std::vector<FieldEdit> edits) { edits_ = std::move(edits); }
    // Yes to "About to delete the selected object." (emptying the file is
    // always answered No: stfile never deletes an airport file).
    void AnswerDeleteWithYes() { deleteYes_ = true; }
    // The file the raw data export writes to.
    void GiveRawDataPath(std::filesystem::path path) { rawDataPath_ = std::move(path); }

    // How the last dialog ended; accepted when none was shown.
    const FillOutcome& DialogOutcome() const { return dialogOutcome_; }
    bool DialogShown() const { return dialogShown_; }
    // The document refused to open the object dialogs (IDS_UNSUPPORTED_FORMAT).
    bool UnsupportedFormatShown() const { return unsupportedFormat_; }
    // Objects kept because removing them would have emptied the file.
    bool EmptyingDeclined() const { return emptyingDeclined_; }
    // Why the raw data export failed; empty when it did not.
    const std::string& RawDataFailure() const { return rawDataFailure_; }

    int InternalMode() const override { return internalMode_; }
    std::vector<AreaRegion> ReadAreas() const override;
    void ShowUnsupportedFormat() override { unsupportedFormat_ = true; }
    bool RunAirportDialog(tracksmith::AirportForm& form) override;
    bool RunObjectDialog(tracksmith::ObjectForm& form) override;
    bool ConfirmDeleteObject() override { return deleteYes_; }
    bool ConfirmEmptyingFile() override;
    std::optional<std::filesystem::path> AskRawDataPath() override { return rawDataPath_; }
    void ReportRawDataFailed(const std::filesystem::path& path, const std::string& reason) override;
    tracksmith::DeleteOutcome RunTreeDelete(tracksmith::TrafficObject* object) override;

private:
    tracksmith::CTracksmithDoc& doc_;
    std::filesystem::path file_;
    int internalMode_ = 0;
    std::vector<FieldEdit> edits_;
    bool deleteYes_ = false;
    std::optional<std::filesystem::path> rawDataPath_;

    FillOutcome dialogOutcome_;
    bool dialogShown_ = false;
    bool unsupportedFormat_ = false;
    bool emptyingDeclined_ = false;
    std::string rawDataFailure_;
};

}  // namespace aerolane::stfile
