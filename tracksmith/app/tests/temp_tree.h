// A temporary folder tree for tests, removed with the fixture.
#pragma once

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace aerolane::tracksmith::testing {

// The constructor makes the folder and the destructor deletes it with its contents, so paths from
// Dir() and File() hold only while the object lives.
class TempTree {
public:
    TempTree() {
        std::random_device rd;
        // Two random numbers in the name keep test processes that run side by side out of each
        // other's folder.
        root_ = std::filesystem::temp_directory_path() /
                ("tracksmith-app-" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(root_);
    }
    ~TempTree() {
        std::error_code ec;
        // The error_code overload reports failure without throwing, as a destructor must.
        std::filesystem::remove_all(root_, ec);
    }
    TempTree(const TempTree&) = delete;
    TempTree& operator=(const TempTree&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    std::filesystem::path Dir(std::string_view relative) const {
        auto path = root_ / relative;
        std::filesystem::create_directories(path);
        return path;
    }

    std::filesystem::path File(std::string_view relative, std::string_view content) const {
        // An absolute path on the right would replace root_, so relative must not start with a
        // slash.
        auto path = root_ / relative;
        std::filesystem::create_directories(path.parent_path());
        // The unnamed stream closes at the end of this statement, so the content is written before
        // the path is returned.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    // A dosdevices link, as Wine makes them: relative for drive_c.
    void Drive(char letter, const std::filesystem::path& target) const {
        const auto devices = Dir("prefix/dosdevices");
        // The target is stored as given: "../drive_c" for 'c' makes the link c:, read from
        // dosdevices, so it leads to prefix/drive_c.
        std::filesystem::create_directory_symlink(target, devices / std::string{letter, ':'});
    }

private:
    std::filesystem::path root_;
};

// Restores the current directory when a test changes it.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirectoryGuard() {
        std::error_code ec;
        std::filesystem::current_path(saved_, ec);
    }
    CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
    CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

private:
    std::filesystem::path saved_;
};

}  // namespace aerolane::tracksmith::testing
