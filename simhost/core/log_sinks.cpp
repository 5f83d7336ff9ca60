/*
 * Formats one entry as a text line or a JSON object and writes it to a FILE that the sinks flush
 * on request but do not close.
 */
#include "simhost/core/log_sinks.h"

#include <nlohmann/json.hpp>

#include <variant>

namespace aerolane::simhost {

void TextLogSink::Write(const LogEntry& entry) {
    if (entry.event == kRunEndEvent) {
        std::fprintf(out_, "%s\n", entry.text.c_str());
        return;
    }
    std::fprintf(out_, "[%6llu] %s\n", static_cast<unsigned long long>(entry.frame),
                 entry.text.c_str());
}

void JsonLogSink::Write(const LogEntry& entry) {
    const std::string line = JsonLogLine(entry);
    std::fwrite(line.data(), 1, line.size(), out_);
    std::fputc('\n', out_);
}

std::string JsonLogLine(const LogEntry& entry) {
    nlohmann::ordered_json line;
    line["frame"] = entry.frame;
    line["event"] = entry.event;
    for (const LogField& field : entry.fields) {
        // Assignment by key: a repeated field name keeps its first position but takes the last
        // value.
        std::visit([&](const auto& value) { line[field.name] = value; }, field.value);
    }
    // Indent -1 keeps the object on one line.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace aerolane::simhost
