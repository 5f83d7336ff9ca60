/*
 * Adds the `check` subcommand, which reads an airport file into a temporary document and turns the
 * read result into one line of output and an exit code. The work happens in the callback during
 * CLI11's parse, after registration has returned, so `exitCode` must outlive that parse.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

void RegisterCheckCommand(CLI::App& app, int& exitCode) {
    // CLI11 keeps a reference to this string; the callback's copy of the pointer keeps it alive
    // once this function returns.
    auto file = std::make_shared<std::string>();
    CLI::App* check = app.add_subcommand(
        "check", "Exit 0 when intact, 1 when damaged but readable, 2 when not an airport file");
    check->add_option("FILE", *file, "airport file (.st)")->required();
    check->callback([file, &exitCode] {
        tracksmith::CTracksmithDoc doc;
        const tracksmith::ReadResult result = tracksmith::ReadAirportFile(*file, doc);
        if (!result.Opened()) {
            std::cerr << *file << ": " << NotAnAirportReason(result) << '\n';
            exitCode = NotOpenedExitCode(result);
        } else if (result.damaged) {
            std::cerr << *file << ": damaged: " << result.firstDamage << '\n';
            exitCode = kExitDamaged;
        } else {
            std::cout << *file << ": " << result.objectsRead << " objects, intact\n";
            exitCode = kExitIntact;
        }
    });
}

}  // namespace aerolane::stfile
