// Renders the map of a document, as a freshly opened pane of the given size
// would show it, to an image or to a PNG, SVG or PDF file.
#pragma once

#include <QImage>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {

struct MapRenderOptions {
    std::int32_t width = 1024;  // pixels
    std::int32_t height = 768;
    std::optional<std::int32_t> zoom;  // latitude units per pixel: 1, 2, 4 ... 1024
    // Centre in latitude and longitude units; the airport when not given.
    std::optional<std::int32_t> centreLatitude;
    std::optional<std::int32_t> centreLongitude;
    std::int32_t screenResolution = 96;
};

class MapViewCore;

// Sets up `core` as a freshly opened pane with these options would be.
void PrepareMapCore(MapViewCore& core, const MapRenderOptions& options);

// Empty when the options are valid, else what is wrong with them.
std::string CheckRenderOptions(const MapRenderOptions& options);

// The map on a white image of the options' size.
QImage RenderMapImage(CTracksmithDoc& document, const MapRenderOptions& options);

enum class MapFileFormat { kPng, kSvg, kPdf };
// By the file's extension (case-insensitive); nothing for other extensions.
std::optional<MapFileFormat> MapFileFormatOf(const std::filesystem::path& path);

// Writes the map to `path` in the format of its extension. False with
// `error` filled when the options, the extension or the writing fail.
bool RenderMapToFile(CTracksmithDoc& document, const std::filesystem::path& path,
                     const MapRenderOptions& options, std::string& error);

}  // namespace aerolane::tracksmith
