/*
 * Adds the "registry" subcommand, which compares a simulator folder's registry with its class
 * libraries. SummarizeRegistry supplies the records and a first list of problems. CheckLibraries
 * then reads the library of each class, compares slots and titles both ways and appends what it
 * finds to the same list. That list decides between the exit codes for agreement and disagreement,
 * so the libraries have to be checked before the summary is printed.
 */
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "planewright/conversion/class_libraries.h"
#include "planewright/registry/folder_registry_storage.h"
#include "planewright/registry/registry_layout.h"
#include "planewright/registry/registry_summary.h"
#include "planewright/registry/simulator_folder.h"
#include "tools/bgllib/library_file.h"
#include "tools/bgllib/subcommands.h"

namespace aerolane::bgllib {

namespace {

namespace fs = std::filesystem;
using planewright::ConvertedRecord;
using planewright::LibraryVerdict;

// What is reported about one library file. One that could not be read has a verdict but no slots
// or titles.
struct ClassLibraryState {
    int classNumber = 0;
    std::string path;  // as the converter spells it
    bool present = false;
    std::string verdict;              // "intact", "damaged", "not a library", "unreadable"
    std::vector<unsigned> slots;      // of its objects, in file order
    std::vector<std::string> titles;  // of its objects, as UTF-8
};

// Every class library that exists or that some record needs, with the checks
// that its objects and the records of its class name the same slots and
// titles.
std::vector<ClassLibraryState> CheckLibraries(const fs::path& folder,
                                              planewright::RegistrySummary& summary) {
    // The pointers lead into summary.records. They remain valid because only summary.problems
    // grows while they are in use.
    std::map<int, std::vector<const ConvertedRecord*>> byClass;
    for (const ConvertedRecord& record : summary.records) {
        // Classes run from 0 to kClassCount - 1; a record beyond that has no library to be
        // compared with here.
        if (record.classNumber < planewright::kClassCount) {
            byClass[static_cast<int>(record.classNumber)].push_back(&record);
        }
    }
    std::vector<ClassLibraryState> libraries;
    for (int c = 0; c < planewright::kClassCount; ++c) {
        ClassLibraryState state;
        state.classNumber = c;
        state.path = planewright::ClassLibraryPath(c);
        const fs::path file = planewright::MapSimulatorPath(folder, state.path);
        // With an error code the test does not throw; a path that cannot be examined counts as not
        // present.
        std::error_code error;
        state.present = fs::is_regular_file(file, error);
        // Indexing creates an empty list for a class without records, so the code below needs no
        // separate case for it.
        const auto& records = byClass[c];
        if (!state.present) {
            // A class with neither a file nor records is normal and is passed over silently.
            if (!records.empty()) {
                summary.problems.push_back("class " + std::to_string(c) + ": " +
                                           std::to_string(records.size()) +
                                           " aircraft, but no class library " + state.path);
            }
            continue;
        }
        std::string reason;
        const auto library = ReadLibrary(file.string(), reason);
        if (!library) {
            // The library remains in the output, but its records are not compared, as that would
            // report each of them as missing an object.
            state.verdict = "unreadable";
            summary.problems.push_back(state.path + ": " + reason);
            libraries.push_back(state);
            continue;
        }
        switch (library->report.verdict) {
            case LibraryVerdict::kIntact:
                state.verdict = "intact";
                break;
            case LibraryVerdict::kDamaged:
                state.verdict = "damaged";
                break;
            case LibraryVerdict::kNotALibrary:
                state.verdict = "not a library";
                break;
        }
        // A bad verdict is one problem of its own; the objects the report does hold are still
        // compared below.
        if (library->report.verdict != LibraryVerdict::kIntact) {
            summary.problems.push_back(state.path + " is " + state.verdict);
        }
        // Titles by slot, in their bytes as read because they are compared with record->title;
        // state.titles gets the UTF-8 form. If two objects share a slot, the later one is
        // compared, while state.slots lists both.
        std::map<unsigned, std::string> objects;
        for (const auto& object : library->report.objects) {
            state.slots.push_back(object.entry.slot);
            state.titles.push_back(TitleText(object.title));
            objects[object.entry.slot] = object.title;
        }
        // Collects the slots that records claim, for the reverse check. With records for slots 1
        // and 2 and objects in 1, 2 and 3, the first loop finds nothing wrong and the second
        // reports slot 3.
        std::set<unsigned> recordSlots;
        for (const ConvertedRecord* record : records) {
            recordSlots.insert(record->slot);
            const auto it = objects.find(record->slot);
            if (it == objects.end()) {
                summary.problems.push_back(state.path + " has no object of slot " +
                                           std::to_string(record->slot) + " (\"" + record->title +
                                           "\")");
            } else if (it->second != record->title) {
                summary.problems.push_back(state.path + ": slot " + std::to_string(record->slot) +
                                           " holds \"" + TitleText(it->second) +
                                           "\", the registry says \"" + record->title + "\"");
            }
        }
        // Runs over the map, so extra objects are reported in slot order and once per slot.
        for (const auto& [slot, title] : objects) {
            if (!recordSlots.contains(slot)) {
                summary.problems.push_back(state.path + ": slot " + std::to_string(slot) + " (\"" +
                                           TitleText(title) + "\") has no registry record");
            }
        }
        libraries.push_back(state);
    }
    return libraries;
}

void PrintText(const std::vector<ClassLibraryState>& libraries) {
    std::cout << "Class libraries: " << libraries.size() << "\n";
    for (const ClassLibraryState& library : libraries) {
        // An unreadable library prints its verdict and then "slots" with no numbers after it.
        std::cout << "  " << library.path << "  " << library.verdict << ", slots";
        for (unsigned slot : library.slots) {
            std::cout << ' ' << slot;
        }
        std::cout << '\n';
    }
}

nlohmann::json LibrariesJson(const std::vector<ClassLibraryState>& libraries) {
    nlohmann::json list = nlohmann::json::array();
    for (const ClassLibraryState& library : libraries) {
        list.push_back({{"class", library.classNumber},
                        {"path", library.path},
                        {"verdict", library.verdict},
                        {"slots", library.slots},
                        {"titles", library.titles}});
    }
    return list;
}

}  // namespace

void RegisterRegistryCommand(CLI::App& app, int& exitCode) {
    struct Options {
        std::string folder;
        bool json = false;
    };
    // Shared with the callback, which runs after this function has returned.
    auto options = std::make_shared<Options>();
    CLI::App* registry = app.add_subcommand(
        "registry",
        "Show a simulator folder's converted aircraft, area index and station files and check "
        "them against each other and the class libraries: exit 0 agree, 1 disagree, 2 no "
        "registry");
    registry->add_option("FOLDER", options->folder, "the simulator's main folder")
        ->required()
        ->check(CLI::ExistingDirectory);
    registry->add_flag("--json", options->json, "print JSON");
    // ExistingDirectory is tested while the arguments are parsed, so a missing folder is refused
    // before this callback can run.
    registry->callback([options, &exitCode] {
        const fs::path folder(options->folder);
        planewright::FolderRegistryStorage storage(folder);
        planewright::RegistrySummary summary = planewright::SummarizeRegistry(storage);
        // Must come before either formatter and the exit code, since it adds the library problems
        // to summary.
        const std::vector<ClassLibraryState> libraries = CheckLibraries(folder, summary);
        if (options->json) {
            // The formatter returns text, so it is parsed again to add the libraries as one more
            // key of the same object.
            nlohmann::json json = nlohmann::json::parse(planewright::FormatRegistryJson(summary));
            json["classLibraries"] = LibrariesJson(libraries);
            std::cout << json.dump(2) << '\n';
        } else {
            PrintText(libraries);
            std::cout << planewright::FormatRegistryText(summary);
        }
        // A missing registry takes precedence: it gives 2 even when problems were recorded as
        // well.
        if (!summary.registryPresent) {
            exitCode = kExitNotALibrary;
        } else {
            exitCode = summary.problems.empty() ? kExitIntact : kExitDamaged;
        }
    });
}

}  // namespace aerolane::bgllib
