/*
 * Adds the `delete-ils` subcommand, which has the document remove its generated tracks and then
 * saves the file in place. The host answers the confirmation and remembers whether the document
 * was about to be emptied, in which case the callback looks for what was left behind. Reading,
 * saving and printing the log are shared with the other editing subcommands.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/change_log.h"
#include "tools/stfile/edit_session.h"
#include "tools/stfile/scripted_host.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

void RegisterDeleteIlsCommand(CLI::App& app, int& exitCode) {
    auto file = std::make_shared<std::string>();
    CLI::App* command = app.add_subcommand(
        "delete-ils", "Delete every generated object, as Delete ILS Tracks does");
    command->add_option("FILE", *file, "airport file (.st), rewritten in place")->required();
    command->callback([file, &exitCode] {
        tracksmith::CTracksmithDoc doc;
        if (!ReadForEditing(*file, doc, exitCode)) {
            return;
        }
        ScriptedHost host(doc, *file);
        host.AnswerDeleteWithYes();
        // Started only once the file is read, so that the log covers the removals and not the
        // loading.
        ChangeLog log(doc, {});
        doc.RemoveGeneratedTracks();
        if (host.EmptyingDeclined()) {
            // The removal reports no addresses, so every list is walked afterwards; a generated
            // object still present is one that was kept.
            for (int list = 0; list < kListCount; ++list) {
                for (const tracksmith::TrafficObject* o = doc.ListHead(list); o != nullptr;
                     o = o->Next()) {
                    if (doc.IsGenerated(*o)) {
                        std::cerr << *file << ": " << FormatObjectAddress(*o)
                                  << " kept: it is the last object of the file\n";
                    }
                }
            }
        }
        if (!doc.IsModified()) {
            std::cout << *file << ": no generated objects\n";
            exitCode = kExitIntact;
            return;
        }
        exitCode = SaveChanges(*file, doc, log);
    });
}

}  // namespace aerolane::stfile
