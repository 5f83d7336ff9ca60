// The airline regions come from the Areas.CFG of whatever directory is current
// at the time of the call, whatever the case of its name.
#include "tracksmith/app/core/current_areas.h"

#include <gtest/gtest.h>

#include "tracksmith/app/tests/temp_tree.h"

namespace aerolane::tracksmith {
namespace {

TEST(CurrentAreas, ReadsTheFileOfTheCurrentDirectoryEachTime) {
    testing::TempTree tree;
    testing::CurrentDirectoryGuard guard;
    tree.File("fs98/areas.cfg", "[Region1]\nName=Europe\nArea1=Alpha\nArea2=Bravo\n");
    tree.File("fs2000/AREAS.CFG", "[region1]\nname=Asia\narea1=Charlie\n");
    tree.Dir("none");

    std::filesystem::current_path(tree.Root() / "fs98");
    const std::vector<AreaRegion> europe{
        {1, "Europe", {{"Alpha", 257}, {"Bravo", 258}}},
    };
    EXPECT_EQ(ReadCurrentAreas(), europe);

    std::filesystem::current_path(tree.Root() / "fs2000");
    const std::vector<AreaRegion> asia{{1, "Asia", {{"Charlie", 257}}}};
    EXPECT_EQ(ReadCurrentAreas(), asia);

    std::filesystem::current_path(tree.Root() / "none");
    EXPECT_TRUE(ReadCurrentAreas().empty());
}

TEST(CurrentAreas, AFolderOfThatNameGivesNoRegions) {
    testing::TempTree tree;
    testing::CurrentDirectoryGuard guard;
    tree.Dir("here/Areas.CFG");
    std::filesystem::current_path(tree.Root() / "here");
    EXPECT_TRUE(ReadCurrentAreas().empty());
}

}  // namespace
}  // namespace aerolane::tracksmith
