/*
 * Adds the `dump` subcommand, which reads an airport file and prints it as indented JSON on
 * stdout. Errors go to stderr, so stdout holds either the JSON or nothing. A damaged file is still
 * printed, and only the exit code sets it apart.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/step_json.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

void RegisterDumpCommand(CLI::App& app, int& exitCode) {
    auto file = std::make_shared<std::string>();
    CLI::App* dump = app.add_subcommand("dump", "Print an airport file as JSON");
    dump->add_option("FILE", *file, "airport file (.st)")->required();
    // Shared for the same reason as the file name: the parse writes it after this function has
    // returned.
    auto steps = std::make_shared<bool>(false);
    dump->add_flag("--steps", *steps, "add each track's step blocks with their point values");
    dump->callback([file, steps, &exitCode] {
        tracksmith::CTracksmithDoc doc;
        const tracksmith::ReadResult result = tracksmith::ReadAirportFile(*file, doc);
        if (!result.Opened()) {
            std::cerr << *file << ": " << NotAnAirportReason(result) << '\n';
            exitCode = NotOpenedExitCode(result);
            return;
        }
        nlohmann::ordered_json json = AirportToJson(doc, result);
        // The steps are added to the JSON already built, so this must follow AirportToJson.
        if (*steps) {
            AddTrackSteps(doc, json);
        }
        std::cout << json.dump(2) << '\n';
        exitCode = result.damaged ? kExitDamaged : kExitIntact;
    });
}

}  // namespace aerolane::stfile
