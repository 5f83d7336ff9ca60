// The subcommands of bgllib. Each source file adds one subcommand to the app;
// its callback stores the process exit code in `exitCode`.
#pragma once

#include <CLI/CLI.hpp>

namespace aerolane::bgllib {

void RegisterListCommand(CLI::App& app, int& exitCode);
void RegisterCheckCommand(CLI::App& app, int& exitCode);
// `registry FOLDER`: exit 0 when the files agree, 1 when not, 2 without a
// registry file.
void RegisterRegistryCommand(CLI::App& app, int& exitCode);

inline constexpr int kExitIntact = 0;
inline constexpr int kExitDamaged = 1;
inline constexpr int kExitNotALibrary = 2;  // also: cannot be read
inline constexpr int kExitFailure = 4;      // usage errors, anything unexpected

}  // namespace aerolane::bgllib
