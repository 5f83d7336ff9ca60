/*
 * Checks the picture options, reads the airport file and has its map drawn to a picture file
 * through Qt. Bad options are raised as usage errors before the airport file is read. Later
 * failures go to stderr and set exitCode. A damaged file is still drawn from what could be read,
 * and its exit code is set only once the picture is written.
 */
#include <QGuiApplication>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "common/units.h"
#include "tools/stfile/airport_json.h"
#include "tools/stfile/subcommands.h"
#include "tracksmith/views/map_render.h"

namespace aerolane::stfile {
namespace {

struct RenderArguments {
    std::string file;
    std::string out;
    // Stays empty without --zoom and is handed to the map code that way, so no default is filled
    // in here.
    std::optional<int> zoom;
    std::string centre;  // "LAT,LON" in degrees
    std::string size = "1024x768";
};

// "WxH" with positive whole numbers.
bool ParseSize(const std::string& text, int& width, int& height) {
    // "1024x768" splits at index 4 into "1024" and "768", and stoi must use up 4 and 3 characters.
    // In "1024x768px" it uses 3 of 5, so the text is refused. A number too large for int makes
    // stoi throw, which also ends in false.
    const std::size_t x = text.find_first_of("xX");
    if (x == std::string::npos) {
        return false;
    }
    try {
        std::size_t usedW = 0;
        std::size_t usedH = 0;
        const std::string w = text.substr(0, x);
        const std::string h = text.substr(x + 1);
        width = std::stoi(w, &usedW);
        height = std::stoi(h, &usedH);
        return usedW == w.size() && usedH == h.size() && !w.empty() && !h.empty();
    } catch (const std::exception&) {
        return false;
    }
}

// "LAT,LON" in decimal degrees, north and east positive.
bool ParseCentre(const std::string& text, double& latitude, double& longitude) {
    const std::size_t comma = text.find(',');
    if (comma == std::string::npos) {
        return false;
    }
    try {
        std::size_t usedLat = 0;
        std::size_t usedLon = 0;
        const std::string lat = text.substr(0, comma);
        const std::string lon = text.substr(comma + 1);
        latitude = std::stod(lat, &usedLat);
        longitude = std::stod(lon, &usedLon);
        // The latitude test also refuses NaN and infinity, since neither compares as at most 90.
        // Longitude has no range limit here and need only be finite, so 190 passes as well as
        // -170.
        return usedLat == lat.size() && usedLon == lon.size() && std::abs(latitude) <= 90.0 &&
               std::isfinite(longitude);
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

void RegisterRenderCommand(CLI::App& app, int& exitCode) {
    // The callback runs during parsing, after this function has returned, so the options and the
    // callback share ownership of the arguments.
    auto args = std::make_shared<RenderArguments>();
    CLI::App* render = app.add_subcommand(
        "render", "Draw the map of an airport file to PNG, SVG or PDF (by OUT's extension)");
    render->add_option("FILE", args->file, "airport file (.st)")->required();
    render->add_option("OUT", args->out, "picture to write (.png, .svg or .pdf)")->required();
    render->add_option("--zoom", args->zoom, "metres per pixel: 1, 2, 4 ... 1024 (default 64)");
    render->add_option("--center", args->centre,
                       "map centre LAT,LON in decimal degrees (default: the airport)");
    render->add_option("--size", args->size, "picture size WxH in pixels (default 1024x768)");
    render->callback([args, &exitCode] {
        tracksmith::MapRenderOptions options;
        if (!ParseSize(args->size, options.width, options.height)) {
            throw CLI::ValidationError("--size", "expected WxH, for example 1920x1080");
        }
        options.zoom = args->zoom;
        if (!args->centre.empty()) {
            double latitude = 0.0;
            double longitude = 0.0;
            if (!ParseCentre(args->centre, latitude, longitude)) {
                throw CLI::ValidationError("--center", "expected LAT,LON in degrees");
            }
            // Latitude and longitude have separate conversions and units. Latitude is rounded to
            // the nearest whole unit before it is narrowed to 32 bits.
            options.centreLatitude =
                static_cast<std::int32_t>(std::lround(DegreesToLatitudeUnits(latitude)));
            options.centreLongitude = static_cast<std::int32_t>(DegreesToAngle32(longitude));
        }
        const std::string problem = tracksmith::CheckRenderOptions(options);
        if (!problem.empty()) {
            throw CLI::ValidationError("render", problem);
        }
        if (!tracksmith::MapFileFormatOf(args->out)) {
            throw CLI::ValidationError("OUT", "the picture must end in .png, .svg or .pdf");
        }

        tracksmith::CTracksmithDoc doc;
        const tracksmith::ReadResult result = tracksmith::ReadAirportFile(args->file, doc);
        if (!result.Opened()) {
            std::cerr << args->file << ": " << NotAnAirportReason(result) << '\n';
            exitCode = NotOpenedExitCode(result);
            return;
        }
        // Pictures need no display.
        if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
            // Must come before the QGuiApplication below, which chooses its platform plugin when
            // it is constructed. A platform the user has already set in the environment is kept.
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        }
        // QGuiApplication takes argc by reference and needs argc and argv for its whole lifetime,
        // so they are locals declared before it.
        int argc = 1;
        char name[] = "stfile";
        char* argv[] = {name, nullptr};
        const QGuiApplication application(argc, argv);
        std::string error;
        if (!tracksmith::RenderMapToFile(doc, args->out, options, error)) {
            std::cerr << error << '\n';
            exitCode = kExitWriteFailed;
            return;
        }
        if (result.damaged) {
            std::cerr << args->file << ": damaged, drew what could be read\n";
            exitCode = kExitDamaged;
            return;
        }
        exitCode = kExitIntact;
    });
}

}  // namespace aerolane::stfile
