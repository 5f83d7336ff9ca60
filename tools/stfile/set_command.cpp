/*
 * Applies KEY=VALUE settings by letting the document run its own property dialog, with a
 * ScriptedHost filling the form. Target and settings are checked first, then the file is read and
 * the object found. The edit call returns no result here; the host holds it, and the save is
 * reached only if no refusal or usage error was recorded.
 */
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include "tools/stfile/change_log.h"
#include "tools/stfile/edit_session.h"
#include "tools/stfile/field_edits.h"
#include "tools/stfile/scripted_host.h"
#include "tools/stfile/subcommands.h"
#include "tracksmith/dialogs/forms/airline_list.h"
#include "tracksmith/document/document_strings.h"

namespace aerolane::stfile {

namespace {

struct SetOptions {
    std::string file;
    std::string target;
    std::vector<std::string> settings;
};

constexpr const char* kAirportTarget = "airport";

}  // namespace

void RegisterSetCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<SetOptions>();
    CLI::App* set = app.add_subcommand(
        "set", "Change properties of the airport or of one object, as their dialogs do");
    set->add_option("FILE", options->file, "airport file (.st), rewritten in place")->required();
    set->add_option("TARGET", options->target, "\"airport\", or LIST:N as `dump` numbers objects")
        ->required();
    set->add_option("KEY=VALUE", options->settings,
                    "airport: name, latitude (\"45 0 0 N\"), longitude (\"12 30 15 W\"), "
                    "channel_delay (minutes), special_ids (0|1, internal mode); object: "
                    "classes, airline, id, cog_height, pitch, density")
        ->required();
    set->callback([options, &exitCode] {
        const bool airport = options->target == kAirportTarget;
        // For the airport the address stays at its default and is not looked up.
        const ObjectAddress address =
            airport ? ObjectAddress{} : ParseAddressArgument(options->target);
        const ParsedEdits parsed = ParseFieldEdits(
            options->settings, airport ? EditTarget::kAirport : EditTarget::kObject);
        if (!parsed.error.empty()) {
            throw CLI::ValidationError(parsed.error);
        }
        const std::filesystem::path file = options->file;
        tracksmith::CTracksmithDoc doc;
        if (!ReadForEditing(file, doc, exitCode)) {
            return;
        }
        // The pointer is null exactly when the target is the airport, and that branch below does
        // not use it.
        tracksmith::TrafficObject* object =
            airport ? nullptr : &ObjectAtAddress(doc, address, file);

        // Declared after the document, so it is destroyed first and can still unregister itself.
        // It must also exist before the edit calls, which need a host to run their dialogs.
        ScriptedHost host(doc, file);
        host.TypeIntoDialogs(parsed.edits);
        ChangeLog log(doc, tracksmith::BuildAirlineList(host.ReadAreas()));
        if (airport) {
            doc.EditAirportProperties();
            // The airport branch alone asks the log to note the special IDs flag, once the edit
            // has run.
            log.NoteSpecialIdsFlag();
        } else if (tracksmith::ObjectKindOf(object->SlotEntry(), object->ListIndex()) ==
                   tracksmith::ObjectKind::kStatic) {
            doc.EditStaticProperties(object);
        } else {
            doc.EditTrackProperties(object);
        }

        // Must be tested before the dialog outcome: when no dialog was shown, the outcome still
        // has its default of accepted, and the command would go on to save.
        if (host.UnsupportedFormatShown()) {
            std::cerr << file.string() << ": "
                      << tracksmith::DocumentString(tracksmith::IDS_UNSUPPORTED_FORMAT)
                      << " (its objects use special aircraft IDs, edited only in internal "
                         "mode: Tempo.INI beside the file, [Defaults] Internal)\n";
            exitCode = kExitRefused;
            return;
        }
        const FillOutcome& outcome = host.DialogOutcome();
        // A key or value the dialog has no place for is a usage error and is thrown; a value the
        // dialog refuses is reported with the file name and kExitRefused. Both leave before
        // SaveChanges.
        if (outcome.verdict == FillOutcome::Verdict::kUsage) {
            throw CLI::ValidationError(outcome.message);
        }
        if (outcome.verdict == FillOutcome::Verdict::kRefused) {
            std::cerr << file.string() << ": " << outcome.message << '\n';
            exitCode = kExitRefused;
            return;
        }
        exitCode = SaveChanges(file, doc, log);
    });
}

}  // namespace aerolane::stfile
