// A pass split over threads must be the one-threaded pass: the same picture
// pixel for pixel, the same hit list in the same order, the same durations
// filled in, however the object list is cut, wherever the selected object
// falls, and whatever the layers kept from the last pass hold.
#include "tracksmith/views/map_split_pass.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <QImage>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/image_canvas.h"
#include "tracksmith/views/map_render.h"
#include "tracksmith/views/tests/picture_diff.h"

namespace aerolane::tracksmith {
namespace {

// GCC says so by macros, Clang by features.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

TEST(CutRuns, CutsIntoRunsOfAboutEqualWork) {
    const struct {
        const char* name;
        std::vector<std::size_t> weights;
        std::size_t parts;
        std::vector<std::size_t> bounds;
    } cases[] = {
        {"even", {1, 1, 1, 1}, 2, {0, 2, 4}},
        {"heavy first", {6, 1, 1, 1, 1, 1, 1}, 2, {0, 1, 7}},
        {"heavy last", {1, 1, 1, 1, 1, 1, 6}, 2, {0, 6, 7}},
        {"three", {2, 2, 2, 2, 2, 2}, 3, {0, 2, 4, 6}},
        {"more parts than weights", {5, 5}, 4, {0, 0, 1, 1, 2}},
        {"nothing to cut", {}, 3, {0, 0, 0, 0}},
        {"no work", {0, 0, 0}, 2, {0, 0, 3}},
        {"one part", {3, 4}, 1, {0, 2}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CutRuns(c.weights, c.parts), c.bounds) << c.name;
    }
}

using testing::DifferingPixels;

// One document and map per way of drawing, so that the durations each pass
// fills in are its own.
struct Drawn {
    CTracksmithDoc doc;
    std::unique_ptr<MapViewCore> core;
    QImage picture;

    Drawn(const std::vector<std::uint8_t>& bytes, int zoom, std::int32_t selection,
          QImage::Format format, int width = 701, int height = 523) {
        MemorySource source(bytes);
        EXPECT_TRUE(ReadAirportFile(source, "EDDF.st", doc).Opened());
        core = std::make_unique<MapViewCore>(doc);
        MapRenderOptions options;
        options.width = width;
        options.height = height;
        if (zoom > 0) {
            options.zoom = zoom;  // else the opening zoom
        }
        PrepareMapCore(*core, options);
        core->State().selectionIndex = selection;
        picture = QImage(options.width, options.height, format);
        picture.fill(Qt::white);
    }
    std::vector<std::int32_t> Durations() const {
        std::vector<std::int32_t> durations;
        for (const TrafficObject* object : core->Objects()) {
            durations.push_back(object->Duration());
        }
        return durations;
    }
};

struct SplitCase {
    int threads;
    std::int32_t selection;  // kNoSelection, or an index of the object list
    int zoom;
    QImage::Format format;
};

class MapSplitPassTest : public ::testing::TestWithParam<SplitCase> {
protected:
    static const std::vector<std::uint8_t>& Bytes() {
        static const std::vector<std::uint8_t> bytes =
            samples::GenerateAirportFile(samples::LargeAirport(6000, 11));
        return bytes;
    }
};

TEST_P(MapSplitPassTest, GivesTheOneThreadedPass) {
    const SplitCase& c = GetParam();
    Drawn one(Bytes(), c.zoom, c.selection, c.format);
    {
        ImageCanvas canvas(one.picture);
        one.core->DrawMap(canvas);
    }
    Drawn split(Bytes(), c.zoom, c.selection, c.format);
    MapSplitPass pass;
    pass.Draw(*split.core, split.picture, c.threads);
    EXPECT_EQ(pass.LastThreads(), c.threads);
    EXPECT_EQ(DifferingPixels(split.picture, one.picture), 0);
    EXPECT_EQ(split.core->HitList(), one.core->HitList());
    EXPECT_EQ(split.Durations(), one.Durations());

    // Again with the kept layers, at another zoom and without a selection:
    // what the first pass left on them must not show.
    Drawn again(Bytes(), 2 * std::max(c.zoom, 1), kNoSelection, c.format);
    {
        ImageCanvas canvas(again.picture);
        again.core->DrawMap(canvas);
    }
    MapRenderOptions options;
    options.width = split.picture.width();
    options.height = split.picture.height();
    options.zoom = 2 * std::max(c.zoom, 1);
    PrepareMapCore(*split.core, options);
    split.core->State().selectionIndex = kNoSelection;
    split.picture.fill(Qt::white);
    pass.Draw(*split.core, split.picture, c.threads);
    EXPECT_EQ(DifferingPixels(split.picture, again.picture), 0) << "kept layers";
    EXPECT_EQ(split.core->HitList(), again.core->HitList()) << "kept layers";
}

INSTANTIATE_TEST_SUITE_P(
    Runs, MapSplitPassTest,
    ::testing::Values(SplitCase{2, kNoSelection, 0, QImage::Format_ARGB32_Premultiplied},
                      SplitCase{3, 10, 0, QImage::Format_ARGB32_Premultiplied},
                      SplitCase{4, 5990, 0, QImage::Format_RGB32},
                      SplitCase{2, 3000, 4, QImage::Format_RGB32}),
    [](const ::testing::TestParamInfo<SplitCase>& param) {
        const std::int32_t selected = param.param.selection;
        return std::to_string(param.param.threads) + "threads_selected" +
               (selected < 0 ? std::string("none") : std::to_string(selected)) + "_zoom" +
               std::to_string(param.param.zoom) +
               (param.param.format == QImage::Format_RGB32 ? "_rgb32" : "_premultiplied");
    });

TEST(MapSplitPass, SmallAirportsOtherPicturesAndHugeOnesTakeFewerThreads) {
    const std::vector<std::uint8_t> bytes =
        samples::GenerateAirportFile(samples::LargeAirport(MapSplitPass::kMinimumObjects - 1, 3));
    Drawn small(bytes, 0, kNoSelection, QImage::Format_ARGB32_Premultiplied);
    MapSplitPass pass;
    pass.Draw(*small.core, small.picture, 4);
    EXPECT_EQ(pass.LastThreads(), 1);

    const std::vector<std::uint8_t> large =
        samples::GenerateAirportFile(samples::LargeAirport(MapSplitPass::kMinimumObjects, 3));
    // A 16-bit picture cannot take the map's own pixels.
    Drawn indexed(large, 0, kNoSelection, QImage::Format_RGB16);
    pass.Draw(*indexed.core, indexed.picture, 4);
    EXPECT_EQ(pass.LastThreads(), 1);
    Drawn direct(large, 0, kNoSelection, QImage::Format_ARGB32_Premultiplied);
    pass.Draw(*direct.core, direct.picture, 4);
    EXPECT_EQ(pass.LastThreads(), 4);

    // A layer of a 8192 x 8192 picture takes 256 MB: one is kept, not three.
    Drawn huge(large, 0, kNoSelection, QImage::Format_RGB32, 8192, 8192);
    pass.Draw(*huge.core, huge.picture, 4);
    EXPECT_EQ(pass.LastThreads(), 2);
}

// 0 when a four-thread pass over a `side` x `side` picture, with `room`
// bytes of address space left once the pictures are had, gives the
// one-threaded pass.
int SplitPassWithRoom(int side, std::size_t room) {
    const std::vector<std::uint8_t> bytes =
        samples::GenerateAirportFile(samples::LargeAirport(6000, 11));
    CTracksmithDoc doc;
    MemorySource source(bytes);
    if (!ReadAirportFile(source, "EDDF.st", doc).Opened()) {
        return 2;
    }
    MapViewCore core(doc);
    MapRenderOptions options;
    options.width = side;
    options.height = side;
    PrepareMapCore(core, options);
    QImage expected(options.width, options.height, QImage::Format_RGB32);
    expected.fill(Qt::white);
    {
        ImageCanvas canvas(expected);
        core.DrawMap(canvas);
    }
    const std::vector<HitEntry> hits = core.HitList();
    QImage picture(options.width, options.height, QImage::Format_RGB32);
    picture.fill(Qt::white);
    std::size_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const auto limit = static_cast<rlim_t>(pages * 4096 + room);
    const rlimit both{limit, limit};
    if (setrlimit(RLIMIT_AS, &both) != 0) {
        return 3;
    }
    MapSplitPass pass;
    pass.Draw(core, picture, 4);
    return picture == expected && core.HitList() == hits ? 0 : 1;
}

// What the process cannot get, a layer (room for one 64 MB layer and the
// threads' stacks, but not for a second layer) or a thread (room for three
// layers but not for a thread's stack), must not cost the picture or the
// process: the pass is then drawn on fewer threads.
TEST(MapSplitPassDeathTest, WhatCannotBeHadStillGivesTheOneThreadedPass) {
    if (kSanitized) {
        GTEST_SKIP() << "sanitizers reserve address space of their own";
    }
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    constexpr std::size_t kMegabyte = std::size_t{1} << 20U;
    EXPECT_EXIT(std::_Exit(SplitPassWithRoom(4096, 64 * kMegabyte + 40 * kMegabyte)),
                ::testing::ExitedWithCode(0), "")
        << "room for one layer only";
    EXPECT_EXIT(std::_Exit(SplitPassWithRoom(4096, 3 * 64 * kMegabyte + 2 * kMegabyte)),
                ::testing::ExitedWithCode(0), "")
        << "no room for a thread";
}

}  // namespace
}  // namespace aerolane::tracksmith
