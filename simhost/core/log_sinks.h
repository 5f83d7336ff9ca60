// Where the host's log goes: the text log people read ("[frame] text") and
// the JSON log programs read (one object per line). Both take the same
// entries, so the two logs can never tell different stories.
#pragma once

#include <cstdio>
#include <string>

#include "simhost/core/host_event.h"

namespace aerolane::simhost {

// The summary that closes a run; the text log prints it without a frame.
inline constexpr const char* kRunEndEvent = "run_end";

class LogSink {
public:
    virtual ~LogSink() = default;
    virtual void Write(const LogEntry& entry) = 0;
    virtual void Flush() = 0;
};

class TextLogSink final : public LogSink {
public:
    explicit TextLogSink(std::FILE* out) : out_(out) {}
    void Write(const LogEntry& entry) override;
    void Flush() override { std::fflush(out_); }

private:
    std::FILE* out_;
};

class JsonLogSink final : public LogSink {
public:
    explicit JsonLogSink(std::FILE* out) : out_(out) {}
    void Write(const LogEntry& entry) override;
    void Flush() override { std::fflush(out_); }

private:
    std::FILE* out_;
};

// One JSON object, no newline: "frame", "event", then the fields in the
// order they were set. Texts come from modules in their code page; bytes
// that are not UTF-8 become U+FFFD rather than breaking the line.
std::string JsonLogLine(const LogEntry& entry);

}  // namespace aerolane::simhost
