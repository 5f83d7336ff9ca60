/*
 * Answers queries on INI files in the manner of the Windows profile functions. Parse turns the
 * bytes into ANSI text and splits it once into sections and keys, with maps from folded names to
 * positions. The maps keep the first position of a name, so the first of several equal sections or
 * keys wins. Both GetString forms look up through Find and leave truncation and quotes to
 * CopyEntry. A file that cannot be read gives an empty profile, whose queries all answer with the
 * default.
 */
#include "common/private_profile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <utility>

#include "common/ascii_case.h"
#include "common/src/profile_encoding.h"

namespace aerolane {
namespace {

bool IsProfileSpace(char c) {
    // 0x1A is Ctrl+Z, the old end mark of text files; as a space it does not turn into a key on
    // the last line.
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == '\x1a';
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && IsProfileSpace(s.front())) {
        s.remove_prefix(1);
    }
    while (!s.empty() && IsProfileSpace(s.back())) {
        s.remove_suffix(1);
    }
    return s;
}

std::string_view CutAtNul(std::string_view s) {
    const std::size_t nul = s.find('\0');
    return nul == std::string_view::npos ? s : s.substr(0, nul);
}

// Names as the real function keeps and compares them.
std::string_view CleanName(std::string_view s) {
    // Trimming comes first, so blanks just before a NUL stay in the name.
    return CutAtNul(Trim(s));
}

// Copies a value into the caller's buffer the way the real function does,
// including its handling of a stripped quote pair near the buffer's end.
std::size_t CopyEntry(std::string_view value, char* buffer, std::size_t size) {
    bool quoted = false;
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        quoted = true;
        value.remove_prefix(1);
    }
    // Callers rule out size 0, for which size - 1 would wrap.
    std::size_t n = std::min(value.size(), size - 1);
    // Only the opening quote is gone so far; one character less drops the closing one. For "abc"
    // in quotes 4 characters remain: size 5 copies 4 - 1 and gives abc, size 4 copies 3 - 1 and
    // gives ab, size 3 skips this step and also gives ab. The test of n keeps size 1 from
    // wrapping.
    if (quoted && size >= value.size() && n > 0) {
        --n;
    }
    value.copy(buffer, n);
    buffer[n] = '\0';
    return n;
}

}  // namespace

PrivateProfile::PrivateProfile() {
    // Keys before any section header live in an unnamed section that always
    // comes first, so a later "[]" can never be found.
    sections_.push_back(Section{});
    firstSection_.emplace(std::string(), 0);
}

PrivateProfile PrivateProfile::Parse(std::string_view fileBytes) {
    PrivateProfile profile;
    const std::string text = profile_detail::ProfileBytesToAnsi(fileBytes);
    std::string_view bytes = text;
    Section* current = &profile.sections_.front();
    while (!bytes.empty()) {
        // Either character ends a line, so "\r\n" yields an extra empty line, which is skipped
        // below.
        const std::size_t end = bytes.find_first_of("\r\n");
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);

        line = Trim(line);
        if (line.empty()) {
            continue;
        }
        if (line.front() == '[') {
            // The last bracket counts: "[a]b]" names the section a]b, and text after it is
            // ignored. A header without one is dropped, and the keys that follow go to the section
            // before.
            const std::size_t close = line.rfind(']');
            if (close == std::string_view::npos) {
                continue;
            }
            const std::string_view name = CleanName(line.substr(1, close - 1));
            profile.sections_.push_back(Section{std::string(name), {}, {}});
            profile.firstSection_.emplace(FoldAscii(name), profile.sections_.size() - 1);
            // push_back may have moved the sections, so the old pointer must not be used again.
            current = &profile.sections_.back();
            continue;
        }
        Key key;
        const std::size_t eq = line.find('=');
        key.name = std::string(CleanName(line.substr(0, eq)));
        // "k=" stores an empty value, while a bare "k" stores none; GetString tells the two apart.
        if (eq != std::string_view::npos) {
            key.value = std::string(CleanName(line.substr(eq + 1)));
        }
        // Entered before push_back, while keys.size() is still the new key's index and its name
        // has not been moved away.
        current->firstKey.emplace(FoldAscii(key.name), current->keys.size());
        current->keys.push_back(std::move(key));
    }
    return profile;
}

const PrivateProfile::Key* PrivateProfile::Find(std::string_view section,
                                                std::string_view key) const {
    const auto s = firstSection_.find(FoldAscii(CleanName(section)));
    if (s == firstSection_.end()) {
        return nullptr;
    }
    // Only the first section of this name is searched; a key that stands only in a later one is
    // not found.
    const Section& found = sections_[s->second];
    const auto k = found.firstKey.find(FoldAscii(CleanName(key)));
    return k == found.firstKey.end() ? nullptr : &found.keys[k->second];
}

std::size_t PrivateProfile::GetString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, char* buffer,
                                      std::size_t size) const {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    const Key* found = Find(section, key);
    // A key without "=" gets the default, and it still hides a later key of the same name.
    if (found != nullptr && found->value) {
        return CopyEntry(*found->value, buffer, size);
    }
    std::string_view def = CutAtNul(defaultValue);
    // A default made only of spaces keeps one of them.
    while (def.size() > 1 && def.back() == ' ') {
        def.remove_suffix(1);
    }
    return CopyEntry(def, buffer, size);
}

std::string PrivateProfile::GetString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue, std::size_t bufferSize) const {
    if (bufferSize == 0) {
        return {};
    }
    // The size includes the terminating NUL, so a bufferSize of 4 returns at most 3 characters.
    std::string buffer(bufferSize, '\0');
    buffer.resize(GetString(section, key, defaultValue, buffer.data(), bufferSize));
    return buffer;
}

std::optional<std::string> ReadFileFromDisk(const std::string& path) {
    // A folder opens as a stream on some systems and then fails (or throws)
    // on the first read; Windows answers a folder's profile with defaults.
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        return std::nullopt;
    }
    return bytes;
}

PrivateProfile LoadPrivateProfile(const std::string& path, const ReadFileFunction& read) {
    // An unset read function counts as an unreadable file.
    std::optional<std::string> bytes = read ? read(path) : std::nullopt;
    return bytes ? PrivateProfile::Parse(*bytes) : PrivateProfile();
}

}  // namespace aerolane
