// Settings in memory, with a record of what was written.
#pragma once

#include <map>
#include <string>
#include <utility>

#include "tracksmith/app/core/settings_store.h"

namespace aerolane::tracksmith::testing {

// Holds integer and string settings in two public maps keyed by section and entry, so a test can
// seed values directly and inspect them later. Lookups use find, so a miss returns the caller's
// default without adding an entry.
class FakeSettings final : public SettingsStore {
public:
    using Key = std::pair<std::string, std::string>;

    int GetInt(std::string_view section, std::string_view entry, int defaultValue) override {
        const auto it = ints.find(Key(section, entry));
        return it == ints.end() ? defaultValue : it->second;
    }
    void WriteInt(std::string_view section, std::string_view entry, int value) override {
        ints[Key(section, entry)] = value;
        ++writes;
    }
    std::string GetString(std::string_view section, std::string_view entry,
                          std::string_view defaultValue) override {
        const auto it = strings.find(Key(section, entry));
        return it == strings.end() ? std::string(defaultValue) : it->second;
    }
    void WriteString(std::string_view section, std::string_view entry,
                     std::string_view value) override {
        strings[Key(section, entry)] = std::string(value);
        ++writes;
    }

    std::map<Key, int> ints;
    std::map<Key, std::string> strings;
    // Counts write calls, not changes: writing an equal value again still adds one, while entries
    // put straight into the maps add nothing.
    int writes = 0;
};

}  // namespace aerolane::tracksmith::testing
