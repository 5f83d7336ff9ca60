/*
 * Checks which shared textures and log sections disappear when one aircraft's textures, or all of
 * them, are deleted. Each test fills the fixture's folder and, where needed, the fake log, runs
 * one deletion, and compares what is left, so files that must survive matter as much as those that
 * must go.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "planewright/conversion/texture_removal.h"
#include "planewright/tests/textures_fixture.h"

namespace aerolane::planewright::textures_test {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kShared = "ORB\\Aerlan\\Texture\\";

class TextureRemoval : public TexturesFolder {
protected:
    // Each file holds its own name as content.
    void WriteShared(const Names& names) {
        for (const std::string& name : names) {
            WriteFile(kShared + name, name);
        }
    }
    void MakeReadOnly(const std::string& name) {
        std::filesystem::permissions(files_.Resolve(kShared + name),
                                     std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::remove);
    }
    TexturesFakeLog log_;
};

// Class 3 and serial 5 give the prefix 030005. The lower-case .lgo file matches too, while the
// .BMP with that prefix, serial 6 and class 13 stay. older.LGO goes only because the log names it;
// panel.bmp, listed after the missing BMP2, stays.
TEST_F(TextureRemoval, DeletesTheAircraftsFilesAndThoseItsLogNames) {
    WriteShared({"03000500.LGO", "03000501_SP.lgo", "03000500.BMP", "03000600.LGO", "13000500.LGO",
                 "older.LGO", "panel.bmp"});
    MakeReadOnly("03000500.LGO");
    log_.sections["DC-9_(old)__v2_"] = {
        {"BMP0", "03000500.LGO"}, {"BMP1", "older.LGO"}, {"BMP3", "panel.bmp"}};
    log_.sections["Other"] = {{"BMP0", "03000600.LGO"}};

    DeleteAircraftTextures(files_, log_, 3, 5, "DC-9 (old) [v2]");

    EXPECT_EQ(SharedTextures(),
              (Names{"03000500.BMP", "03000600.LGO", "13000500.LGO", "panel.bmp"}));
    EXPECT_EQ(log_.sections.count("DC-9_(old)__v2_"), 0U);
    EXPECT_EQ(log_.sections.count("Other"), 1U);
}

// 03000500.LGO has to exist, because without a renamed file the log section is left alone. Even
// "..\Texture\kept.LGO", which leads back into the folder, is not followed, nor is the
// drive-relative "C:kept.LGO". The section itself is still deleted.
TEST_F(TextureRemoval, LogValuesThatLeaveTheFolderAreNotFollowed) {
    WriteShared({"03000500.LGO", "kept.LGO"});
    WriteFile("ORB\\Aerlan\\Outside.BGL", "outside");
    log_.sections["Liner"] = {{"BMP0", "..\\Outside.BGL"},
                              {"BMP1", "..\\Texture\\kept.LGO"},
                              {"BMP2", "C:kept.LGO"},
                              {"BMP3", ".."}};

    DeleteAircraftTextures(files_, log_, 3, 5, "Liner");

    EXPECT_EQ(SharedTextures(), Names{"kept.LGO"});
    EXPECT_EQ(ReadFile("ORB\\Aerlan\\Outside.BGL"), "outside");
    EXPECT_EQ(log_.sections.count("Liner"), 0U);
}

// No file starts with 030005, so neither the logged older.LGO nor the section is touched.
TEST_F(TextureRemoval, AircraftWithoutRenamedFilesKeepsItsLogSection) {
    WriteShared({"03000600.LGO", "older.LGO"});
    log_.sections["Liner"] = {{"BMP0", "older.LGO"}};

    DeleteAircraftTextures(files_, log_, 3, 5, "Liner");

    EXPECT_EQ(SharedTextures(), (Names{"03000600.LGO", "older.LGO"}));
    EXPECT_EQ(log_.sections.count("Liner"), 1U);
}

// Here neither prefix nor extension matters: every file directly in the folder goes, read-only or
// not. The subfolder stays, and in ORB\Common only the log is deleted.
TEST_F(TextureRemoval, DeleteAllEmptiesTheFolderAndDeletesTheLog) {
    WriteShared({"03000500.LGO", "panel.bmp", "noextension"});
    MakeReadOnly("panel.bmp");
    std::filesystem::create_directories(files_.Resolve(std::string(kShared) + "Sub"));
    WriteFile("ORB\\Common\\AddBMP.LOG", "[Liner]\nBMP0=03000500.LGO\n");
    WriteFile("ORB\\Common\\Areas.CFG", "kept");

    DeleteAllTextures(files_);

    EXPECT_TRUE(SharedTextures().empty());
    EXPECT_TRUE(std::filesystem::is_directory(files_.Resolve(std::string(kShared) + "Sub")));
    EXPECT_FALSE(files_.Exists("ORB\\Common\\AddBMP.LOG"));
    EXPECT_TRUE(files_.Exists("ORB\\Common\\Areas.CFG"));
}

}  // namespace
}  // namespace aerolane::planewright::textures_test
