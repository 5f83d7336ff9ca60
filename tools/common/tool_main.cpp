/*
 * Wraps a CLI11 app around the caller's subcommands and turns each way a run can end into an exit
 * code.
 */
#include "tools/common/tool_main.h"

#include <exception>
#include <iostream>

#include "common/version.h"

namespace aerolane {

int RunTool(const ToolInfo& tool, int argc, char** argv,
            const std::function<void(CLI::App& app, int& exitCode)>& registerCommands) {
    try {
        CLI::App app{tool.description, tool.name};
        app.set_version_flag("--version", VersionLine(tool.name));
        app.require_subcommand(1);
        // Callbacks write to this during parse; it stays 0 if none does.
        int exitCode = 0;
        registerCommands(app, exitCode);
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            // Help is asked for and answered; anything else is a usage error.
            const int shown = app.exit(e);
            // app.exit has printed the help or error; CLI11's own error codes are replaced by the
            // tool's.
            return shown == static_cast<int>(CLI::ExitCodes::Success) ? shown : tool.failureExit;
        }
        return exitCode;
    } catch (const std::exception& e) {
        std::cerr << tool.name << ": " << e.what() << '\n';
        return tool.failureExit;
    }
}

}  // namespace aerolane
