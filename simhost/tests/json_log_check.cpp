// Reads a JSON log of the simhost program and checks its form: every line
// one JSON object with an unsigned "frame" that never goes back and a
// string "event", the last one "run_end". Then prints what tests match on:
//
//   json_log_check FILE [--frames EVENT]... [--show EVENT]...
//
//   json log: N lines
//   EVENT frames: F F F ...          (--frames: the frames it occurred on)
//   EVENT @F {the line}              (--show: each occurrence)
//
// Exit code 0; 1 with "json log FAILED: line N: why" when the form is wrong;
// 2 for bad arguments or a file that cannot be read.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

int Fail(std::size_t line, const std::string& why) {
    std::printf("json log FAILED: line %zu: %s\n", line, why.c_str());
    return 1;
}

}  // namespace

int Run(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: json_log_check FILE [--frames EVENT]... [--show EVENT]...\n");
        return 2;
    }
    std::vector<std::string> framesOf;
    std::vector<std::string> show;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--frames") {
            framesOf.emplace_back(argv[i + 1]);
        } else if (option == "--show") {
            show.emplace_back(argv[i + 1]);
        } else {
            std::fprintf(stderr, "json_log_check: unknown option %s\n", argv[i]);
            return 2;
        }
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "json_log_check: cannot read %s\n", argv[1]);
        return 2;
    }
    std::map<std::string, std::vector<std::uint64_t>> frames;
    std::vector<std::string> shown;
    std::string text;
    std::string last;
    std::size_t count = 0;
    std::uint64_t frame = 0;
    while (std::getline(in, text)) {
        ++count;
        const auto line = nlohmann::ordered_json::parse(text, nullptr, false);
        if (line.is_discarded() || !line.is_object()) {
            return Fail(count, "not a JSON object");
        }
        if (!line.contains("frame") || !line["frame"].is_number_unsigned()) {
            return Fail(count, "no unsigned \"frame\"");
        }
        if (!line.contains("event") || !line["event"].is_string() ||
            line["event"].get<std::string>().empty()) {
            return Fail(count, "no \"event\" name");
        }
        const auto at = line["frame"].get<std::uint64_t>();
        if (at < frame) {
            return Fail(count,
                        "frame " + std::to_string(at) + " after frame " + std::to_string(frame));
        }
        frame = at;
        last = line["event"].get<std::string>();
        frames[last].push_back(at);
        for (const std::string& name : show) {
            if (name == last) {
                shown.push_back(last + " @" + std::to_string(at) + " " + line.dump());
            }
        }
    }
    if (count == 0 || last != "run_end") {
        return Fail(count, "the log does not end with run_end");
    }
    std::printf("json log: %zu lines\n", count);
    for (const std::string& name : framesOf) {
        std::string list;
        for (const std::uint64_t at : frames[name]) {
            list += " " + std::to_string(at);
        }
        std::printf("%s frames:%s\n", name.c_str(), list.c_str());
    }
    for (const std::string& line : shown) {
        std::printf("%s\n", line.c_str());
    }
    return 0;
}

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "json_log_check: %s\n", e.what());
        return 2;
    }
}
