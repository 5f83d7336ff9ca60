// Client descriptors found and loaded through the system's directory search,
// files and global memory blocks, on a folder of descriptors written here.
#include <windows.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"
#include "nexus/core/client_descriptors.h"
#include "nexus/core/descriptor_files_win32.h"
#include "nexus/core/memory_blocks_win32.h"
#include "nexus/tests/client_fakes.h"

namespace aerolane::nexus {
namespace {

namespace fs = std::filesystem;
namespace flags = descriptor_flags;

// Runs ClientDescriptors against a real temporary folder, with the system's file search and memory
// blocks; just the data block and the scripts are fakes. clients_ is declared last because it is
// built from the four members above it, and so it is also destroyed before them.
class DescriptorFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("nexus-clients-" + aerolane::testing::TestRunId());
        fs::create_directories(root_ / "More");
        fs::create_directories(root_ / "Folder.ORB");  // a directory is no descriptor
    }
    void TearDown() override {
        // Clients are unloaded while their files and the fixture's members still exist.
        clients_.UnloadAllClients();
        std::error_code ignored;
        // The error_code overload reports a failed removal instead of throwing, so leftovers do
        // not fail the test.
        fs::remove_all(root_, ignored);
    }
    // Binary mode matters: in text mode Windows would write each 0x0A byte as two bytes and shift
    // everything behind it. The stream closes on return, so a later scan sees the whole file.
    void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
                  static_cast<std::streamsize>(bytes.size()));
    }
    // The scan takes its folder with the trailing backslash, and the expected paths are this
    // prefix plus the file name.
    std::string Folder(const fs::path& folder) { return folder.string() + "\\"; }

    fs::path root_;
    Win32DescriptorFiles files_;
    Win32MemoryBlocks blocks_;
    testing::FakeDataBlock host_;
    testing::FakeScripts scripts_;
    ClientDescriptors clients_{ClientParts{files_, blocks_, host_, scripts_}};
};

// Two of the files in the first folder count: Active.ORB and Plain.orb, whose extension is in
// lower case. The 17-byte file, the .txt with valid contents and the directory are passed over,
// and Later.ORB stays unseen until its own folder is scanned.
TEST_F(DescriptorFolder, ScansLoadsAndQueriesRealFiles) {
    DescriptorHeader active = testing::OpenHeader();
    active.conditions.descriptorFlags = flags::kActivateAtDiscovery | flags::kActivateScript;
    active.conditions.bodyOffset = 80;
    active.conditions.activateScript = 2;
    Write(root_ / "Active.ORB", testing::DescriptorBytes(active, {'b', 'o', 'd', 'y', '!'}));
    Write(root_ / "Plain.orb", testing::DescriptorBytes(testing::OpenHeader()));
    Write(root_ / "Short.ORB", std::vector<std::uint8_t>(17, 0));
    Write(root_ / "Notes.txt", testing::DescriptorBytes(testing::OpenHeader()));
    Write(root_ / "More" / "Later.ORB", testing::DescriptorBytes(active, {'2', 'n', 'd'}));

    EXPECT_EQ(clients_.ScanDescriptors(Folder(root_).c_str()), -1);
    ASSERT_EQ(clients_.Count(), 2U);
    // The system's order of the first folder; paths must survive the
    // second scan, which grows the blocks and may move them.
    const std::vector<std::string> first = {std::string(clients_.Path(0)),
                                            std::string(clients_.Path(1))};
    std::vector<std::string> sorted = first;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{Folder(root_) + "Active.ORB",
                                                Folder(root_) + "Plain.orb"}));

    EXPECT_NE(clients_.ScanDescriptors(Folder(root_ / "More").c_str()), 0);
    ASSERT_EQ(clients_.Count(), 3U);
    EXPECT_EQ(clients_.Path(0), first[0]);
    EXPECT_EQ(clients_.Path(1), first[1]);
    EXPECT_EQ(clients_.Path(2), Folder(root_ / "More") + "Later.ORB");

    // One run each for Active.ORB and Later.ORB, both starting 2 bytes into the body, as
    // activateScript asks.
    ASSERT_EQ(scripts_.runs.size(), 2U);
    for (const testing::ScriptRun& run : scripts_.runs) {
        EXPECT_EQ(run.script, run.bounds.begin + 2);
    }
    Address body = 0;
    // Spelled in lower case on purpose: the query has to find Active.ORB regardless of case.
    const std::string activePath = Folder(root_) + "active.orb";
    ASSERT_EQ(clients_.QueryClientDescriptor(activePath.c_str(), 1, body), 1);
    ASSERT_NE(body, 0U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks_.Bytes(body, 5)), 5),  // NOLINT
              "body!");
    // The first run belongs to Active.ORB from the first scan, and its bounds span the 5 bytes of
    // "body!".
    EXPECT_EQ(scripts_.runs[0].bounds.end - scripts_.runs[0].bounds.begin + 0U, 5U);
}

}  // namespace
}  // namespace aerolane::nexus
