#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "tools/stfile/subcommands.h"

int main(int argc, char** argv) {
    try {
        CLI::App app{"Inspect, check, rewrite and draw airport traffic files (.st)", "stfile"};
        app.require_subcommand(1);
        int exitCode = 0;
        aerolane::stfile::RegisterDumpCommand(app, exitCode);
        aerolane::stfile::RegisterCheckCommand(app, exitCode);
        aerolane::stfile::RegisterRewriteCommand(app, exitCode);
        aerolane::stfile::RegisterRenderCommand(app, exitCode);
        CLI11_PARSE(app, argc, argv);
        return exitCode;
    } catch (const std::exception& e) {
        std::cerr << "stfile: " << e.what() << '\n';
        return aerolane::stfile::kExitFailure;
    }
}
