// The subcommands of stfile. Each source file adds one subcommand to the app;
// its callback stores the process exit code in `exitCode`.
#pragma once

#include <CLI/CLI.hpp>

namespace aerolane::stfile {

void RegisterDumpCommand(CLI::App& app, int& exitCode);
void RegisterSegmentCommand(CLI::App& app, int& exitCode);
void RegisterCheckCommand(CLI::App& app, int& exitCode);
void RegisterRewriteCommand(CLI::App& app, int& exitCode);
void RegisterRenderCommand(CLI::App& app, int& exitCode);
void RegisterSetCommand(CLI::App& app, int& exitCode);
void RegisterDeleteCommand(CLI::App& app, int& exitCode);
void RegisterDeleteIlsCommand(CLI::App& app, int& exitCode);
void RegisterExportRawCommand(CLI::App& app, int& exitCode);

// Exit codes shared by the subcommands.
inline constexpr int kExitIntact = 0;
inline constexpr int kExitDamaged = 1;     // read, but parts were cut
inline constexpr int kExitNotAirport = 2;  // cannot be opened, or nothing readable
inline constexpr int kExitRefused = 2;     // the editor would refuse the change; nothing written
inline constexpr int kExitWriteFailed = 3;
inline constexpr int kExitFailure = 4;  // anything unexpected, and usage errors

}  // namespace aerolane::stfile
