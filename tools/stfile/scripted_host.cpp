/*
 * Answers a document's requests from values given beforehand and records what happened, so the
 * caller reads the results after the edit call returns. The edits must be in place before the
 * document opens a dialog, because they are applied at that moment.
 */
#include "tools/stfile/scripted_host.h"

#include "tools/stfile/folder_settings.h"

namespace aerolane::stfile {

ScriptedHost::ScriptedHost(tracksmith::CTracksmithDoc& doc, const std::filesystem::path& file)
    : doc_(doc), file_(file), internalMode_(InternalModeBeside(file)) {
    doc_.SetHost(this);
}

ScriptedHost::~ScriptedHost() {
    // The destructor calls into the document, so the document must outlive this host.
    doc_.SetHost(nullptr);
}

std::vector<AreaRegion> ScriptedHost::ReadAreas() const {
    return AreasBeside(file_);
}

bool ScriptedHost::RunAirportDialog(tracksmith::AirportForm& form) {
    dialogShown_ = true;
    dialogOutcome_ = FillAirportForm(edits_, form);
    return dialogOutcome_.Accepted();
}

bool ScriptedHost::RunObjectDialog(tracksmith::ObjectForm& form) {
    dialogShown_ = true;
    dialogOutcome_ = FillObjectForm(edits_, form);
    return dialogOutcome_.Accepted();
}

bool ScriptedHost::ConfirmEmptyingFile() {
    emptyingDeclined_ = true;
    return false;
}

void ScriptedHost::ReportRawDataFailed(const std::filesystem::path& /*path*/,
                                       const std::string& reason) {
    // An empty string stands for "no failure", so a failure without a reason gets a text of its
    // own.
    rawDataFailure_ = reason.empty() ? "cannot be written" : reason;
}

tracksmith::DeleteOutcome ScriptedHost::RunTreeDelete(tracksmith::TrafficObject* object) {
    // No view of stfile's sends the change, so every observer hears of it.
    return doc_.DeleteTrafficObject(object, nullptr);
}

}  // namespace aerolane::stfile
