// What the subcommands that change a file share: reading it for editing,
// finding the object a LIST:N names, and saving it when something changed.
#pragma once

#include <filesystem>
#include <string>

#include "tools/stfile/change_log.h"
#include "tools/stfile/object_address.h"
#include "tracksmith/document/airport_file.h"

namespace aerolane::stfile {

// Reads `file` into `doc`. False (the reason on stderr and `exitCode` set)
// when it is no airport or is damaged: saving a damaged file would drop the
// records that could not be read.
bool ReadForEditing(const std::filesystem::path& file, tracksmith::CTracksmithDoc& doc,
                    int& exitCode);

// The address of a LIST:N argument; throws CLI::ValidationError when it is
// none.
ObjectAddress ParseAddressArgument(const std::string& text);

// The object at `address`; throws CLI::ValidationError when the file has
// none there.
tracksmith::TrafficObject& ObjectAtAddress(const tracksmith::CTracksmithDoc& doc,
                                           const ObjectAddress& address,
                                           const std::filesystem::path& file);

// When the document was changed, saves it over `file` through the editor's
// safe save and prints the log; otherwise says that nothing changed. The
// exit code.
int SaveChanges(const std::filesystem::path& file, tracksmith::CTracksmithDoc& doc,
                const ChangeLog& log);

}  // namespace aerolane::stfile
