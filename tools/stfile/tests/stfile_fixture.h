// The fixture of the stfile tests: a fresh folder per test and a runner of
// the stfile program that gives its exit code, output and errors.
#pragma once

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"

namespace aerolane::stfile::testing {

namespace fs = std::filesystem;

struct ToolRun {
    int exitCode;
    std::string out;
    std::string err;
};

inline std::string Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class StfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("stfile_" + aerolane::testing::TestRunId() + "_" +
                   std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path Put(const std::string& name, const std::vector<std::uint8_t>& bytes) {
        fs::path path = folder_ / name;
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
                  static_cast<std::streamsize>(bytes.size()));
        return path;
    }

    fs::path Fifo(const std::string& name) {
        fs::path path = folder_ / name;
        EXPECT_EQ(::mkfifo(path.c_str(), 0600), 0);
        return path;
    }

    // `prefix` goes before the program (a resource limit, say). A run that
    // hangs (a pipe opened for reading) fails instead.
    ToolRun Stfile(const std::string& arguments, const std::string& prefix = {}) {
        const fs::path out = folder_ / "stdout";
        const fs::path err = folder_ / "stderr";
        const std::string command = "timeout 60 " + prefix + std::string(STFILE_PATH) + " " +
                                    arguments + " >" + out.string() + " 2>" + err.string();
        const int status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, Slurp(out), Slurp(err)};
    }

    fs::path folder_;
};

}  // namespace aerolane::stfile::testing
