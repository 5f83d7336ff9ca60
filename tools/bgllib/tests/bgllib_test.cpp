// bgllib on libraries written by the converter's own Write object, damaged
// copies of them and files that are no library.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/folder_library_files.h"

namespace aerolane::bgllib::testing {
namespace {

namespace fs = std::filesystem;
using planewright::ConverterString;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Reads in binary so that sizes and offsets match the file byte for byte. A file that cannot be
// opened gives an empty string, not an error.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fails the test on any message, so a write that runs into trouble shows up even where its result
// looks good.
class BgllibMessages final : public planewright::ConverterMessages {
public:
    void Show(ConverterString, ConverterString, const std::string&, const std::string*,
              int) override {
        ADD_FAILURE() << "message shown";
    }
    void ShowPlain(ConverterString, ConverterString) override { ADD_FAILURE() << "message shown"; }
};

class BgllibTest : public ::testing::Test {
protected:
    // Clears what an earlier run may have left, then makes the folder tree that Library's file
    // lands in.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("bgllib_" + aerolane::testing::TestRunId());
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "ORB" / "Aerlan" / "Scenery");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Class 2 with slots 1 to 3 (the last written as slot 1); titles T1, T2,
    // T3 and "Déjà".
    fs::path Library() {
        planewright::FolderLibraryFiles files(folder_);
        BgllibMessages messages;
        planewright::ClassLibraries libraries(files, messages);
        const std::vector<std::uint8_t> body(50, 0x22);
        // The last title is single-byte text, with 0xE9 and 0xE0 for its accented letters; the
        // JSON test expects it back as UTF-8.
        const std::string titles[] = {"T1", "T2", "T3", "D\xE9j\xE0"};
        const int slots[] = {1, 2, 3, 1};
        for (int i = 0; i < 4; ++i) {
            planewright::LibraryObject object;
            object.classNumber = 2;
            object.slot = slots[i];
            object.title = titles[i];
            object.airA = 7;
            object.body = body;
            // EXPECT and not ASSERT, because gtest's fatal macros return without a value and do
            // not compile in a function that returns one.
            EXPECT_TRUE(libraries.WriteObject(object, {}));
        }
        return folder_ / "ORB" / "Aerlan" / "Scenery" / "VEXOTr02.BGL";
    }

    // The temporary stream closes at the end of its statement, so the file is complete before a
    // tool run opens it.
    fs::path Put(const std::string& name, const std::string& bytes) {
        fs::path path = folder_ / name;
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    // Keeps the two outputs apart so that JSON on stdout can be parsed by itself. A tool that
    // hangs is ended by timeout, whose own code 124 matches no expected one; -1 means the shell
    // did not exit normally. Each run overwrites the files of the one before, hence the copies in
    // ToolRun.
    ToolRun Bgllib(const std::string& arguments) {
        const fs::path out = folder_ / "stdout";
        const fs::path err = folder_ / "stderr";
        const std::string command = "timeout 60 " + std::string(BGLLIB_PATH) + " " + arguments +
                                    " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }

    fs::path folder_;
};

TEST_F(BgllibTest, ListsAnIntactLibraryAsJson) {
    const fs::path library = Library();
    const ToolRun run = Bgllib("list --json " + library.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["verdict"], "intact");
    EXPECT_EQ(json["class"], 2);
    EXPECT_EQ(json["size"], fs::file_size(library));
    ASSERT_EQ(json["objects"].size(), 4U);
    std::vector<int> slots;
    for (const auto& object : json["objects"]) {
        slots.push_back(object["slot"]);
    }
    // Objects come in the order of writing. The fourth write, to slot 1 again, has moved the
    // earlier ones from 1, 2, 3 to 2, 3, 4.
    EXPECT_EQ(slots, (std::vector<int>{2, 3, 4, 1}));
    const auto& last = json["objects"][3];
    EXPECT_EQ(last["title"], "D\xC3\xA9j\xC3\xA0");
    EXPECT_EQ(last["class"], 2);
    EXPECT_EQ(last["id"], "5645584f547202000000000001000000");
    EXPECT_EQ(last["air_a"], 7);
    // 45 bytes and the title's 4 single-byte letters; for T1 it would be 47.
    EXPECT_EQ(last["code_offset"], 49);
    EXPECT_EQ(last["code_size"], 106);
    EXPECT_EQ(json["objects"][0]["offset"], 5120);
    // The place in the file is the offset plus 128.
    EXPECT_EQ(json["objects"][0]["file_offset"], 5248);
    EXPECT_EQ(json["objects"][0]["size"], 45 + 2 + 56 + 50);
}

TEST_F(BgllibTest, ExitCodesTellIntactDamagedAndNoLibrary) {
    const fs::path library = Library();
    std::string damaged = Slurp(library);
    // Objects of 153 bytes start at 5120, so the second one's offset is 5273 (0x1499). With 0x01
    // as its low byte it becomes 0x1401, or 5121, inside the first object. Entries count from 0,
    // hence "entry 1" below.
    damaged[128 + 20] = 0x01;  // the second entry's offset, now before the first object's end
    // 5000 bytes end before the first object's place at 5248. The 6000 bytes of 'x' below go past
    // it, so something other than the length has to give them away.
    std::string shortLibrary = Slurp(library).substr(0, 5000);
    struct Case {
        const char* what;
        fs::path file;
        int exitCode;
        const char* said;  // in stdout when intact, else in stderr
    };
    const Case cases[] = {
        {"intact", library, 0, "4 objects, intact"},
        {"damaged", Put("damaged.BGL", damaged), 1, "damaged: entry 1"},
        {"too short", Put("short.BGL", shortLibrary), 2, "not a class library: shorter"},
        {"other bytes", Put("text.BGL", std::string(6000, 'x')), 2, "not a class library"},
        {"missing", folder_ / "missing.BGL", 2, "missing.BGL"},
        {"a folder", folder_ / "ORB", 2, "ORB"},
    };
    for (const Case& c : cases) {
        for (const char* command : {"check", "list", "list --json"}) {
            const ToolRun run = Bgllib(std::string(command) + " " + c.file.string());
            EXPECT_EQ(run.exitCode, c.exitCode) << c.what << ", " << command;
            const std::string& said =
                c.exitCode == 0 && std::string(command) == "check" ? run.out : run.err;
            // An intact list is judged by its exit code alone.
            if (c.exitCode != 0 || std::string(command) == "check") {
                EXPECT_NE(said.find(c.said), std::string::npos)
                    << c.what << ", " << command << ": " << said;
            }
        }
    }
    // A damaged library is still listed, with what is wrong.
    const ToolRun listed = Bgllib("list --json " + (folder_ / "damaged.BGL").string());
    const auto json = nlohmann::json::parse(listed.out);
    EXPECT_EQ(json["verdict"], "damaged");
    EXPECT_EQ(json["objects"].size(), 4U);
    EXPECT_FALSE(json["problems"].empty());
}

TEST_F(BgllibTest, ListsAsText) {
    const ToolRun run = Bgllib("list " + Library().string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("class 2, 4 objects"), std::string::npos) << run.out;
    // T1 went into slot 1 and shows slot 2 after the later insert; its code starts at 45 + 2 = 47.
    // The column spacing is part of what is expected.
    EXPECT_NE(run.out.find("    0    2     2     5120        5248      153          47       "
                           "106 T1"),
              std::string::npos)
        << run.out;
}

}  // namespace
}  // namespace aerolane::bgllib::testing
