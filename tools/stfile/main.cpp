#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "common/version.h"
#include "tools/stfile/subcommands.h"

int main(int argc, char** argv) {
    try {
        CLI::App app{"Inspect, check, rewrite, draw and edit airport traffic files (.st)",
                     "stfile"};
        app.set_version_flag("--version", aerolane::VersionLine("stfile"));
        app.require_subcommand(1);
        int exitCode = 0;
        aerolane::stfile::RegisterDumpCommand(app, exitCode);
        aerolane::stfile::RegisterSegmentCommand(app, exitCode);
        aerolane::stfile::RegisterCheckCommand(app, exitCode);
        aerolane::stfile::RegisterRewriteCommand(app, exitCode);
        aerolane::stfile::RegisterRenderCommand(app, exitCode);
        aerolane::stfile::RegisterSetCommand(app, exitCode);
        aerolane::stfile::RegisterDeleteCommand(app, exitCode);
        aerolane::stfile::RegisterDeleteIlsCommand(app, exitCode);
        aerolane::stfile::RegisterExportRawCommand(app, exitCode);
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            // Help is asked for and answered; anything else is a usage error.
            const int shown = app.exit(e);
            return shown == static_cast<int>(CLI::ExitCodes::Success)
                       ? shown
                       : aerolane::stfile::kExitFailure;
        }
        return exitCode;
    } catch (const std::exception& e) {
        std::cerr << "stfile: " << e.what() << '\n';
        return aerolane::stfile::kExitFailure;
    }
}
