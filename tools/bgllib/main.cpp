#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "common/version.h"
#include "tools/bgllib/subcommands.h"

int main(int argc, char** argv) {
    try {
        CLI::App app{"List and check the converter's class libraries (.BGL) and registry",
                     "bgllib"};
        app.set_version_flag("--version", aerolane::VersionLine("bgllib"));
        app.require_subcommand(1);
        int exitCode = 0;
        aerolane::bgllib::RegisterListCommand(app, exitCode);
        aerolane::bgllib::RegisterCheckCommand(app, exitCode);
        aerolane::bgllib::RegisterRegistryCommand(app, exitCode);
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            const int shown = app.exit(e);
            return shown == static_cast<int>(CLI::ExitCodes::Success)
                       ? shown
                       : aerolane::bgllib::kExitFailure;
        }
        return exitCode;
    } catch (const std::exception& e) {
        std::cerr << "bgllib: " << e.what() << '\n';
        return aerolane::bgllib::kExitFailure;
    }
}
