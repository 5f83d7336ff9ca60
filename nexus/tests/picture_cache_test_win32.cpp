// The picture cache on the stand-in host's record lists, with real bitmaps.
#include "nexus/ui/picture_cache_win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "nexus/host/import_table.h"
#include "samples/generator/picture_generator.h"
#include "simhost/sim_host.h"

namespace aerolane::nexus {
namespace {

namespace fs = std::filesystem;
using aerolane::samples::PictureFileBytes;

// GetObjectA returns 0 for a handle that has been deleted, so this also tells whether the cache
// has let a bitmap go.
bool IsBitmap(HBITMAP bitmap) {
    BITMAP info{};
    return bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) == sizeof info;
}

class PictureCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process ID and tick count keep test processes running side by side out of each other's
        // folders.
        folder_ =
            fs::temp_directory_path() / ("nexus-pictures-" + std::to_string(GetCurrentProcessId()) +
                                         "-" + std::to_string(GetTickCount()));
        fs::create_directories(folder_ / "ORB");
    }
    void TearDown() override {
        // The import table is global and outlives the test, while its linkage pointers come from
        // the host. They are cleared before the host is destroyed so that none is left dangling.
        for (ImportEntry* e = ImportTable; e->moduleId != 0; ++e) {
            e->linkage = nullptr;
        }
        host_.reset();
        std::error_code ignored;
        // With an error code remove_all does not throw, so a folder that can't be deleted doesn't
        // fail the test.
        fs::remove_all(folder_, ignored);
    }

    // The host binds the hub's imports as it would before init.
    void StartHost() {
        aerolane::simhost::HostOptions options;
        options.showWindow = false;
        host_ = std::make_unique<aerolane::simhost::Host>(folder_, options);
        // The table ends at the entry with module ID 0.
        for (ImportEntry* e = ImportTable; e->moduleId != 0; ++e) {
            e->linkage = const_cast<void*>(host_->ModuleRecord(e->moduleId));
        }
    }

    void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) const {
        std::ofstream(folder_ / "ORB" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }

    // The index is not checked against the entry count. The reference points into the cache's own
    // list.
    const PictureEntry& Entry(const Win32PictureCache& cache, std::size_t i) const {
        return reinterpret_cast<const PictureEntry*>(cache.Entries().elements)[i];
    }

    using ImportEntry = aerolane::sim::ImportEntry;
    fs::path folder_;
    std::unique_ptr<aerolane::simhost::Host> host_;
};

TEST_F(PictureCacheTest, OneBitmapForANameInAnyCaseUntilTheLastRelease) {
    Write("Plane.bmp", PictureFileBytes({.width = 3, .height = 5}));
    StartHost();
    Win32PictureCache cache;
    // There is no banner file here, so the result is null, yet an entry named UNKNOWN is added.
    // Pictures therefore start at index 1.
    EXPECT_EQ(cache.LoadDefaultPicture(), nullptr);
    ASSERT_EQ(cache.Entries().count, 1U);
    EXPECT_STREQ(Entry(cache, 0).name, "UNKNOWN");

    // A writable array, because LoadPicture changes the name it is given.
    char lower[] = "orb\\plane.bmp";
    HBITMAP first = cache.LoadPicture(lower);
    EXPECT_STREQ(lower, "ORB\\PLANE.BMP") << "upper-cased in place";
    ASSERT_TRUE(IsBitmap(first));
    char upper[] = "ORB\\PLANE.BMP";
    // The second load finds the first one's entry: same handle, use count 2, so two releases are
    // needed.
    EXPECT_EQ(cache.LoadPicture(upper), first);
    ASSERT_EQ(cache.Entries().count, 2U);
    EXPECT_EQ(Entry(cache, 1).useCount, 2U);

    cache.ReleasePicture(first);
    EXPECT_TRUE(IsBitmap(first));
    EXPECT_EQ(Entry(cache, 1).useCount, 1U);
    cache.ReleasePicture(first);
    EXPECT_FALSE(IsBitmap(first)) << "deleted with the last release";
    EXPECT_EQ(cache.Entries().count, 1U);

    cache.ReleaseAll();
    // ReleaseAll must also give the list's memory back to the host.
    EXPECT_EQ(host_->RecordListBlocks(), 0U);
}

TEST_F(PictureCacheTest, WhatIsNoPictureYieldsTheDefault) {
    const std::vector<std::uint8_t> good = PictureFileBytes({});
    std::vector<std::uint8_t> offsetPastEnd = good;
    // Bytes 10 to 13 of a bitmap file hold the pixel offset, low byte first. This makes it 0xFFF0
    // = 65520, far past the end.
    offsetPastEnd[10] = 0xF0;
    offsetPastEnd[11] = 0xFF;
    // The header claims a picture far larger than the file.
    std::vector<std::uint8_t> huge = good;
    // Bytes 21 and 25 are the top bytes of width and height, so each becomes more than two
    // billion.
    huge[21] = 0x7F;
    huge[25] = 0x7F;
    struct Case {
        const char* name;
        std::vector<std::uint8_t> bytes;  // empty: no file at all
    };
    // The file header alone takes 14 bytes: HEADER.BMP stops right after it and SHORT.BMP inside
    // it. CUT.BMP lacks its last pixel byte.
    const Case cases[] = {
        {"CORE.BMP", PictureFileBytes({.width = 8, .bitCount = 1, .infoSize = 12})},
        {"MISSING.BMP", {}},
        {"HEADER.BMP", {good.begin(), good.begin() + 14}},
        {"SHORT.BMP", {good.begin(), good.begin() + 9}},
        {"CUT.BMP", PictureFileBytes({.pixelSlack = -1})},
        {"OFFSET.BMP", offsetPastEnd},
        {"BIG.BMP", huge},
        {"TEXT.BMP", {'B', 'M', 'h', 'e', 'l', 'l', 'o'}},
    };
    // LoadDefaultPicture picks this file up. Its bitmap is what every failed load below must
    // return.
    Write("Banner.SUR", PictureFileBytes({.width = 4, .height = 4}));
    for (const Case& c : cases) {
        if (!c.bytes.empty()) {
            Write(c.name, c.bytes);
        }
    }
    StartHost();
    Win32PictureCache cache;
    const auto banner = static_cast<HBITMAP>(cache.LoadDefaultPicture());
    ASSERT_TRUE(IsBitmap(banner));
    for (const Case& c : cases) {
        std::string name = std::string("ORB\\") + c.name;
        EXPECT_EQ(cache.LoadPicture(name.data()), banner) << c.name;
    }
    EXPECT_EQ(cache.Entries().count, 1U) << "nothing added";
    // One use from LoadDefaultPicture and one from each of the eight failed loads make 9, so a
    // caller can release a fallback like any other picture.
    EXPECT_EQ(Entry(cache, 0).useCount, 1U + std::size(cases)) << "each fallback counts";
    cache.ReleaseAll();
    EXPECT_FALSE(IsBitmap(banner));
    EXPECT_EQ(host_->RecordListBlocks(), 0U);
}

TEST_F(PictureCacheTest, WithoutBannerAFailedLoadIsNoPicture) {
    StartHost();
    Win32PictureCache cache;
    EXPECT_EQ(cache.LoadDefaultPicture(), nullptr);
    char name[] = "orb\\none.bmp";
    EXPECT_EQ(cache.LoadPicture(name), nullptr);
    // A fallback without a bitmap is not counted: the failed load above leaves the count at 1.
    EXPECT_EQ(Entry(cache, 0).useCount, 1U);
    // The entry without a bitmap goes at its first release.
    cache.ReleasePicture(nullptr);
    EXPECT_EQ(cache.Entries().count, 0U);
    EXPECT_EQ(cache.LoadPicture(name), nullptr) << "an empty cache has nothing to fall back to";
    cache.ReleaseAll();
    EXPECT_EQ(host_->RecordListBlocks(), 0U);
}

}  // namespace
}  // namespace aerolane::nexus
