// simhost: runs simulator modules in the stand-in host and prints what they
// did, one line per recorded event; with --log-json the same events also go
// to a file, one JSON object per line.
//
//   simhost FOLDER --module PATH [--module PATH ...] --frames N [--script FLIGHT]
//           [--early-lists NAME] [--host-object NAME] [--answer BUTTON] [--seed N]
//           [--fill-data PATTERN] [--lenient] [--log-json FILE] [--trace-every N]
//
// Exit code 0; 1 a module could not be loaded or bound; 2 bad arguments or
// flight script; 3 the run failed a check (stack, unserved slot, leftovers).
#include <CLI/CLI.hpp>

#include <charconv>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "simhost/core/log_sinks.h"
#include "simhost/sim_host.h"
#include "siminterface/hub_trace.h"

// The hub looks this up in the program that hosts it; a simulator has none.
extern "C" __declspec(dllexport) void AerolaneHubTrace(std::uint32_t event, std::uint32_t first,
                                                       std::uint32_t second, const char* text) {
    aerolane::simhost::RecordHubTrace(event, first, second, text);
}
static_assert(std::is_same_v<decltype(&AerolaneHubTrace), aerolane::sim::HubTraceEntry>);

namespace {

using aerolane::simhost::LogEntry;
using aerolane::simhost::LogSink;

// Hands every entry the host logged since the last flush to each sink.
class Printer {
public:
    explicit Printer(const aerolane::simhost::Host& host) : host_(host) {}
    void AddSink(LogSink* sink) { sinks_.push_back(sink); }
    void Flush() {
        const auto& log = host_.Log();
        for (; printed_ < log.size(); ++printed_) {
            Write(log[printed_]);
        }
        for (LogSink* sink : sinks_) {
            sink->Flush();
        }
    }
    void Write(const LogEntry& entry) {
        for (LogSink* sink : sinks_) {
            sink->Write(entry);
        }
    }

private:
    const aerolane::simhost::Host& host_;
    std::vector<LogSink*> sinks_;
    std::size_t printed_ = 0;
};

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// The summary that closes the log.
LogEntry RunEnd(const aerolane::simhost::Host& host, int exitCode) {
    char text[160];
    std::snprintf(text, sizeof text,
                  "%llu frames, %zu sounds, %zu texts, %zu draws, %zu profile writes",
                  static_cast<unsigned long long>(host.Frame()), host.Sounds().size(),
                  host.Texts().size(), host.Draws().size(), host.ProfileWrites().size());
    std::string summary = text;
    // A run the simulator would not have survived fails even when every
    // module loaded.
    if (!host.Failures().empty()) {
        summary += "\nrun FAILED: " + std::to_string(host.Failures().size()) + " fault(s)";
    }
    aerolane::simhost::Event event(aerolane::simhost::kRunEndEvent, summary);
    event.Set("frames", host.Frame())
        .Set("sounds", host.Sounds().size())
        .Set("texts", host.Texts().size())
        .Set("draws", host.Draws().size())
        .Set("profile_writes", host.ProfileWrites().size())
        .Set("failures", host.Failures().size())
        .Set("exit_code", exitCode);
    LogEntry entry = std::move(event).Take();
    entry.frame = host.Frame();
    return entry;
}

}  // namespace

int Run(int argc, char** argv) {
    CLI::App app{"Stand-in simulator host: loads modules, steps frames, logs what they do"};
    // Unix paths ("/tmp/sim") are fine under Wine; they are not options.
    app.allow_windows_style_options(false);
    std::string folder;
    std::vector<std::string> modules;
    std::vector<std::string> earlyLists;
    std::vector<std::string> hostObjects;
    std::vector<std::string> answers;
    unsigned frames = 0;
    std::string script;
    std::uint32_t seed = 1;
    std::optional<std::uint32_t> fill;
    app.add_option("folder", folder, "simulator folder (becomes the current directory)")
        ->required();
    app.add_option("--module", modules,
                   "module to load, path relative to the folder; \".DLL\" is added when missing")
        ->required()
        ->allow_extra_args(false);
    app.add_option("--frames", frames, "frames to run (18 per simulated second)")->required();
    app.add_option("--script", script, "scripted flight file");
    app.add_option("--early-lists", earlyLists,
                   "module name whose record-list services sit at 174-177 and 180")
        ->allow_extra_args(false);
    app.add_option("--host-object", hostObjects, "name SelectByName can select")
        ->allow_extra_args(false);
    app.add_option("--seed", seed, "seed of Random16");
    app.add_option("--fill-data", fill,
                   "u32 (0x hex allowed) repeated over the data block instead of zeros");
    bool lenient = false;
    app.add_flag("--lenient", lenient,
                 "only log handlers, a hook or sounds left at deinit instead of failing");
    app.add_option("--answer", answers,
                   "button pressed in the next modal dialog, in order: a control id, a caption "
                   "(\"Ignore\": case and '&' ignored) or \"none\" (left open for a person); "
                   "dialogs beyond the answers are cancelled")
        ->allow_extra_args(false);
    std::string logJson;
    app.add_option("--log-json", logJson,
                   "also write every event to FILE, one JSON object per line");
    unsigned traceEvery = 1;
    app.add_option("--trace-every", traceEvery,
                   "log what happens every frame (models drawn) on every Nth frame only")
        ->check(CLI::PositiveNumber);
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return app.exit(e) == 0 ? 0 : 2;
    }

    // Paths on the command line other than modules are relative to where the
    // program was started.
    std::filesystem::path scriptPath;
    if (!script.empty()) {
        scriptPath = std::filesystem::absolute(script);
    }
    std::unique_ptr<std::FILE, FileCloser> jsonFile;
    if (!logJson.empty()) {
        jsonFile.reset(std::fopen(std::filesystem::absolute(logJson).string().c_str(), "wb"));
        if (jsonFile == nullptr) {
            std::fprintf(stderr, "simhost: cannot write %s\n", logJson.c_str());
            return 2;
        }
    }
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        std::fprintf(stderr, "simhost: %s is not a folder\n", folder.c_str());
        return 2;
    }

    aerolane::simhost::HostOptions options;
    options.randomSeed = seed;
    options.dataBlockFill = fill;
    options.showWindow = true;
    // A run must not stop at a dialog nobody answers.
    options.cancelUnansweredDialogs = true;
    options.strict = !lenient;
    options.traceEvery = traceEvery;
    aerolane::simhost::Host host(std::filesystem::absolute(folder), options);
    Printer printer(host);
    aerolane::simhost::TextLogSink text(stdout);
    printer.AddSink(&text);
    std::optional<aerolane::simhost::JsonLogSink> json;
    if (jsonFile != nullptr) {
        json.emplace(jsonFile.get());
        printer.AddSink(&*json);
    }
    host.SetHostObjects(hostObjects);
    for (const std::string& answer : answers) {
        int id = 0;
        const auto [end, parse] = std::from_chars(answer.data(), answer.data() + answer.size(), id);
        if (parse == std::errc() && end == answer.data() + answer.size()) {
            host.QueueDialogAnswer(id);
        } else if (answer == "none") {
            host.QueueDialogLeftOpen();
        } else {
            host.QueueDialogCaption(answer);
        }
    }
    for (const std::string& name : earlyLists) {
        host.SetListServices(name, aerolane::simhost::ListServices::kEarly);
    }
    if (!scriptPath.empty()) {
        std::string why;
        if (!host.LoadFlightScript(scriptPath, &why)) {
            std::fprintf(stderr, "simhost: %s: %s\n", script.c_str(), why.c_str());
            return 2;
        }
    }
    bool ok = true;
    for (const std::string& module : modules) {
        ok = host.LoadModule(module) && ok;
    }
    ok = host.Init() && ok;
    printer.Flush();
    for (unsigned i = 0; i < frames && !host.Ended(); ++i) {
        host.StepFrames(1);
        printer.Flush();
    }
    host.Deinit();
    printer.Flush();
    const int exitCode = !host.Failures().empty() ? 3 : ok ? 0 : 1;
    printer.Write(RunEnd(host, exitCode));
    printer.Flush();
    return exitCode;
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "simhost: %s\n", e.what());
        return 2;
    }
}
