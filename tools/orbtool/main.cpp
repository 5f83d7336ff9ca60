// orbtool: assemble, disassemble and check client descriptors (".ORB").
#include <CLI/CLI.hpp>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "common/disk_file.h"
#include "common/version.h"
#include "tools/orbtool/core/assembler.h"
#include "tools/orbtool/core/checker.h"
#include "tools/orbtool/core/disassembler.h"

namespace {

namespace orb = aerolane::orbtool;

// Asm and Dis return these codes, while CheckFile passes on the report's own. A 2 therefore means
// text errors after `asm` but a refused descriptor after `check`.
constexpr int kExitOk = 0;
constexpr int kExitTextErrors = 2;  // asm: the text has errors; nothing written
constexpr int kExitWriteFailed = 3;
constexpr int kExitFailure = 4;  // unreadable input and usage errors

// Prints its own message on failure, so callers only return a code. An empty file is not a failure
// and gives an empty vector.
std::optional<std::vector<std::uint8_t>> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << "orbtool: cannot open " << path << '\n';
        return std::nullopt;
    }
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    if (in.bad()) {
        std::cerr << "orbtool: cannot read " << path << '\n';
        return std::nullopt;
    }
    return bytes;
}

// Written beside OUT and renamed over it only when complete.
int Write(const std::string& path, std::span<const std::uint8_t> bytes) {
    // The lambda only borrows `bytes`; both callers hold the buffer in a local until Write
    // returns. The sink's result is passed on so that SafeSave learns of a failed append.
    const aerolane::SaveResult saved =
        aerolane::SafeSave(path, [&](aerolane::ByteSink& sink) { return sink.Append(bytes); });
    if (!saved.ok) {
        std::cerr << "orbtool: cannot write " << path << ": " << saved.error << '\n';
        return kExitWriteFailed;
    }
    return kExitOk;
}

int Asm(const std::string& in, const std::string& out) {
    const std::optional<std::vector<std::uint8_t>> text = ReadBytes(in);
    if (!text) {
        return kExitFailure;
    }
    const orb::AssembleResult result =
        orb::Assemble({reinterpret_cast<const char*>(text->data()), text->size()});  // NOLINT
    if (!result.Ok()) {
        // Prints each error rather than just the first, so that several can be corrected in one
        // go. OUT is not touched on this path.
        for (const orb::TextError& e : result.errors) {
            std::cerr << orb::FormatError(in, e) << '\n';
        }
        return kExitTextErrors;
    }
    return Write(out, result.bytes);
}

int Dis(const std::string& in, const std::string& out) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(in);
    if (!bytes) {
        return kExitFailure;
    }
    const std::string text = orb::Disassemble(*bytes);
    // OUT is optional for `dis` and stays empty when it is not given, which selects stdout. A
    // failed stdout gives the same code as a file that could not be written.
    if (out.empty()) {
        std::cout << text;
        return std::cout ? kExitOk : kExitWriteFailed;
    }
    // `text` has to be a named local, because the span points into it during the save.
    return Write(out, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});  // NOLINT
}

int CheckFile(const std::string& in) {
    const std::optional<std::vector<std::uint8_t>> bytes = ReadBytes(in);
    if (!bytes) {
        return kExitFailure;
    }
    const orb::CheckReport report = orb::Check(*bytes);
    // Findings go to stdout as the command's result, while read errors go to stderr. They are
    // printed whatever the outcome.
    for (const orb::Finding& f : report.findings) {
        std::cout << in << ": " << orb::FormatFinding(f) << '\n';
    }
    const int code = report.ExitCode();
    // The accepted line depends on the code, so a report that ends with any other code shows its
    // findings alone.
    if (code == orb::kCheckAccepted) {
        std::cout << in << ": accepted\n";
    }
    return code;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        CLI::App app{"Assemble, disassemble and check client descriptors (.ORB)", "orbtool"};
        app.set_version_flag("--version", aerolane::VersionLine("orbtool"));
        // Exactly one subcommand runs, which is why the three can share `in`, `out` and
        // `exitCode`.
        app.require_subcommand(1);
        // Declared before the subcommands because their options and callbacks hold references to
        // these variables, which must live until parse returns.
        int exitCode = kExitOk;
        std::string in;
        std::string out;

        CLI::App* assemble = app.add_subcommand("asm", "the text form IN to the descriptor OUT");
        assemble->add_option("IN", in, "text form (.orbs)")->required();
        assemble->add_option("OUT", out, "descriptor to write (.ORB)")->required();
        // Runs inside app.parse once the options are filled in. The result goes through exitCode
        // because a callback returns nothing.
        assemble->callback([&] { exitCode = Asm(in, out); });

        CLI::App* dis = app.add_subcommand("dis", "the descriptor IN as the text form");
        dis->add_option("IN", in, "descriptor (.ORB)")->required();
        dis->add_option("OUT", out, "text form to write; stdout without it");
        dis->callback([&] { exitCode = Dis(in, out); });

        CLI::App* check = app.add_subcommand(
            "check", "what the hub accepts or refuses in IN (exit 0, 1 warnings, 2 refused)");
        check->add_option("IN", in, "descriptor (.ORB)")->required();
        check->callback([&] { exitCode = CheckFile(in); });

        // The inner handler must come first: a ParseError is also a std::exception, and the outer
        // one would report `--help` as a failure.
        try {
            app.parse(argc, argv);
        } catch (const CLI::ParseError& e) {
            // exit prints the help, version or error text and returns the library's code. Success,
            // as for `--help`, is kept; the others become 4, so that they cannot be mistaken for a
            // result of `check`.
            const int shown = app.exit(e);
            return shown == static_cast<int>(CLI::ExitCodes::Success) ? shown : kExitFailure;
        }
        return exitCode;
    } catch (const std::exception& e) {
        // Also catches what a subcommand throws, since the callbacks run within parse.
        std::cerr << "orbtool: " << e.what() << '\n';
        return kExitFailure;
    }
}
