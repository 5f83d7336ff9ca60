#include "tracksmith/views/map_view_core.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// The printed page: caption box, map box and the map scaled into it.
namespace aerolane::tracksmith {

PrintLayout ComputePrintLayout(const PrintPage& page, std::int32_t caption_height,
                               std::int32_t screen_resolution) {
    PrintLayout layout;
    const std::int32_t dx = std::max(page.dpi_x, 1);
    const std::int32_t dy = std::max(page.dpi_y, 1);
    const std::int32_t left = dx / 2;
    std::int32_t top = dy / 2;
    const std::int32_t right = page.printable_width - dx / 2;
    const std::int32_t bottom = page.printable_height - dy / 2;
    const std::int32_t c = caption_height;

    layout.caption_box = {left, top, right, top + 3 * c};
    layout.caption_at = {left + c, top + c};
    top += 4 * c;
    layout.map_box = {left, top, right, bottom};

    const std::int64_t s = screen_resolution;
    if (s > 0) {
        // Window extent 3600, viewport extent d x 3600 / S (integer), as the
        // mapping mode has it.
        const std::int64_t viewport_x = static_cast<std::int64_t>(dx) * 3600 / s;
        const std::int64_t viewport_y = static_cast<std::int64_t>(dy) * 3600 / s;
        layout.scale_x = static_cast<double>(viewport_x) / 3600.0;
        layout.scale_y = static_cast<double>(viewport_y) / 3600.0;
        layout.map_box_logical = {
            static_cast<std::int32_t>(s * left / dx), static_cast<std::int32_t>(s * top / dy),
            static_cast<std::int32_t>(s * right / dx), static_cast<std::int32_t>(s * bottom / dy)};
    } else {
        layout.scale_x = 3.0;
        layout.scale_y = 3.0;
        layout.map_box_logical = {left / 3, top / 3, right / 3, bottom / 3};
    }
    return layout;
}

std::string MapViewCore::Caption() const {
    const AirportHeader& header = document_.Header();
    const std::size_t length = strnlen(header.name, sizeof(header.name));
    return document_.IcaoId() + " - " + std::string(header.name, length);
}

void MapViewCore::PrintMap(MapCanvas& canvas, const PrintPage& page) {
    const std::string caption = Caption();
    const PrintLayout layout =
        ComputePrintLayout(page, canvas.TextHeight(caption), state_.screen_resolution);
    canvas.DrawRectangle(layout.caption_box);
    canvas.DrawText(layout.caption_at.x, layout.caption_at.y, caption);
    canvas.DrawRectangle(layout.map_box);

    canvas.SetScale(layout.scale_x, layout.scale_y);
    const MapRect& box = layout.map_box_logical;
    canvas.SetClip(box);
    const std::int32_t saved_left = state_.left_edge;
    const std::int32_t saved_top = state_.top_edge;
    // The printed pass must not leave page coordinates behind for clicks on
    // the screen.
    std::vector<HitEntry> screen_hits = std::move(state_.hit_list);
    const std::int64_t mid_x = (static_cast<std::int64_t>(box.left) + box.right) / 2;
    const std::int64_t mid_y = (static_cast<std::int64_t>(box.top) + box.bottom) / 2;
    state_.left_edge =
        WrapAdd(state_.centre_longitude,
                -(static_cast<std::int64_t>(state_.longitude_scale) * state_.zoom * mid_x));
    state_.top_edge =
        WrapAdd(state_.centre_latitude, static_cast<std::int64_t>(state_.zoom) * mid_y);
    DrawMap(canvas);
    state_.left_edge = saved_left;
    state_.top_edge = saved_top;
    state_.hit_list = std::move(screen_hits);
}

}  // namespace aerolane::tracksmith
