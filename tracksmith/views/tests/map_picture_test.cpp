// Pictures of generated airports: the icons must stand, in their colours and
// shapes, at the projected points of the reference point, the track ends and
// the statics.
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/views/map_icons.h"
#include "tracksmith/views/map_render.h"
#include "tracksmith/views/map_view_core.h"

namespace aerolane::tracksmith {
namespace {

using samples::GeneratedKind;

// How many of the icon's coloured pixels show the icon's colour.
struct IconMatch {
    // Pixels that are inside the image and have exactly the icon's colour.
    int matching = 0;
    // All set pixels of the icon, including those that fall outside the image, so a clipped icon
    // scores lower.
    int coloured = 0;
};

// Compares the image with the icon's own bitmap, centred on `at`: the bitmap's top left pixel lies
// kIconHalf to the left of and above that point.
IconMatch MatchIcon(const QImage& image, int iconIndex, MapPoint at) {
    const MapIcon& icon = MapIconAt(iconIndex);
    const QRgb color = qRgb(icon.color.r, icon.color.g, icon.color.b);
    IconMatch match;
    for (int row = 0; row < kIconSize; ++row) {
        for (int column = 0; column < kIconSize; ++column) {
            // Unset pixels let whatever was drawn beneath show through, so their colour says
            // nothing.
            if (!icon.IsSet(column, row)) {
                continue;
            }
            ++match.coloured;
            const int x = at.x - kIconHalf + column;
            const int y = at.y - kIconHalf + row;
            // The bounds test has to come first, as reading a pixel outside a QImage is not valid.
            if (image.valid(x, y) && image.pixel(x, y) == color) {
                ++match.matching;
            }
        }
    }
    return match;
}

// True when the icon fits with kIconHalf pixels on every side; positions nearer the edge would be
// clipped and count as misses.
bool Inside(const QImage& image, MapPoint p) {
    return p.x >= kIconHalf && p.y >= kIconHalf && p.x < image.width() - kIconHalf &&
           p.y < image.height() - kIconHalf;
}

// Any kind other than approach and takeoff gets the ground icon, statics too, so the caller must
// sort those out first.
int TrackIcon(GeneratedKind kind) {
    switch (kind) {
        case GeneratedKind::kApproach:
            return kIconApproach;
        case GeneratedKind::kTakeoff:
            return kIconTakeoff;
        default:
            return kIconGround;
    }
}

// The parameter is the code of the sample airport to generate.
class MapPictureTest : public ::testing::TestWithParam<const char*> {};

TEST_P(MapPictureTest, IconsStandAtTheirProjectedPoints) {
    const samples::GeneratedAirport airport =
        samples::GenerateAirport(samples::SampleAirport(GetParam()));
    CTracksmithDoc doc;
    MemorySource source(airport.bytes);
    ASSERT_TRUE(ReadAirportFile(source, std::string(GetParam()) + ".st", doc).Opened());

    MapRenderOptions options;
    options.width = 1920;
    options.height = 1080;
    options.zoom = 2;
    const QImage image = RenderMapImage(doc, options);
    MapViewCore core(doc);
    // This core only supplies projected points. It must be prepared with the same options as the
    // image, or its points would not match the picture.
    PrepareMapCore(core, options);

    // The reference point is drawn first and sits in the middle of the pane.
    const MapPoint airportPoint = core.ToScreen(doc.Header().latitude, doc.Header().longitude);
    EXPECT_EQ(airportPoint, (MapPoint{960, 540}));
    const IconMatch crosshair = MatchIcon(image, kIconAirport, airportPoint);
    // Up to four pixels may be hidden by objects drawn later.
    EXPECT_GE(crosshair.matching, crosshair.coloured - 4);

    // Later objects cover earlier icons where they overlap, so icons may be
    // partly hidden; nearly every icon must show most of itself.
    int checked = 0;
    int shown = 0;
    std::string misses;
    // Counts one position if its whole icon lies in the pane, and as shown if enough of it is
    // visible. Multiplying instead of dividing avoids rounding: of 30 coloured pixels at 80
    // percent, 24 pass (2400 >= 2400) and 23 do not.
    const auto check = [&](int icon, const samples::GeneratedPosition& position, int percentNeeded,
                           const char* what, std::size_t object) {
        const MapPoint p = core.ToScreen(position.latitude, position.longitude);
        if (!Inside(image, p)) {
            return;
        }
        ++checked;
        const IconMatch match = MatchIcon(image, icon, p);
        if (match.matching * 100 >= match.coloured * percentNeeded) {
            ++shown;
        } else {
            misses += std::string(what) + " of object " + std::to_string(object) + " at " +
                      std::to_string(p.x) + "," + std::to_string(p.y) + ": " +
                      std::to_string(match.matching) + "/" + std::to_string(match.coloured) + "\n";
        }
    };
    // The positions checked come from the generator, not from the document read back, so equal
    // counts first make sure that no object was lost in reading.
    ASSERT_EQ(airport.objects.size(), core.Objects().size());
    for (std::size_t i = 0; i < airport.objects.size(); ++i) {
        const samples::GeneratedObject& object = airport.objects[i];
        if (object.kind == GeneratedKind::kStatic) {
            // The top three bits of the heading pick one of eight directions, and adding half a
            // step first rounds to the nearest: 0x0FFFFFFF gives 0, 0x10000000 gives 1, and
            // 0xF0000000 wraps round to 0.
            const int icon = static_cast<int>((object.heading + 0x10000000U) >> 29);
            check(icon, object.position, 80, "static", i);
        } else {
            // The start square lies under the track's own line, and tracks of
            // one runway start at the same place.
            check(TrackIcon(object.kind), object.first, 40, "start", i);
            // Start and end count separately, so a track with both in the pane adds two to
            // `checked`.
            check(TrackIcon(object.kind), object.last, 80, "end", i);
        }
    }
    RecordProperty("checked", checked);
    RecordProperty("shown", shown);
    // With nothing checked, the ratio below would hold as 0 >= 0.
    EXPECT_GE(checked, 20);
    // Nine in ten must show: 36 of 40 pass, 35 do not. The list of misses is printed only on
    // failure.
    EXPECT_GE(shown * 10, checked * 9) << misses;
}

INSTANTIATE_TEST_SUITE_P(SampleAirports, MapPictureTest, ::testing::Values("LIPZ", "EDDF"));

TEST(MapRenderFiles, FormatByExtension) {
    const samples::GeneratedAirport airport =
        samples::GenerateAirport(samples::SampleAirport("LOWI"));
    CTracksmithDoc doc;
    MemorySource source(airport.bytes);
    ASSERT_TRUE(ReadAirportFile(source, "LOWI.st", doc).Opened());
    const std::filesystem::path dir =
        std::filesystem::path(::testing::TempDir()) / "tracksmith_map_render";
    // Only this folder is made; no_such_folder must stay absent for its case to fail.
    std::filesystem::create_directories(dir);
    MapRenderOptions options;
    options.width = 320;
    options.height = 200;
    const struct {
        const char* name;
        bool ok;
        const char* startsWith;
    } cases[] = {
        {"map.png", true, "\x89PNG"},
        {"map.SVG", true, "<?xml"},
        {"map.pdf", true, "%PDF"},
        {"map.gif", false, nullptr},
        {"no_such_folder/map.png", false, nullptr},
    };
    for (const auto& c : cases) {
        std::string error;
        const std::filesystem::path path = dir / c.name;
        EXPECT_EQ(RenderMapToFile(doc, path, options, error), c.ok) << c.name << ": " << error;
        // An error text must be there exactly when the call fails.
        EXPECT_EQ(error.empty(), c.ok) << c.name;
        if (c.ok) {
            std::ifstream in(path, std::ios::binary);
            // A file shorter than the signature leaves zero bytes here and so fails the
            // comparison.
            std::string head(std::strlen(c.startsWith), '\0');
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head, c.startsWith) << c.name;
        }
    }
    const QImage png(QString::fromStdString((dir / "map.png").string()));
    // PNG is lossless, so the pixels must match exactly. The loaded image is converted first
    // because QImage equality also depends on the format.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), RenderMapImage(doc, options));

    std::string error;
    // 48 lies between 32 and 64, so it is refused.
    options.zoom = 48;
    EXPECT_FALSE(RenderMapToFile(doc, dir / "bad.png", options, error));
    EXPECT_NE(error.find("power of two"), std::string::npos);
    // Clears the bad zoom, so that the zero width alone causes the next failure.
    options.zoom.reset();
    options.width = 0;
    EXPECT_FALSE(RenderMapToFile(doc, dir / "bad.png", options, error));
}

}  // namespace
}  // namespace aerolane::tracksmith

int main(int argc, char** argv) {
    // Must be set before the application object exists, since Qt picks its platform plugin while
    // constructing it; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Lives until the tests have run, and takes Qt's own arguments out of argv before GoogleTest
    // reads the rest.
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
