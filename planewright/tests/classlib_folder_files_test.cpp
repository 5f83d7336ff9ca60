// Write and Remove through files below a folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/conversion/folder_library_files.h"
#include "planewright/tests/classlib_fakes.h"

namespace aerolane::planewright::testing {
namespace {

namespace fs = std::filesystem;

Bytes ReadFile(const fs::path& path) {
    // Binary mode keeps line-end translation from changing the bytes or their count.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ClasslibFolderFilesTest, WritesRemovesAndDeletesBelowTheFolder) {
    const fs::path root =
        fs::temp_directory_path() / ("classlib-folder-" + aerolane::testing::TestRunId());
    // Clears what an earlier run with the same ID may have left, so the sizes below start from no
    // library.
    fs::remove_all(root);
    const fs::path scenery = root / "ORB" / "Aerlan" / "Scenery";
    fs::create_directories(scenery);
    // The library paths are resolved below this root, so the current directory is left alone.
    FolderLibraryFiles files(root);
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
    const fs::path library = scenery / "VEXOTr06.BGL";
    const Bytes written = ReadFile(library);
    // 5248 bytes of header and index, then 45 + 4 + 56 + 1000 = 1105 for each object: 8563 for
    // three.
    EXPECT_EQ(written.size(), 5248U + 3 * (45 + 4 + 56 + 1000));
    EXPECT_EQ(CheckClassLibrary(written).verdict, LibraryVerdict::kIntact);
    EXPECT_FALSE(fs::exists(scenery / "Temp.MCv"));

    // A library that cannot be replaced is kept and the temporary file goes.
    fs::create_directory(scenery / "VEXOTr07.BGL");
    // A folder now stands where the class 7 library would go, so the write has to fail. Title and
    // body keep their defaults, as only the failure matters.
    LibraryObject blocked;
    blocked.classNumber = 7;
    blocked.slot = 1;
    EXPECT_FALSE(libraries.WriteObject(blocked, aircraft));
    EXPECT_TRUE(fs::is_directory(scenery / "VEXOTr07.BGL"));
    EXPECT_FALSE(fs::exists(scenery / "Temp.MCv"));

    ASSERT_TRUE(libraries.RemoveObject(6, 2));
    // One object of 1105 bytes fewer: 7458.
    EXPECT_EQ(ReadFile(library).size(), 5248U + 2 * (45 + 4 + 56 + 1000));
    EXPECT_FALSE(fs::exists(scenery / "Temp.MCv"));
    // The folder has to go first, since DeleteAll covers class 7 too and is expected to report
    // success.
    fs::remove(scenery / "VEXOTr07.BGL");
    EXPECT_TRUE(libraries.DeleteAll());
    EXPECT_FALSE(fs::exists(library));
    fs::remove_all(root);
}

}  // namespace
}  // namespace aerolane::planewright::testing
