/*
 * Adds the "check" subcommand, which reads one library and turns its verdict into a line of text
 * and an exit code. Only the intact result goes to standard output; the other results go to
 * standard error.
 */
#include <iostream>
#include <memory>
#include <string>

#include "tools/bgllib/library_file.h"
#include "tools/bgllib/subcommands.h"

namespace aerolane::bgllib {

void RegisterCheckCommand(CLI::App& app, int& exitCode) {
    // The callback runs during parsing, after this function has returned, so it shares ownership
    // of the string. exitCode is held by reference and must outlive the parse.
    auto file = std::make_shared<std::string>();
    CLI::App* check = app.add_subcommand(
        "check", "Verify the index against the data: exit 0 intact, 1 damaged, 2 not a library");
    check->add_option("FILE", *file, "class library (.BGL)")->required();
    check->callback([file, &exitCode] {
        std::string reason;
        const auto library = ReadLibrary(*file, reason);
        if (!library) {
            std::cerr << *file << ": " << reason << '\n';
            exitCode = kExitNotALibrary;
            return;
        }
        const auto& report = library->report;
        switch (report.verdict) {
            case planewright::LibraryVerdict::kIntact:
                std::cout << *file << ": " << report.objects.size() << " objects, intact\n";
                exitCode = kExitIntact;
                return;
            case planewright::LibraryVerdict::kDamaged:
                for (const std::string& problem : report.problems) {
                    std::cerr << *file << ": damaged: " << problem << '\n';
                }
                exitCode = kExitDamaged;
                return;
            case planewright::LibraryVerdict::kNotALibrary:
                break;
        }
        // Relies on a kNotALibrary report holding at least one problem, since front() needs a
        // non-empty list.
        std::cerr << *file << ": not a class library: " << report.problems.front() << '\n';
        exitCode = kExitNotALibrary;
    });
}

}  // namespace aerolane::bgllib
