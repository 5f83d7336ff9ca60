// Holds the profile corpus and our reader to the real GetPrivateProfileStringA
// and GetPrivateProfileIntA on the same files, for every buffer size.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "common/areas_config.h"
#include "common/private_profile.h"
#include "common/tests/profile_corpus.h"

namespace aerolane {
namespace {

using testing::ProfileCorpus;

// Goes past the corpus's longest value, about 70 digits, so the sweep meets each value both cut
// and whole.
constexpr std::size_t kMaxSweepSize = 80;
// Bytes behind the stated size that neither reader may touch.
constexpr std::size_t kGuard = 8;

// A fresh folder under the temp directory, removed with its files.
class TempFolder {
public:
    // The process id and tick count keep runs apart. GetTempPathA ends its result with a
    // backslash, so the name is appended directly.
    TempFolder() {
        char base[MAX_PATH] = {};
        GetTempPathA(MAX_PATH, base);
        path_ = std::string(base) + "aerolane_profile_" + std::to_string(GetCurrentProcessId()) +
                "_" + std::to_string(GetTickCount());
        CreateDirectoryA(path_.c_str(), nullptr);
    }
    // The files go first, because RemoveDirectoryA removes only an empty folder.
    ~TempFolder() {
        for (const std::string& file : files_) {
            DeleteFileA(file.c_str());
        }
        RemoveDirectoryA(path_.c_str());
    }
    // A copy would delete the same folder a second time.
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    // Returns the full path, which the profile functions need: they look for a bare file name in
    // the Windows directory.
    std::string Write(std::string_view name, std::string_view bytes) {
        const std::string file = path_ + "\\" + std::string(name);
        // Binary mode, since text mode would write each "\n" as "\r\n" and spoil the line-end
        // cases.
        std::FILE* f = std::fopen(file.c_str(), "wb");
        EXPECT_NE(f, nullptr) << file;
        if (f != nullptr) {
            EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
            std::fclose(f);
        }
        files_.push_back(file);
        return file;
    }

private:
    std::string path_;
    std::vector<std::string> files_;
};

struct Answer {
    std::size_t ret = 0;
    std::string buffer;  // the whole buffer and a guard behind it

    friend bool operator==(const Answer&, const Answer&) = default;
};

// Copies each view into a string because the API wants NUL-terminated text; the temporaries live
// until the call ends. A default with a NUL inside, such as "a\0b", reaches Windows as "a".
Answer RealString(const std::string& file, std::string_view section, std::string_view key,
                  std::string_view def, std::size_t size) {
    Answer a;
    a.buffer.assign(size + kGuard, 'Z');
    a.ret = GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                     std::string(def).c_str(), a.buffer.data(),
                                     static_cast<DWORD>(size), file.c_str());
    return a;
}

// Prepares the buffer exactly as RealString does, so the two results can be compared byte for
// byte.
Answer OurString(const PrivateProfile& profile, std::string_view section, std::string_view key,
                 std::string_view def, std::size_t size) {
    Answer a;
    a.buffer.assign(size + kGuard, 'Z');
    a.ret = profile.GetString(section, key, def, a.buffer.data(), size);
    return a;
}

// Makes failure output readable and exact: bytes outside 0x20 to 0x7E become hex, so a NUL shows
// as \x00 and the end of the text can be told from the fill.
std::string Printable(const std::string& s) {
    std::string out;
    for (const char c : s) {
        // Without the cast a high byte could be negative and print with extra hex digits.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "\\x%02x", u);
            out += hex;
        } else {
            out += c;
        }
    }
    return out;
}

// Works in two steps for each file: first Windows is held to the expected answers, which proves
// the corpus itself, then our reader is held to Windows over the whole range of sizes.
TEST(ProfileAgainstWindows, CorpusMatchesTheRealFunctions) {
    TempFolder folder;
    for (const auto& file : ProfileCorpus()) {
        SCOPED_TRACE(std::string(file.name));
        const std::string path = folder.Write(file.name, file.bytes);
        const PrivateProfile ours = PrivateProfile::Parse(file.bytes);

        for (const auto& c : file.strings) {
            const Answer real = RealString(path, c.section, c.key, c.defaultValue, c.size);
            EXPECT_EQ(real.ret, c.expected.size())
                << "[" << c.section << "] " << c.key << " size " << c.size;
            // At size 0 nothing is written, not even a NUL, so there is no text to compare.
            if (c.size > 0) {
                // Going through c_str() ends the text at the first NUL and leaves out the fill
                // behind it.
                EXPECT_EQ(Printable(real.buffer.c_str()), Printable(std::string(c.expected)))
                    << "[" << c.section << "] " << c.key << " size " << c.size;
            }
        }
        for (const auto& c : file.ints) {
            const UINT real =
                GetPrivateProfileIntA(std::string(c.section).c_str(), std::string(c.key).c_str(),
                                      c.defaultValue, path.c_str());
            EXPECT_EQ(real, c.expected) << "[" << c.section << "] " << c.key;
            EXPECT_EQ(ours.GetInt(c.section, c.key, c.defaultValue), real)
                << "[" << c.section << "] " << c.key;
        }

        // A set, so that cases differing only in size, like the several for "double", are swept
        // once.
        std::set<std::tuple<std::string_view, std::string_view, std::string_view>> lookups;
        for (const auto& c : file.strings) {
            lookups.emplace(c.section, c.key, c.defaultValue);
        }
        for (const auto& [section, key, def] : lookups) {
            for (std::size_t size = 0; size <= kMaxSweepSize; ++size) {
                const Answer real = RealString(path, section, key, def, size);
                const Answer mine = OurString(ours, section, key, def, size);
                EXPECT_EQ(mine.ret, real.ret) << "[" << section << "] " << key << " size " << size;
                // Compares the whole buffers, so bytes left behind the NUL and the guard must
                // agree too.
                EXPECT_EQ(Printable(mine.buffer), Printable(real.buffer))
                    << "[" << section << "] " << key << " size " << size;
            }
        }
    }
}

// Asks Windows itself, as the converter's host does.
class WindowsProfileSource final : public ProfileSource {
public:
    explicit WindowsProfileSource(std::string path) : path_(std::move(path)) {}
    std::string GetString(std::string_view section, std::string_view key,
                          std::string_view defaultValue, std::size_t size) const override {
        std::string buffer(size + 1, '\0');
        const DWORD n =
            GetPrivateProfileStringA(std::string(section).c_str(), std::string(key).c_str(),
                                     std::string(defaultValue).c_str(), buffer.data(),
                                     static_cast<DWORD>(size), path_.c_str());
        // Windows returns the length without the NUL, so this drops the terminator and the unused
        // rest.
        buffer.resize(n);
        return buffer;
    }

private:
    std::string path_;
};

// One file gathers the awkward cases: a byte order mark, mixed case, quotes, an overlong value, a
// duplicate key and a duplicate section. Region3 has a Name line without '=', which counts as no
// name, so reading stops there and Region4 is not reached.
TEST(ProfileAgainstWindows, AreasReadTheSameThroughEitherReader) {
    const std::string areas =
        "\xef\xbb\xbf; airline areas\r\n"
        "[region1]\r\n"
        "NAME = Europe \r\n"
        "Area1=\"  Quoted  \"\r\n"
        "area2=" +
        std::string(70, 'x') +
        "\r\n"
        "Area2=shadowed\r\n"
        "Area4=after a gap\r\n"
        "[Region2]\r\n"
        "Name='America'\r\n"
        "Area1=Delta\r\n"
        "[Region1]\r\n"
        "Area3=in a duplicate section\r\n"
        "[Region3]\r\n"
        "Name\r\n"
        "Area1=no name\r\n"
        "[Region4]\r\n"
        "Name=unreachable";
    TempFolder folder;
    const std::string path = folder.Write("Areas.CFG", areas);
    const auto real = ReadAreasConfig(WindowsProfileSource(path));
    const auto ours = ReadAreasConfig(PrivateProfile::Parse(areas));
    EXPECT_EQ(ours, real);
    // Equal results could both be empty, so the counts are pinned as well: Region1 and Region2
    // remain.
    ASSERT_EQ(ours.size(), 2U);
    // Area1 and the first area2 count. Area3 stands only in the repeated section, which is not
    // read, so the list ends before Area4.
    EXPECT_EQ(ours[0].areas.size(), 2U);
}

}  // namespace
}  // namespace aerolane
