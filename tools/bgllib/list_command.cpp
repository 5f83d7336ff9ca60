/*
 * Adds the "list" subcommand, which prints the objects of one library as a table or as JSON. The
 * callback reads the file through ReadLibrary and stops early when it is unreadable or no library.
 * A damaged library is still listed, with its problems following on standard error. Both forms
 * take their rows from the same report and number them by position in it.
 */
#include <cstdio>
#include <iostream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "tools/bgllib/library_file.h"
#include "tools/bgllib/subcommands.h"

namespace aerolane::bgllib {

namespace {

using planewright::LibraryObjectInfo;
using planewright::LibraryVerdict;

// Writes two lower-case digits for each byte, in the order the id stores them; a byte of 10 gives
// "0a".
std::string IdHex(const planewright::ObjectId& id) {
    std::string text;
    for (const std::uint8_t byte : id) {
        // Two digits and the terminating null.
        std::array<char, 3> digits{};
        std::snprintf(digits.data(), digits.size(), "%02x", byte);  // NOLINT
        text += digits.data();
    }
    return text;
}

// The callback returns before it gets here with kNotALibrary, so its output carries only the first
// two names.
const char* VerdictName(LibraryVerdict verdict) {
    switch (verdict) {
        case LibraryVerdict::kIntact:
            return "intact";
        case LibraryVerdict::kDamaged:
            return "damaged";
        case LibraryVerdict::kNotALibrary:
            break;
    }
    return "not a library";
}

// "entry" is the object's position in the report, while "slot" is the number stored in its index
// entry; the two need not be equal.
nlohmann::json ObjectJson(std::size_t entry, const LibraryObjectInfo& info) {
    nlohmann::json object = {
        {"entry", entry},
        {"slot", info.entry.slot},
        {"class", info.entry.classNumber},
        {"id", IdHex(info.entry.id)},
        {"offset", info.entry.offset},
        {"file_offset", info.span.start},
        {"size", info.span.size},
    };
    // Without a header these four keys are left out rather than written as zeros, so readers of
    // the JSON have to test for them.
    if (info.hasHeader) {
        object["code_offset"] = info.codeOffset;
        object["code_size"] = info.codeSize;
        object["air_a"] = info.airA;
        // dump() throws on strings that are not valid UTF-8, so the raw title bytes must be
        // converted first.
        object["title"] = TitleText(info.title);
    }
    return object;
}

void PrintText(const std::string& file, const CheckedLibrary& library) {
    const auto& report = library.report;
    std::cout << file << ": class " << report.headerClass << ", " << report.objects.size()
              << " objects, " << library.size << " bytes\n";
    std::cout << "entry slot class   offset file_offset     size code_offset code_size title\n";
    for (std::size_t i = 0; i < report.objects.size(); ++i) {
        const LibraryObjectInfo& info = report.objects[i];
        // With every number at its widest the row takes 95 characters (90 digits and 5 spaces) and
        // a null, so 128 is enough. Recount when adding a column.
        std::array<char, 128> line{};
        std::snprintf(line.data(), line.size(), "%5zu %4u %5u %8u %11llu %8llu",  // NOLINT
                      i, unsigned{info.entry.slot}, unsigned{info.entry.classNumber},
                      unsigned{info.entry.offset},
                      static_cast<unsigned long long>(info.span.start),  // NOLINT
                      static_cast<unsigned long long>(info.span.size));  // NOLINT
        std::cout << line.data();
        if (info.hasHeader) {
            std::snprintf(line.data(), line.size(), " %11u %9u ", info.codeOffset,  // NOLINT
                          info.codeSize);
            // The title goes straight to the stream, so its length is not bound by the line
            // buffer.
            std::cout << line.data() << TitleText(info.title);
        }
        std::cout << '\n';
    }
}

}  // namespace

void RegisterListCommand(CLI::App& app, int& exitCode) {
    auto file = std::make_shared<std::string>();
    auto json = std::make_shared<bool>(false);
    CLI::App* list = app.add_subcommand(
        "list", "List the objects: slots, classes, ids, offsets, sizes, titles (exit as check)");
    list->add_option("FILE", *file, "class library (.BGL)")->required();
    list->add_flag("--json", *json, "as JSON");
    list->callback([file, json, &exitCode] {
        std::string reason;
        const auto library = ReadLibrary(*file, reason);
        if (!library) {
            std::cerr << *file << ": " << reason << '\n';
            exitCode = kExitNotALibrary;
            return;
        }
        const auto& report = library->report;
        // From here on the verdict is intact or damaged, which the two-way choice of exit code at
        // the end depends on.
        if (report.verdict == LibraryVerdict::kNotALibrary) {
            std::cerr << *file << ": not a class library: " << report.problems.front() << '\n';
            exitCode = kExitNotALibrary;
            return;
        }
        if (*json) {
            nlohmann::json out = {{"file", *file},
                                  {"size", library->size},
                                  {"class", report.headerClass},
                                  {"verdict", VerdictName(report.verdict)},
                                  {"problems", report.problems},
                                  {"objects", nlohmann::json::array()}};
            for (std::size_t i = 0; i < report.objects.size(); ++i) {
                out["objects"].push_back(ObjectJson(i, report.objects[i]));
            }
            std::cout << out.dump(2) << '\n';
        } else {
            PrintText(*file, *library);
        }
        // Problems go to standard error, so standard output remains one JSON document under
        // --json. An intact report is expected to have none to print.
        for (const std::string& problem : report.problems) {
            std::cerr << *file << ": damaged: " << problem << '\n';
        }
        exitCode = report.verdict == LibraryVerdict::kIntact ? kExitIntact : kExitDamaged;
    });
}

}  // namespace aerolane::bgllib
