/*
 * Hands the command line to the shared tool runner, with a callback that adds the subcommands to
 * the parser. Each registration gets the same parser and the same exitCode reference, through
 * which the subcommand that runs reports how it ended.
 */
#include "tools/common/tool_main.h"
#include "tools/stfile/subcommands.h"

int main(int argc, char** argv) {
    namespace stfile = aerolane::stfile;
    return aerolane::RunTool(
        {"stfile", "Inspect, check, rewrite, draw and edit airport traffic files (.st)",
         stfile::kExitFailure},
        argc, argv, [](CLI::App& app, int& exitCode) {
            stfile::RegisterDumpCommand(app, exitCode);
            stfile::RegisterSegmentCommand(app, exitCode);
            stfile::RegisterCheckCommand(app, exitCode);
            stfile::RegisterRewriteCommand(app, exitCode);
            stfile::RegisterRenderCommand(app, exitCode);
            stfile::RegisterSetCommand(app, exitCode);
            stfile::RegisterDeleteCommand(app, exitCode);
            stfile::RegisterDeleteIlsCommand(app, exitCode);
            stfile::RegisterExportRawCommand(app, exitCode);
        });
}
