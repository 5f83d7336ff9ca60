// The clean-up's decisions against fakes of its seams. The fake search
// returns every entry of the folder, as a loose directory search (8.3
// aliases) might, so the clean-up's own name filtering is what counts.
#include "tidyup/core/cleanup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "common/airport_header.h"

namespace {

using aerolane::tidyup::DirectoryEntry;

// A scripted key. The announced size and the stored bytes are set apart from each other, so a case
// can claim a size that the value does not have.
class FakeKey : public aerolane::tidyup::SimulatorKey {
public:
    bool openOk = true;
    std::optional<std::uint32_t> size;
    std::optional<std::string> value;  // bytes stored, terminator included if wanted
    bool isOpen = false;
    int reads = 0;

    // A refused open leaves isOpen false, so the later check that the key ended closed has weight
    // only in the cases where Open succeeds.
    bool Open() override { return isOpen = openOk; }
    std::optional<std::uint32_t> PathSize() override { return size; }
    std::optional<std::uint32_t> ReadPath(char* buffer, std::uint32_t capacity) override {
        ++reads;
        // A value that does not fit is refused, not cut short, so a caller that offers too little
        // room sees a failed read instead of a shortened folder.
        if (!value || value->size() > capacity) {
            return std::nullopt;
        }
        std::copy(value->begin(), value->end(), buffer);
        return static_cast<std::uint32_t>(value->size());
    }
    void Close() override { isOpen = false; }
};

struct FakeFile {
    std::string bytes;
    bool isDirectory = false;
    bool openable = true;
};

class FakeFiles : public aerolane::tidyup::FileSystem {
public:
    std::map<std::string, FakeFile> files;  // full path -> file
    std::vector<std::string> log;           // operations in call order

    std::vector<DirectoryEntry> Find(const std::string& pattern) override {
        log.push_back("find " + pattern);
        const std::string folder = pattern.substr(0, pattern.rfind('\\') + 1);
        std::vector<DirectoryEntry> entries;
        for (const auto& [path, file] : files) {
            // The second test looks for a further backslash after the folder, so a file in a
            // subfolder is not listed as an entry of its parent.
            if (path.starts_with(folder) && path.find('\\', folder.size()) == std::string::npos) {
                entries.push_back({path.substr(folder.size()), file.isDirectory});
            }
        }
        return entries;
    }
    std::optional<std::size_t> ReadFirstBytes(const std::string& path,
                                              std::span<unsigned char> buffer) override {
        // Logged before the lookup, so an attempt on a file that cannot be opened still counts as
        // a read.
        log.push_back("read " + path + " " + std::to_string(buffer.size()));
        const auto it = files.find(path);
        if (it == files.end() || !it->second.openable) {
            return std::nullopt;
        }
        // A file shorter than the buffer yields its own length, which is how a caller can tell a
        // truncated header from a whole one.
        const std::size_t n = std::min(buffer.size(), it->second.bytes.size());
        std::memcpy(buffer.data(), it->second.bytes.data(), n);
        return n;
    }
    void ClearReadOnly(const std::string& path) override { log.push_back("clear " + path); }
    void Delete(const std::string& path) override {
        log.push_back("delete " + path);
        // A deleted file disappears from later searches as well, as it would on disk. Find has
        // already handed out copies, so erasing here does not disturb a caller walking its
        // entries.
        files.erase(path);
    }

    // Arguments of the logged calls with this verb, in call order. For reads the buffer size stays
    // attached after the path.
    std::vector<std::string> Ops(const std::string& verb) const {
        std::vector<std::string> out;
        for (const std::string& entry : log) {
            if (entry.starts_with(verb + " ")) {
                out.push_back(entry.substr(verb.size() + 1));
            }
        }
        return out;
    }
};

class FakeErrors : public aerolane::tidyup::ErrorReporter {
public:
    std::vector<std::string> shown;
    void ShowError(const char* text) override { shown.emplace_back(text); }
};

// Builds a zero-filled airport file with the flags stored low byte first: 0x0102 becomes the bytes
// 02 01 00 00. The size check drops flag bytes that would lie past the end of a deliberately short
// file.
std::string Airport(std::uint32_t flags, std::size_t size = aerolane::kAirportHeaderSize) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < 4 && aerolane::kFlagsOffset + i < size; ++i) {
        bytes[aerolane::kFlagsOffset + i] = static_cast<char>((flags >> (8 * i)) & 0xFF);
    }
    return bytes;
}

struct KeyCase {
    const char* label;
    bool openOk;
    std::optional<std::uint32_t> size;
    std::optional<std::string> value;
    const char* message;
    // Only a 32-bit process is sure to be refused a buffer this large.
    bool needs32Bit;
};

TEST(CleanupKey, FailuresShowOneMessageTouchNoFileAndCloseTheKey) {
    using namespace std::string_literals;
    // The two memory cases announce sizes far beyond the six bytes stored. Adding 16 to 0xFFFFFFF0
    // gives 0 in 32 bits, so a size computed without an overflow check could turn into a tiny
    // buffer. 0x90000000 does not wrap that way but is more than 2 GiB.
    const KeyCase cases[] = {
        {"key missing", false, 8, "C:\\FS\0"s, aerolane::tidyup::kRegistryErrorText, false},
        {"value missing", true, std::nullopt, std::nullopt, aerolane::tidyup::kRegistryErrorText,
         false},
        {"read fails", true, 8, std::nullopt, aerolane::tidyup::kRegistryErrorText, false},
        {"empty value", true, 1, "\0"s, aerolane::tidyup::kRegistryErrorText, false},
        {"size wraps", true, 0xFFFFFFF0u, "C:\\FS\0"s, aerolane::tidyup::kOutOfMemoryText, false},
        {"size too big", true, 0x90000000u, "C:\\FS\0"s, aerolane::tidyup::kOutOfMemoryText, true},
    };
    for (const KeyCase& c : cases) {
        // A 64-bit process might get the large buffer, and then the read would succeed and no
        // message would appear.
        if (c.needs32Bit && sizeof(void*) > 4) {
            continue;
        }
        SCOPED_TRACE(c.label);
        FakeKey key;
        key.openOk = c.openOk;
        key.size = c.size;
        key.value = c.value;
        FakeFiles files;
        FakeErrors errors;
        aerolane::tidyup::RunCleanup(key, files, errors);
        EXPECT_EQ(errors.shown, std::vector<std::string>{c.message});
        EXPECT_TRUE(files.log.empty());
        EXPECT_FALSE(key.isOpen);
        // Running out of memory has to be noticed before the read, since there is no buffer to
        // read into.
        if (std::string(c.message) == aerolane::tidyup::kOutOfMemoryText) {
            EXPECT_EQ(key.reads, 0);
        }
    }
}

// The 22 searches in their required order: one for scenery, sixteen for textures, four in
// ORB\Common and one in ORB\Aerlan. The root must already end in a backslash.
std::vector<std::string> ExpectedSearches(const std::string& root) {
    std::vector<std::string> searches = {root + "Scenery\\VEXOTr??.BGL"};
    const char* classes[] = {"00", "01", "02", "03", "04", "05", "06", "07",
                             "08", "09", "10", "11", "12", "13", "14", "15"};
    for (const char* cls : classes) {
        searches.push_back(root + "Texture\\" + cls + "0?????.LGO");
    }
    for (const char* tail : {"*.ST", "_TEMP.ST", "*.REG", "*.STA"}) {
        searches.push_back(root + "ORB\\Common\\" + tail);
    }
    searches.push_back(root + "ORB\\Aerlan\\Aerlan.*");
    return searches;
}

class CleanupFolder : public testing::TestWithParam<const char*> {};

TEST_P(CleanupFolder, SearchesEachPatternOnceInOrder) {
    using namespace std::string_literals;
    FakeKey key;
    const std::string stored = GetParam();
    // The s suffix matters: it makes a one-character string holding the terminator, while a plain
    // "\0" would append nothing.
    key.value = stored + "\0"s;
    key.size = static_cast<std::uint32_t>(key.value->size());
    FakeFiles files;
    FakeErrors errors;
    aerolane::tidyup::RunCleanup(key, files, errors);
    EXPECT_TRUE(errors.shown.empty());
    EXPECT_EQ(files.Ops("find"), ExpectedSearches("D:\\Sim\\"));
    EXPECT_FALSE(key.isOpen);
}

// Both spellings must lead to the same searches, so a backslash is added only when the stored
// folder lacks one.
INSTANTIATE_TEST_SUITE_P(TrailingBackslash, CleanupFolder, testing::Values("D:\\Sim", "D:\\Sim\\"));

TEST(CleanupFiles, DeletesOnlyWhatTheRulesNameAndClearsReadOnlyFirst) {
    using namespace std::string_literals;
    struct FileCase {
        const char* path;  // below the simulator folder
        FakeFile file;
        bool deleted;
    };
    const std::string gen = Airport(0);
    // Rows come in near pairs. VEXOTr3.BGL fails because the second '?' takes the dot and the
    // pattern's own dot then meets B. Aerlan without a dot fails Aerlan.* because the name ends
    // first. Of the .STA rows, those deleted have 0 as their third character: AB0 goes, AB1234
    // stays. _TEMP.ST goes despite its manual flag, while _SAMPLE.ST stays despite a header that
    // condemns GEN.ST.
    const FileCase cases[] = {
        {"Scenery\\VEXOTr03.BGL", {}, true},
        {"Scenery\\VEXOTr3.BGL", {}, false},
        {"Scenery\\VEXOTr03.BGL.bak", {}, false},
        {"Scenery\\VEXOTr04.BGL", {"", true}, false},
        {"Texture\\15012345.LGO", {}, true},
        {"Texture\\16012345.LGO", {}, false},
        {"Texture\\03100000.LGO", {}, false},
        {"Texture\\03000000_SP.LGO", {}, false},
        {"ORB\\Common\\GEN.ST", {gen}, true},
        {"ORB\\Common\\EXTRA.ST", {Airport(aerolane::AF_GENERATED_OBJECTS, 4000)}, true},
        {"ORB\\Common\\MANUAL.ST", {Airport(aerolane::AF_MANUAL_OBJECTS)}, false},
        {"ORB\\Common\\SHORT.ST", {Airport(0, aerolane::kAirportHeaderSize - 1)}, false},
        {"ORB\\Common\\LOCKED.ST", {gen, false, false}, false},
        {"ORB\\Common\\_SAMPLE.ST", {gen}, false},
        {"ORB\\Common\\_TEMP.ST", {Airport(aerolane::AF_MANUAL_OBJECTS)}, true},
        {"ORB\\Common\\GEN.STA", {gen}, false},
        {"ORB\\Common\\Aircraft.REG", {}, true},
        {"ORB\\Common\\Areas.CFG", {}, false},
        {"ORB\\Common\\030002.STA", {}, true},
        {"ORB\\Common\\AB1234.STA", {}, false},
        {"ORB\\Common\\AB0.STA", {}, true},
        {"ORB\\Common\\A0.STA", {}, false},
        {"ORB\\Aerlan\\Aerlan.hlp", {}, true},
        {"ORB\\Aerlan\\Aerlan", {}, false},
        {"ORB\\Aerlan\\Aerlan.dir", {"", true}, false},
    };
    FakeKey key;
    key.value = "D:\\Sim\0"s;
    key.size = static_cast<std::uint32_t>(key.value->size());
    FakeFiles files;
    for (const FileCase& c : cases) {
        files.files["D:\\Sim\\"s + c.path] = c.file;
    }
    FakeErrors errors;
    aerolane::tidyup::RunCleanup(key, files, errors);

    std::set<std::string> deleted;
    for (std::size_t i = 0; i < files.log.size(); ++i) {
        if (files.log[i].starts_with("delete ")) {
            const std::string path = files.log[i].substr(7);
            deleted.insert(path);
            ASSERT_GT(i, 0U);
            // The clear must come directly before the delete of the same path, because Windows
            // refuses to delete a read-only file.
            EXPECT_EQ(files.log[i - 1], "clear " + path);
        }
    }
    for (const FileCase& c : cases) {
        EXPECT_EQ(deleted.count("D:\\Sim\\"s + c.path), c.deleted ? 1U : 0U) << c.path;
    }
    // Only the five candidate airport files are opened, each for its header.
    const std::vector<std::string> reads = files.Ops("read");
    // These are GEN, EXTRA, MANUAL, SHORT and LOCKED. The two names with a leading underscore are
    // decided without opening them.
    EXPECT_EQ(reads.size(), 5U);
    for (const std::string& read : reads) {
        EXPECT_TRUE(read.ends_with(".ST 280")) << read;
    }
}

}  // namespace
