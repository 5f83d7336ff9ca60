/*
 * Adds the `export-raw` subcommand, which writes one object of an airport file to a raw data file
 * through the document's own save. The airport file is only read, so a damaged one is accepted
 * here, unlike in the editing subcommands. The host stands in for the user by supplying the output
 * path, and it also keeps the reason when writing fails.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/edit_session.h"
#include "tools/stfile/scripted_host.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

namespace {

struct ExportOptions {
    std::string file;
    std::string target;
    std::string out;
};

}  // namespace

void RegisterExportRawCommand(CLI::App& app, int& exitCode) {
    auto options = std::make_shared<ExportOptions>();
    CLI::App* command = app.add_subcommand(
        "export-raw", "Write one object's 32-byte head and data to a raw data file (.RTR)");
    command->add_option("FILE", options->file, "airport file (.st)")->required();
    command->add_option("LIST:N", options->target, "the object, as `dump` numbers objects")
        ->required();
    command->add_option("OUT", options->out, "raw data file to write (replaced)")->required();
    command->callback([options, &exitCode] {
        const ObjectAddress address = ParseAddressArgument(options->target);
        const std::filesystem::path file = options->file;
        tracksmith::CTracksmithDoc doc;
        const tracksmith::ReadResult result = tracksmith::ReadAirportFile(file, doc);
        // ReadForEditing is not used because it would turn away damaged files, whose readable
        // objects can still be exported.
        if (!result.Opened()) {
            std::cerr << options->file << ": " << NotAnAirportReason(result) << '\n';
            exitCode = NotOpenedExitCode(result);
            return;
        }
        const tracksmith::TrafficObject& object = ObjectAtAddress(doc, address, file);
        ScriptedHost host(doc, file);
        // The path must be given before SaveRawData, which takes no path itself.
        host.GiveRawDataPath(options->out);
        // A false return carries no reason; the host holds it.
        if (!doc.SaveRawData(object)) {
            std::cerr << options->out << ": not written: " << host.RawDataFailure() << '\n';
            exitCode = kExitWriteFailed;
            return;
        }
        // The damage is reported only after the export, so this exit code means that the output
        // file was written all the same.
        if (result.damaged) {
            // The object was read whole; other parts of the file were cut.
            std::cerr << options->file << ": damaged: " << result.firstDamage << '\n';
            exitCode = kExitDamaged;
            return;
        }
        exitCode = kExitIntact;
    });
}

}  // namespace aerolane::stfile
