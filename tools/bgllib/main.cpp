/*
 * Registers the three subcommands with RunTool, whose result becomes the process exit code; the
 * callbacks store their codes through the exitCode reference passed here.
 */
#include "tools/bgllib/subcommands.h"
#include "tools/common/tool_main.h"

int main(int argc, char** argv) {
    namespace bgllib = aerolane::bgllib;
    return aerolane::RunTool(
        {"bgllib", "List and check the converter's class libraries (.BGL) and registry",
         bgllib::kExitFailure},
        argc, argv, [](CLI::App& app, int& exitCode) {
            bgllib::RegisterListCommand(app, exitCode);
            bgllib::RegisterCheckCommand(app, exitCode);
            bgllib::RegisterRegistryCommand(app, exitCode);
        });
}
