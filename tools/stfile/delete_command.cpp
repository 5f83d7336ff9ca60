/*
 * Adds the `delete` subcommand, which removes one object through the document's own delete and
 * saves the file in place. The callback resolves the address, sets up a host that answers the
 * document's question and a log that records the change, then deletes and maps the outcome to an
 * exit code. The file is written only when the object was removed.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/change_log.h"
#include "tools/stfile/edit_session.h"
#include "tools/stfile/scripted_host.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

namespace {

struct DeleteOptions {
    std::string file;
    std::string target;
};

}  // namespace

void RegisterDeleteCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<DeleteOptions>();
    CLI::App* command =
        app.add_subcommand("delete", "Delete one object, as the editor's Delete command does");
    command->add_option("FILE", options->file, "airport file (.st), rewritten in place")
        ->required();
    command->add_option("LIST:N", options->target, "the object, as `dump` numbers objects")
        ->required();
    command->callback([options, &exitCode] {
        // A malformed address throws here, before the file is opened.
        const ObjectAddress address = ParseAddressArgument(options->target);
        const std::filesystem::path file = options->file;
        tracksmith::CTracksmithDoc doc;
        if (!ReadForEditing(file, doc, exitCode)) {
            return;
        }
        tracksmith::TrafficObject& object = ObjectAtAddress(doc, address, file);

        ScriptedHost host(doc, file);
        host.AnswerDeleteWithYes();
        // The log must start after the read and before the delete: it names objects by their place
        // at its start. Being declared after `doc`, it also unregisters before the document is
        // destroyed.
        ChangeLog log(doc, {});
        const tracksmith::DeleteOutcome outcome = doc.DeleteTrafficObject(&object, nullptr);
        if (outcome == tracksmith::DeleteOutcome::kRemoved) {
            // From here on the object is gone, so the messages below use the typed address and not
            // `object`.
            exitCode = SaveChanges(file, doc, log);
        } else if (host.EmptyingDeclined()) {
            std::cerr << file.string() << ": " << options->target
                      << " is the last object of the file; delete the file instead\n";
            exitCode = kExitRefused;
        } else {
            std::cerr << file.string() << ": " << options->target
                      << " was not deleted: the file's counts disagree with its lists\n";
            exitCode = kExitFailure;
        }
    });
}

}  // namespace aerolane::stfile
