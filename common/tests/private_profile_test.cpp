/*
 * Runs PrivateProfile against the shared corpus and then checks what the corpus does not: writes
 * beyond the buffer, loading through a replaceable file reader, and a path that names a folder.
 * Each corpus file becomes one test instance, which parses the bytes once and makes all its string
 * and integer lookups on that profile.
 */
#include "common/private_profile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "common/tempo_settings.h"
#include "common/tests/profile_corpus.h"
#include "common/tests/test_run_id.h"

namespace aerolane {
namespace {

using testing::ProfileCorpus;
using testing::ProfileCorpusFile;

class ProfileCorpusTest : public ::testing::TestWithParam<ProfileCorpusFile> {};

TEST_P(ProfileCorpusTest, AnswersAsWindows) {
    const ProfileCorpusFile& file = GetParam();
    const PrivateProfile profile = PrivateProfile::Parse(file.bytes);
    for (const auto& c : file.strings) {
        SCOPED_TRACE(::testing::Message()
                     << "[" << c.section << "] " << c.key << " size " << c.size);
        // The four extra bytes keep buffer[0] readable when the size is 0, so the untouched fill
        // can be checked.
        std::vector<char> buffer(c.size + 4, 'Z');
        const std::size_t ret =
            profile.GetString(c.section, c.key, c.defaultValue, buffer.data(), c.size);
        // The return value counts the characters stored, without the closing NUL.
        EXPECT_EQ(ret, c.expected.size());
        if (c.size == 0) {
            EXPECT_EQ(buffer[0], 'Z');  // nothing written
            continue;
        }
        EXPECT_EQ(std::string(buffer.data()), c.expected);
        // The overload that returns a string must cut and unquote just as the buffer one does.
        EXPECT_EQ(profile.GetString(c.section, c.key, c.defaultValue, c.size), c.expected);
    }
    for (const auto& c : file.ints) {
        EXPECT_EQ(profile.GetInt(c.section, c.key, c.defaultValue), c.expected)
            << "[" << c.section << "] " << c.key;
    }
}

// GoogleTest rejects test names with characters such as dots, so "quotes.ini" becomes
// "quotes_ini".
std::string CorpusTestName(const ::testing::TestParamInfo<ProfileCorpusFile>& param) {
    std::string name(param.param.name);
    for (char& ch : name) {
        // Without the cast a negative char would be undefined behaviour in isalnum.
        if (!std::isalnum(static_cast<unsigned char>(ch))) {
            ch = '_';
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Corpus, ProfileCorpusTest, ::testing::ValuesIn(ProfileCorpus()),
                         CorpusTestName);

TEST(PrivateProfile, NeverWritesPastTheBuffer) {
    const PrivateProfile profile = PrivateProfile::Parse("[S]\nq=\"quoted\"\nv=value\n");
    // The three keys cover a quoted value, a plain value and a quoted default.
    for (const char* key : {"q", "v", "missing"}) {
        for (std::size_t size = 0; size < 10; ++size) {
            std::vector<char> buffer(size + 8, 'Z');
            const std::size_t ret = profile.GetString("S", key, "\"dflt\"", buffer.data(), size);
            // The result is at most size - 1, leaving room for the NUL; the maximum makes size 0
            // demand a result of 0.
            EXPECT_LT(ret, std::max<std::size_t>(size, 1)) << key << " " << size;
            for (std::size_t i = size; i < buffer.size(); ++i) {
                ASSERT_EQ(buffer[i], 'Z') << key << " size " << size << " byte " << i;
            }
        }
    }
}

TEST(PrivateProfile, LoadsThroughTheFileSeam) {
    std::vector<std::string> asked;
    // Stands in for the disk and records each path asked for.
    const ReadFileFunction read = [&](const std::string& path) -> std::optional<std::string> {
        asked.push_back(path);
        if (path == ".\\Tempo.INI") {
            return std::string("[Defaults]\nInternal=1\n");
        }
        return std::nullopt;
    };
    EXPECT_EQ(ReadInternalMode(LoadPrivateProfile(kTempoIniPath, read)), 1U);
    // A file that cannot be read answers every lookup with the default.
    const PrivateProfile missing = LoadPrivateProfile(".\\Missing.INI", read);
    EXPECT_EQ(ReadInternalMode(missing), 0U);
    EXPECT_EQ(missing.GetString("Defaults", "Internal", "dflt", 64), "dflt");
    // Each load reads once, in order, with the path passed on unchanged.
    EXPECT_EQ(asked, (std::vector<std::string>{".\\Tempo.INI", ".\\Missing.INI"}));
}

TEST(PrivateProfile, AFolderReadsAsNoFile) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("aerolane_profile_" + testing::TestRunId());
    // Creates a folder where the file would be, so the path exists but has no contents to read.
    std::filesystem::create_directories(folder / "Tempo.INI");
    EXPECT_EQ(ReadFileFromDisk((folder / "Tempo.INI").string()), std::nullopt);
    EXPECT_EQ(ReadInternalMode(LoadPrivateProfile((folder / "Tempo.INI").string())), 0U);
    // Reached even if a check above fails, since EXPECT does not leave the test.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace aerolane
