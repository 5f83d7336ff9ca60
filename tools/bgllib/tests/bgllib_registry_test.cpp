// `bgllib registry` on simulator folders written by the converter's own
// registry and class library code, whole and with one part out of step.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/folder_library_files.h"
#include "planewright/registry/converted_registry.h"
#include "planewright/registry/folder_registry_storage.h"

namespace aerolane::bgllib::testing {
namespace {

namespace fs = std::filesystem;
using planewright::ConverterString;

// The folders are written without any expected trouble, so a message from the library code fails
// the test.
class BgllibRegistryMessages final : public planewright::ConverterMessages {
public:
    void Show(ConverterString, ConverterString, const std::string&, const std::string*,
              int) override {
        ADD_FAILURE() << "message shown";
    }
    void ShowPlain(ConverterString, ConverterString) override { ADD_FAILURE() << "message shown"; }
};

// The result of one run of the tool; exitCode is -1 when the command did not exit normally.
struct BgllibRegistryRun {
    int exitCode;
    std::string out;
    std::string err;
};

// Binary mode keeps the bytes of a library unchanged. A file that cannot be opened reads as an
// empty string.
std::string ReadWhole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class BgllibRegistryTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("bgllib_registry_" + aerolane::testing::TestRunId());
        // Clears what an earlier run may have left under the same name, so that a test starts
        // without a registry or libraries.
        fs::remove_all(folder_);
        fs::create_directories(folder_ / "ORB" / "Aerlan" / "Scenery");
        fs::create_directories(folder_ / "ORB" / "Common");
    }
    void TearDown() override { fs::remove_all(folder_); }

    // Class 2: "Alpha" in slot 1 with area 513, "Bravo" in slot 2, as
    // Install and Done leave them.
    void Convert(const std::vector<std::string>& libraryTitles = {"Alpha", "Bravo"}) {
        // The libraries are written first and the registry second. Only the library titles vary
        // with the argument, which is how a case puts the two out of step.
        planewright::FolderLibraryFiles files(folder_);
        BgllibRegistryMessages messages;
        planewright::ClassLibraries libraries(files, messages);
        const std::vector<std::uint8_t> body(40, 0x22);
        for (std::size_t i = 0; i < libraryTitles.size(); ++i) {
            planewright::LibraryObject object;
            object.classNumber = 2;
            // Slots count from 1, so the title at index 0 goes to slot 1.
            object.slot = static_cast<int>(i + 1);
            object.title = libraryTitles[i];
            object.body = body;
            // A failing ASSERT_ returns from the function it stands in, which is why Convert has
            // to return void.
            ASSERT_TRUE(libraries.WriteObject(object, {}));
        }
        planewright::FolderRegistryStorage storage(folder_);
        planewright::ConvertedRegistry registry(storage);
        ASSERT_TRUE(registry.Open());
        ASSERT_TRUE(registry.LoadConvertedList());
        const AreaCode areas[] = {513, 0};
        // Fixed whatever the libraries hold: the registry always says "Alpha" in slot 1 and
        // "Bravo" in slot 2.
        const char* titles[] = {"Alpha", "Bravo"};
        // id serves as the slot and, less one, as the index into both arrays: id 2 takes "Bravo"
        // and area 0.
        for (int id = 1; id <= 2; ++id) {
            planewright::AircraftRecord aircraft;
            aircraft.title = titles[id - 1];
            registry.CountConversion(2, id);
            registry.Append() = planewright::MakeConvertedRecord(aircraft, 2, id, areas[id - 1]);
        }
        ASSERT_EQ(registry.SaveAll(), planewright::SaveStatus::kSaved);
    }

    BgllibRegistryRun Bgllib(const std::string& arguments) {
        // Both outputs are caught in files inside the test folder, so TearDown removes them too.
        const fs::path out = folder_ / "stdout";
        const fs::path err = folder_ / "stderr";
        // The time limit ends a hanging tool after 60 seconds; timeout then exits with 124, which
        // no test expects.
        const std::string command = "timeout 60 " + std::string(BGLLIB_PATH) + " " + arguments +
                                    " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        // system() has waited for the command, so both files are complete when they are read.
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadWhole(out), ReadWhole(err)};
    }

    fs::path folder_;
};

TEST_F(BgllibRegistryTest, ShowsAgreeingFilesAsJson) {
    Convert();
    const BgllibRegistryRun run = Bgllib("registry --json " + folder_.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_TRUE(json["agree"]);
    // Only class 2 has a file or records; the other classes are left out of the list.
    ASSERT_EQ(json["classLibraries"].size(), 1U);
    EXPECT_EQ(json["classLibraries"][0]["path"], "ORB\\Aerlan\\Scenery\\VEXOTr02.BGL");
    EXPECT_EQ(json["classLibraries"][0]["verdict"], "intact");
    EXPECT_EQ(json["classLibraries"][0]["slots"], nlohmann::json::array({1, 2}));
    EXPECT_EQ(json["classLibraries"][0]["titles"], nlohmann::json::array({"Alpha", "Bravo"}));
    EXPECT_EQ(json["stationFiles"].size(), 2U);
    EXPECT_TRUE(json["problems"].empty());
}

TEST_F(BgllibRegistryTest, ShowsAgreeingFilesAsText) {
    Convert();
    const BgllibRegistryRun run = Bgllib("registry " + folder_.string());
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    // Looks for fragments rather than the whole text, so spacing and other lines may change
    // without breaking the test.
    for (const char* said : {"Class libraries: 1", "VEXOTr02.BGL  intact, slots 1 2", "2 aircraft",
                             "Station files: 2", "Checks: the files agree"}) {
        EXPECT_NE(run.out.find(said), std::string::npos) << said << "\n" << run.out;
    }
}

TEST_F(BgllibRegistryTest, TellsWhereTheRegistryAndTheLibrariesDisagree) {
    struct Case {
        const char* what;
        std::function<void()> make;
        int exitCode;
        const char* problem;
    };
    // The folder changes with each case.
    const auto library = [this] { return folder_ / "ORB" / "Aerlan" / "Scenery" / "VEXOTr02.BGL"; };
    // Each row names a way to build the folder, the exit code and a piece of text that one of the
    // problems must contain.
    const Case cases[] = {
        {"no registry", [] {}, 2, "no registry file"},
        {"library gone",
         [&] {
             Convert();
             // Both records belong to class 2, so the message counts 2 aircraft.
             fs::remove(library());
         },
         1, "2 aircraft, but no class library"},
        {"other title",
         [&] {
             // Same slots but another title in slot 2, which only the title comparison can notice.
             Convert({"Alpha", "Charlie"});
         },
         1, "slot 2 holds \"Charlie\", the registry says \"Bravo\""},
        {"missing object", [&] { Convert({"Alpha"}); }, 1, "has no object of slot 2"},
        {"extra object",
         [&] {
             // The third object gets slot 3, which no record claims, so only the reverse check
             // finds it.
             Convert({"Alpha", "Bravo", "Charlie"});
         },
         1, "slot 3 (\"Charlie\") has no registry record"},
        {"damaged library",
         [&] {
             Convert();
             std::string bytes = ReadWhole(library());
             // Changes byte 148 and keeps the file's length; the test expects this to give the
             // verdict "damaged", not "not a library".
             bytes[128 + 20] = 0x01;
             // The temporary stream closes at the end of the statement, so the bytes are on file
             // before the tool runs.
             std::ofstream(library(), std::ios::binary) << bytes;
         },
         1, "VEXOTr02.BGL is damaged"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The fixture sets up only once per test, so each case empties and rebuilds the folder
        // itself; otherwise files of the case before would remain.
        TearDown();
        SetUp();
        c.make();
        const BgllibRegistryRun run = Bgllib("registry --json " + folder_.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err;
        // Standard output has to be valid JSON in every case, also without a registry.
        const auto json = nlohmann::json::parse(run.out);
        EXPECT_FALSE(json["agree"]);
        // One matching problem is enough, as a fault may cause further ones: a damaged library can
        // also differ in slots or titles.
        bool found = false;
        for (const auto& problem : json["problems"]) {
            found = found || problem.get<std::string>().find(c.problem) != std::string::npos;
        }
        EXPECT_TRUE(found) << json["problems"].dump();
    }
}

TEST_F(BgllibRegistryTest, RefusesAFolderThatIsNotThere) {
    const BgllibRegistryRun run = Bgllib("registry " + (folder_ / "none").string());
    // The folder is refused as a usage error, which is kExitFailure and not the 2 of a folder
    // without a registry.
    EXPECT_EQ(run.exitCode, 4);
}

}  // namespace
}  // namespace aerolane::bgllib::testing
