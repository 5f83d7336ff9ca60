/*
 * Holds the common frame of the editing subcommands: read and refuse, resolve an address, save and
 * report. Failures in the file are printed and returned as an exit code, while a bad address is
 * thrown as a CLI11 validation error and so leaves the callback through the parse. A caller must
 * stop when ReadForEditing returns false, since `exitCode` is already set then.
 */
#include "tools/stfile/edit_session.h"

#include <CLI/CLI.hpp>
#include <iostream>

#include "tools/stfile/airport_json.h"
#include "tools/stfile/subcommands.h"

namespace aerolane::stfile {

bool ReadForEditing(const std::filesystem::path& file, tracksmith::CTracksmithDoc& doc,
                    int& exitCode) {
    const tracksmith::ReadResult result = tracksmith::ReadAirportFile(file, doc);
    if (!result.Opened()) {
        std::cerr << file.string() << ": " << NotAnAirportReason(result) << '\n';
        exitCode = NotOpenedExitCode(result);
        return false;
    }
    // Asked only after Opened(), as a damaged file still counts as opened. On success `exitCode`
    // is left alone; the caller sets it after the edit.
    if (result.damaged) {
        std::cerr << file.string() << ": damaged (" << result.firstDamage
                  << "); not edited, as saving would drop what could not be read. "
                     "`stfile rewrite` writes what can be read to a new file.\n";
        exitCode = kExitDamaged;
        return false;
    }
    return true;
}

ObjectAddress ParseAddressArgument(const std::string& text) {
    const auto address = ParseObjectAddress(text);
    if (!address) {
        throw CLI::ValidationError("\"" + text +
                                   "\" is no object: LIST:N, the list index 0-31 and the "
                                   "0-based ordinal, as `stfile dump` prints them");
    }
    return *address;
}

tracksmith::TrafficObject& ObjectAtAddress(const tracksmith::CTracksmithDoc& doc,
                                           const ObjectAddress& address,
                                           const std::filesystem::path& file) {
    // The object belongs to the document, so the returned reference is good only while the
    // document lives and still holds it.
    tracksmith::TrafficObject* object = FindObject(doc, address);
    if (object == nullptr) {
        throw CLI::ValidationError(
            file.string() + " has no object " + std::to_string(address.list) + ":" +
            std::to_string(address.ordinal) + " (list " + std::to_string(address.list) + " holds " +
            std::to_string(doc.Count(address.list)) + ")");
    }
    return *object;
}

int SaveChanges(const std::filesystem::path& file, tracksmith::CTracksmithDoc& doc,
                const ChangeLog& log) {
    // An edit that leaves the document unmodified does not touch the file, and still counts as
    // success.
    if (!doc.IsModified()) {
        std::cout << file.string() << ": nothing changed\n";
        return kExitIntact;
    }
    const SaveResult saved = tracksmith::SaveAirportFile(file, doc);
    if (!saved.ok) {
        std::cerr << file.string() << ": not saved: " << saved.error << '\n';
        return kExitWriteFailed;
    }
    // A change can modify the document without giving a log line; this keeps a successful save
    // from being silent.
    if (log.Lines().empty()) {
        std::cout << file.string() << ": saved\n";
    }
    // Printed only after the save succeeded, so the lines never announce changes that did not
    // reach the disk.
    for (const std::string& line : log.Lines()) {
        std::cout << line << '\n';
    }
    return kExitIntact;
}

}  // namespace aerolane::stfile
