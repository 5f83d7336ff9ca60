// The start of a command-line tool with subcommands: one subcommand is
// required, --version prints the version line, help is answered with exit
// code 0, and a usage error or an error nothing else caught is told on
// standard error and ends with the tool's failure code.
#pragma once

#include <CLI/CLI.hpp>
#include <functional>

namespace aerolane {

struct ToolInfo {
    const char* name;         // as in messages and the version line
    const char* description;  // the help's first line
    int failureExit;          // the exit code of usage and unexpected errors
};

// Parses argv with the subcommands `registerCommands` adds (each sets
// exitCode when it runs) and returns the exit code.
int RunTool(const ToolInfo& tool, int argc, char** argv,
            const std::function<void(CLI::App& app, int& exitCode)>& registerCommands);

}  // namespace aerolane
