#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

void RegisterDumpCommand(CLI::App& app, int& exitCode) {
    auto file = std::make_shared<std::string>();
    CLI::App* dump = app.add_subcommand("dump", "Print an airport file as JSON");
    dump->add_option("FILE", *file, "airport file (.st)")->required();
    dump->callback([file, &exitCode] {
        tracksmith::CTracksmithDoc doc;
        const tracksmith::ReadResult result = tracksmith::ReadAirportFile(*file, doc);
        if (!result.Opened()) {
            std::cerr << *file << ": " << NotAnAirportReason(result) << '\n';
            exitCode = NotOpenedExitCode(result);
            return;
        }
        std::cout << AirportToJson(doc, result).dump(2) << '\n';
        exitCode = result.damaged ? kExitDamaged : kExitIntact;
    });
}

}  // namespace aerolane::stfile
