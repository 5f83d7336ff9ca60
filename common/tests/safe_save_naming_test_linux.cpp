// The save where the system makes unnamed files but refuses to name them
// (linkat without /proc needs a privilege: chroots, some containers). The
// naming step is replaced at link time (--wrap), the rest is the real system.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "common/disk_file.h"

namespace {

namespace fs = std::filesystem;

int namingCalls = 0;
fs::path watchedTarget;
std::vector<std::uint8_t> targetWhileNaming;

std::vector<std::uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

// NOLINTBEGIN(readability-identifier-naming): the linker's name for the wrap.
extern "C" bool
__wrap__ZN8aerolane4disk8GiveNameEP8_IO_FILERKNSt10filesystem7__cxx114pathERbRNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEEE(
    std::FILE* /*file*/, const fs::path& /*path*/, bool& exists, std::string& reason) {
    ++namingCalls;
    targetWhileNaming = Slurp(watchedTarget);
    exists = false;
    reason = std::strerror(EPERM);
    return false;
}
// NOLINTEND(readability-identifier-naming)

namespace aerolane {
namespace {

TEST(SafeSaveNamingRefused, SavesThroughANamedTemporaryAndKeepsTheOldFileUntilThen) {
    const fs::path folder =
        fs::temp_directory_path() / ("aerolane_naming_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
    watchedTarget = folder / "lipz.st";
    const std::vector<std::uint8_t> oldBytes = {'o', 'l', 'd'};
    {
        std::ofstream out(watchedTarget, std::ios::binary);
        out.write("old", 3);
    }
    int writes = 0;
    const SaveResult result = SafeSave(watchedTarget, [&](ByteSink& sink) {
        ++writes;
        EXPECT_EQ(Slurp(watchedTarget), oldBytes) << "write " << writes;
        const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
        return sink.Append(bytes);
    });
    EXPECT_TRUE(result.ok) << result.error;
    EXPECT_EQ(namingCalls, 1) << "a refusal other than a taken name is not retried";
    EXPECT_EQ(targetWhileNaming, oldBytes);
    EXPECT_EQ(writes, 2) << "written once unnamed, once through the named temporary";
    EXPECT_EQ(Slurp(watchedTarget), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1)
        << "no temporary is left";
    fs::remove_all(folder);
}

}  // namespace
}  // namespace aerolane
