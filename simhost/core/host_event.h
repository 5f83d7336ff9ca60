// One thing the stand-in host saw, as the log keeps it: the frame, a name for
// machines, a line for people and the values behind both. Every recorded
// event is built once, where it happens; the text log and the JSON log are
// two ways of writing the same entry (log_sinks.h).
#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace aerolane::simhost {

// A field's value. Addresses are kept as hex text ("0x0040A000"): they are
// for matching one event with another, not for arithmetic.
using LogValue =
    std::variant<bool, std::int64_t, std::uint64_t, double, std::string, std::vector<std::string>>;

struct LogField {
    std::string name;
    LogValue value;
};

struct LogEntry {
    std::uint64_t frame = 0;
    std::string text;   // the text log's line, after "[frame] "
    std::string event;  // the JSON log's "event"
    std::vector<LogField> fields;

    // The field of that name, or nullptr.
    const LogValue* Field(const std::string& name) const;
};

// Builds an entry where it happens: Event("module_init", "module X: init")
// .Set("module", path). The frame is stamped when the host records it.
class Event {
public:
    Event(std::string event, std::string text) {
        entry_.event = std::move(event);
        entry_.text = std::move(text);
    }

    Event& Text(std::string text) {
        entry_.text = std::move(text);
        return *this;
    }
    Event& Set(std::string name, std::string value) {
        return Put(std::move(name), LogValue(std::move(value)));
    }
    Event& Set(std::string name, const char* value) {
        return Set(std::move(name), std::string(value));
    }
    Event& Set(std::string name, std::vector<std::string> value) {
        return Put(std::move(name), LogValue(std::move(value)));
    }
    Event& Set(std::string name, bool value) { return Put(std::move(name), LogValue(value)); }
    Event& Set(std::string name, double value) { return Put(std::move(name), LogValue(value)); }
    template <std::signed_integral T>
    Event& Set(std::string name, T value) {
        return Put(std::move(name), LogValue(static_cast<std::int64_t>(value)));
    }
    template <std::unsigned_integral T>
    requires(!std::same_as<T, bool>) Event& Set(std::string name, T value) {
        return Put(std::move(name), LogValue(static_cast<std::uint64_t>(value)));
    }
    // An address or a handle, as "0x" and eight hex digits (sixteen when it
    // does not fit in 32 bits).
    Event& SetAddress(std::string name, std::uint64_t value);
    Event& SetAddress(std::string name, const void* value);

    LogEntry Take() && { return std::move(entry_); }

private:
    Event& Put(std::string name, LogValue value) {
        entry_.fields.push_back({std::move(name), std::move(value)});
        return *this;
    }
    LogEntry entry_;
};

// "0x" and eight upper-case hex digits (sixteen above 32 bits).
std::string HexAddress(std::uint64_t value);

}  // namespace aerolane::simhost
