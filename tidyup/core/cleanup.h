// Removes the files the product created at run time below the simulator's
// folder, which the uninstaller's list of installed files does not know.
#pragma once

#include "tidyup/core/error_reporter.h"
#include "tidyup/core/file_system.h"
#include "tidyup/core/simulator_key.h"

namespace aerolane::tidyup {

inline constexpr const char* kRegistryErrorText =
    "Could not find the appropriate key in the Registry!";
inline constexpr const char* kOutOfMemoryText = "Out of memory";

void RunCleanup(SimulatorKey& key, FileSystem& files, ErrorReporter& errors);

}  // namespace aerolane::tidyup
