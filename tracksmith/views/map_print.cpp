#include "tracksmith/views/map_view_core.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

#include "tracksmith/dialogs/forms/ansi_text.h"
#include "tracksmith/document/title_case.h"

// The printed page: caption box, map box and the map scaled into it.
namespace aerolane::tracksmith {

PrintLayout ComputePrintLayout(const PrintPage& page, std::int32_t captionHeight,
                               std::int32_t screenResolution) {
    PrintLayout layout;
    const std::int32_t dx = std::max(page.dpiX, 1);
    const std::int32_t dy = std::max(page.dpiY, 1);
    const std::int32_t left = dx / 2;
    std::int32_t top = dy / 2;
    const std::int32_t right = page.printableWidth - dx / 2;
    const std::int32_t bottom = page.printableHeight - dy / 2;
    const std::int32_t c = captionHeight;

    layout.captionBox = {left, top, right, top + 3 * c};
    layout.captionAt = {left + c, top + c};
    top += 4 * c;
    layout.mapBox = {left, top, right, bottom};

    const std::int64_t s = screenResolution;
    if (s > 0) {
        // Window extent 3600, viewport extent d x 3600 / S (integer), as the
        // mapping mode has it.
        const std::int64_t viewportX = static_cast<std::int64_t>(dx) * 3600 / s;
        const std::int64_t viewportY = static_cast<std::int64_t>(dy) * 3600 / s;
        layout.scaleX = static_cast<double>(viewportX) / 3600.0;
        layout.scaleY = static_cast<double>(viewportY) / 3600.0;
        layout.mapBoxLogical = {
            static_cast<std::int32_t>(s * left / dx), static_cast<std::int32_t>(s * top / dy),
            static_cast<std::int32_t>(s * right / dx), static_cast<std::int32_t>(s * bottom / dy)};
    } else {
        layout.scaleX = 3.0;
        layout.scaleY = 3.0;
        layout.mapBoxLogical = {left / 3, top / 3, right / 3, bottom / 3};
    }
    return layout;
}

std::string MapViewCore::Caption() const {
    const AirportHeader& header = document_.Header();
    const std::size_t length = strnlen(header.name, sizeof(header.name));
    // The name is the system's single-byte text; the id comes from the file
    // name, UTF-8 as Linux names are, else single bytes too.
    const std::string& icao = document_.IcaoId();
    return (IsValidUtf8(icao) ? icao : AnsiToUtf8(icao)) + " - " +
           AnsiToUtf8(std::string_view(header.name, length));
}

void MapViewCore::PrintMap(MapCanvas& canvas, const PrintPage& page) {
    const std::string caption = Caption();
    const PrintLayout layout =
        ComputePrintLayout(page, canvas.TextHeight(caption), state_.screenResolution);
    canvas.DrawRectangle(layout.captionBox);
    canvas.DrawText(layout.captionAt.x, layout.captionAt.y, caption);
    canvas.DrawRectangle(layout.mapBox);

    canvas.SetScale(layout.scaleX, layout.scaleY);
    const MapRect& box = layout.mapBoxLogical;
    canvas.SetClip(box);
    const std::int32_t savedLeft = state_.leftEdge;
    const std::int32_t savedTop = state_.topEdge;
    // The printed pass must not leave page coordinates behind for clicks on
    // the screen.
    std::vector<HitEntry> screenHits = std::move(state_.hitList);
    const std::int64_t midX = (static_cast<std::int64_t>(box.left) + box.right) / 2;
    const std::int64_t midY = (static_cast<std::int64_t>(box.top) + box.bottom) / 2;
    state_.leftEdge =
        WrapAdd(state_.centreLongitude,
                -(static_cast<std::int64_t>(state_.longitudeScale) * state_.zoom * midX));
    state_.topEdge = WrapAdd(state_.centreLatitude, static_cast<std::int64_t>(state_.zoom) * midY);
    DrawMap(canvas);
    state_.leftEdge = savedLeft;
    state_.topEdge = savedTop;
    state_.hitList = std::move(screenHits);
}

}  // namespace aerolane::tracksmith
