#include <CLI/CLI.hpp>
#include <exception>
#include <iostream>

#include "tools/stfile/subcommands.h"

int main(int argc, char** argv) {
    try {
        CLI::App app{"Inspect, check, rewrite and draw airport traffic files (.st)", "stfile"};
        app.require_subcommand(1);
        int exit_code = 0;
        aerolane::stfile::RegisterDumpCommand(app, exit_code);
        aerolane::stfile::RegisterCheckCommand(app, exit_code);
        aerolane::stfile::RegisterRewriteCommand(app, exit_code);
        aerolane::stfile::RegisterRenderCommand(app, exit_code);
        CLI11_PARSE(app, argc, argv);
        return exit_code;
    } catch (const std::exception& e) {
        std::cerr << "stfile: " << e.what() << '\n';
        return aerolane::stfile::kExitFailure;
    }
}
