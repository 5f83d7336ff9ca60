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

class DescriptorFolder : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("nexus-clients-" + aerolane::testing::TestRunId());
        fs::create_directories(root / "More");
        fs::create_directories(root / "Folder.ORB");  // a directory is no descriptor
    }
    void TearDown() override {
        clients.UnloadAllClients();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    void Write(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
                  static_cast<std::streamsize>(bytes.size()));
    }
    std::string Folder(const fs::path& folder) { return folder.string() + "\\"; }

    fs::path root;
    Win32DescriptorFiles files;
    Win32MemoryBlocks blocks;
    testing::FakeDataBlock host;
    testing::FakeScripts scripts;
    ClientDescriptors clients{ClientParts{files, blocks, host, scripts}};
};

TEST_F(DescriptorFolder, ScansLoadsAndQueriesRealFiles) {
    DescriptorHeader active = testing::OpenHeader();
    active.conditions.descriptorFlags = flags::kActivateAtDiscovery | flags::kActivateScript;
    active.conditions.bodyOffset = 80;
    active.conditions.activateScript = 2;
    Write(root / "Active.ORB", testing::DescriptorBytes(active, {'b', 'o', 'd', 'y', '!'}));
    Write(root / "Plain.orb", testing::DescriptorBytes(testing::OpenHeader()));
    Write(root / "Short.ORB", std::vector<std::uint8_t>(17, 0));
    Write(root / "Notes.txt", testing::DescriptorBytes(testing::OpenHeader()));
    Write(root / "More" / "Later.ORB", testing::DescriptorBytes(active, {'2', 'n', 'd'}));

    EXPECT_EQ(clients.ScanDescriptors(Folder(root).c_str()), -1);
    ASSERT_EQ(clients.Count(), 2U);
    std::vector<std::string> names;
    for (std::size_t i = 0; i < clients.Count(); ++i) {
        names.push_back(fs::path(std::string(clients.Path(i))).filename().string());
    }
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Active.ORB", "Plain.orb"}));

    EXPECT_NE(clients.ScanDescriptors(Folder(root / "More").c_str()), 0);
    ASSERT_EQ(clients.Count(), 3U);
    EXPECT_EQ(clients.Path(2), Folder(root / "More") + "Later.ORB");

    ASSERT_EQ(scripts.runs.size(), 2U);
    for (const testing::ScriptRun& run : scripts.runs) {
        EXPECT_EQ(run.script, run.bounds.begin + 2);
    }
    Address body = 0;
    const std::string activePath = Folder(root) + "active.orb";
    ASSERT_EQ(clients.QueryClientDescriptor(activePath.c_str(), 1, body), 1);
    ASSERT_NE(body, 0U);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(blocks.Bytes(body, 5)), 5),  // NOLINT
              "body!");
    EXPECT_EQ(scripts.runs[0].bounds.end - scripts.runs[0].bounds.begin + 0U, 5U);
}

}  // namespace
}  // namespace aerolane::nexus
