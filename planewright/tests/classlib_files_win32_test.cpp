// Write and Remove through the module's Win32 files, paths relative to the
// current directory as inside the simulator.
#include <windows.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/tests/classlib_fakes.h"
#include "planewright/win32/library_files_win32.h"

namespace aerolane::planewright::testing {
namespace {

// A file that cannot be opened gives empty bytes, because the iterators over a failed stream are
// equal from the start; the size checks catch that.
Bytes ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class ClasslibWin32FilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH] = {};
        ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0U);
        // GetTempPathA ends its path with a backslash, so the name can follow directly. The
        // process ID keeps test processes running at the same time out of each other's folder.
        root_ = std::string(temp) + "classlib-win32-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryA(root_.c_str(), nullptr);
        // Taken before the switch below, so that TearDown can go back to it.
        GetCurrentDirectoryA(MAX_PATH, previous_);
        ASSERT_TRUE(SetCurrentDirectoryA(root_.c_str()));
        for (const char* folder : {"ORB", "ORB\\Aerlan", "ORB\\Aerlan\\Scenery"}) {
            CreateDirectoryA(folder, nullptr);
        }
    }
    void TearDown() override {
        for (const char* file :
             {"ORB\\Aerlan\\Scenery\\VEXOTr06.BGL", "ORB\\Aerlan\\Scenery\\Temp.MCv"}) {
            // DeleteFileA refuses a read-only file, and a test that stops early can leave the
            // library marked so.
            SetFileAttributesA(file, FILE_ATTRIBUTE_NORMAL);
            DeleteFileA(file);
        }
        // Innermost first, since RemoveDirectoryA takes only an empty folder.
        for (const char* folder : {"ORB\\Aerlan\\Scenery", "ORB\\Aerlan", "ORB"}) {
            RemoveDirectoryA(folder);
        }
        // Windows does not remove a folder that is a process's current directory, so this comes
        // before the root is removed.
        SetCurrentDirectoryA(previous_);
        RemoveDirectoryA(root_.c_str());
    }

    std::string root_;
    char previous_[MAX_PATH] = {};
};

TEST_F(ClasslibWin32FilesTest, WritesRemovesAndKeepsAReadOnlyLibrary) {
    Win32LibraryFiles files;
    ClasslibMessages messages;
    ClassLibraries libraries(files, messages);
    AircraftRecord aircraft;
    const Bytes body(1000, 0x22);
    for (int slot = 1; slot <= 3; ++slot) {
        LibraryObject object;
        object.classNumber = 6;
        object.slot = slot;
        object.title = "Heli";
        object.body = body;
        ASSERT_TRUE(libraries.WriteObject(object, aircraft));
    }
    const std::string library = "ORB\\Aerlan\\Scenery\\VEXOTr06.BGL";
    const Bytes written = ReadFile(library);
    // Header and index take 5248 bytes. Each object adds 45 bytes of fields, the 4 letters of
    // "Heli", a 56-byte prologue and the body, 1105 in all, so three make 8563.
    EXPECT_EQ(written.size(), 5248U + 3 * (45 + 4 + 56 + 1000));
    EXPECT_EQ(CheckClassLibrary(written).verdict, LibraryVerdict::kIntact);
    EXPECT_FALSE(Exists("ORB\\Aerlan\\Scenery\\Temp.MCv"));

    ASSERT_TRUE(SetFileAttributesA(library.c_str(), FILE_ATTRIBUTE_READONLY));
    // The read-only attribute makes the removal fail; the old bytes must stay and the temporary
    // file must be gone.
    EXPECT_FALSE(libraries.RemoveObject(6, 2));
    EXPECT_EQ(ReadFile(library), written);
    EXPECT_FALSE(Exists("ORB\\Aerlan\\Scenery\\Temp.MCv"));
    ASSERT_TRUE(SetFileAttributesA(library.c_str(), FILE_ATTRIBUTE_NORMAL));

    ASSERT_TRUE(libraries.RemoveObject(6, 2));
    EXPECT_EQ(ReadFile(library).size(), 5248U + 2 * (45 + 4 + 56 + 1000));
    EXPECT_FALSE(Exists("ORB\\Aerlan\\Scenery\\Temp.MCv"));

    // DeleteAll is expected to succeed on a read-only library, where RemoveObject gave up.
    ASSERT_TRUE(SetFileAttributesA(library.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(libraries.DeleteAll());
    EXPECT_FALSE(Exists(library));
}

}  // namespace
}  // namespace aerolane::planewright::testing
