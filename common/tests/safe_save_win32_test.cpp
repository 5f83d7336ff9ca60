// The safe save against what only Windows does: a file another program holds
// open cannot be replaced.
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "common/disk_file.h"

namespace aerolane {
namespace {

namespace fs = std::filesystem;

TEST(SafeSaveWin32Test, AFileHeldOpenElsewhereKeepsItsContent) {
    const fs::path folder =
        fs::temp_directory_path() / ("aerolane_save_held_" + std::to_string(GetCurrentProcessId()) +
                                     "_" + std::to_string(std::random_device{}()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    const fs::path path = folder / "Aerlan.reg";
    {
        std::ofstream out(path, std::ios::binary);
        out << "old";
    }
    // As the simulator's traffic player holds a registry it reads: no
    // sharing for delete, so no rename over it.
    HANDLE held = CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);

    const SaveResult result = SafeSave(path, [](ByteSink& sink) {
        const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
        return sink.Append(bytes);
    });
    CloseHandle(held);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("cannot replace"), std::string::npos) << result.error;
    std::ifstream in(path, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "old");
    in.close();
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary file left behind";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace aerolane
