/*
 * Reads an airport file into a document and saves that document to OUT. A damaged input does not
 * stop the save: OUT then holds only what could be read, and the exit code reports the damage. An
 * input that cannot be opened ends the command before OUT is touched.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

namespace {

struct RewriteOptions {
    std::string in;
    std::string out;
};

}  // namespace

void RegisterRewriteCommand(CLI::App& app, int& exitCode) {
    // Shared with the callback, which runs after this function has returned.
    auto options = std::make_shared<RewriteOptions>();
    CLI::App* rewrite = app.add_subcommand(
        "rewrite", "Read an airport file and write it again as the editor saves it");
    rewrite->add_option("IN", options->in, "airport file to read")->required();
    rewrite->add_option("OUT", options->out, "file to write (replaced safely)")->required();
    rewrite->callback([options, &exitCode] {
        tracksmith::CTracksmithDoc doc;
        const tracksmith::ReadResult result = tracksmith::ReadAirportFile(options->in, doc);
        if (!result.Opened()) {
            std::cerr << options->in << ": " << NotAnAirportReason(result) << '\n';
            exitCode = NotOpenedExitCode(result);
            return;
        }
        const SaveResult saved = tracksmith::SaveAirportFile(options->out, doc);
        if (!saved.ok) {
            std::cerr << saved.error << '\n';
            exitCode = kExitWriteFailed;
            return;
        }
        // Tested only after the save, so a failed write takes precedence over damage in the exit
        // code, and the message can truthfully say that the readable part was written.
        if (result.damaged) {
            std::cerr << options->in
                      << ": damaged, wrote what could be read: " << result.firstDamage << '\n';
            exitCode = kExitDamaged;
            return;
        }
        exitCode = kExitIntact;
    });
}

}  // namespace aerolane::stfile
