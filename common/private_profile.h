// Reader for private-profile (INI) files that answers lookups exactly as
// Windows' GetPrivateProfileStringA and GetPrivateProfileIntA do, checked
// against the real functions in the Windows build. Parsing works on the file's
// bytes; reading the file goes through a replaceable function.
//
// The rules, as the real functions apply them:
// - Text is ANSI (Windows-1252). A file with a UTF-8 or UTF-16 byte order
//   mark is decoded and re-encoded first; characters Windows-1252 lacks
//   become '?'.
// - Lines end at CR or LF.
// - "[name]" opens a section: the name runs to the last ']' of the line and
//   is trimmed; text after it is ignored. A '[' line without ']' is ignored.
// - Other lines are "key=value" (split at the first '='), names and values
//   trimmed of space, tab, CR, LF, VT, FF and Ctrl-Z. A line without '=' is a
//   key without a value: it answers with the default. ';' starts no comment.
// - Keys before the first section belong to the section named "".
// - Sections and keys compare case-insensitively (ASCII letters only) after
//   trimming the names asked for. The first of duplicate sections and the
//   first of duplicate keys win; later duplicates are never seen.
// - A value (or default) enclosed in a matching pair of ' or " loses the
//   pair. Values are cut to the buffer (size - 1 characters and a NUL); with
//   a stripped pair the copy also loses its last character whenever the
//   buffer holds at least as many characters as the value after its opening
//   quote, which makes a buffer exactly one short of the quoted text drop one
//   more character than needed (the real function does the same).
// - The default loses trailing spaces (not below one character).
// - Strings are C strings: a NUL byte ends a name or value.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "common/profile_source.h"

namespace aerolane {

class PrivateProfile final : public ProfileSource {
public:
    // A profile with no sections: every lookup gives the default, as for a
    // missing file.
    PrivateProfile();

    static PrivateProfile Parse(std::string_view bytes);

    // GetPrivateProfileStringA for one section and key: fills `buffer` (when
    // size > 0) and returns the number of characters before its NUL.
    std::size_t GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, char* buffer, std::size_t size) const;

    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t bufferSize) const override;

    // GetInt (GetPrivateProfileIntA) comes from ProfileSource.

private:
    struct Key {
        std::string name;
        std::optional<std::string> value;  // none for a line without '='
    };
    struct Section {
        std::string name;
        std::vector<Key> keys;
        std::unordered_map<std::string, std::size_t> firstKey;  // folded name
    };

    const Key* Find(std::string_view section, std::string_view key) const;

    std::vector<Section> sections_;
    std::unordered_map<std::string, std::size_t> firstSection_;  // folded name
};

// Returns a file's bytes, or nothing when it cannot be read.
using ReadFileFunction = std::function<std::optional<std::string>(const std::string& path)>;

std::optional<std::string> ReadFileFromDisk(const std::string& path);

// Parses the file at `path`; a file that cannot be read gives an empty
// profile, as Windows answers with defaults for a missing file.
PrivateProfile LoadPrivateProfile(const std::string& path,
                                  const ReadFileFunction& read = ReadFileFromDisk);

}  // namespace aerolane
