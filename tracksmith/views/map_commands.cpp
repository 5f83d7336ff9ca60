/*
 * Carries out the map's menu and toolbar ids by editing the view state, and reports from that same
 * state which entries are enabled or checked. Zoom and centre commands change the state first and
 * then call LayOut with the stored pane size, while the category commands only change bits in the
 * view flags. Ids outside the map's own set go on to the segment command functions.
 */
#include "tracksmith/views/map_view_core.h"

#include "tracksmith/commands/command_ids.h"

// The map's commands: zoom, centring and which categories are shown.
namespace aerolane::tracksmith {

// Two id ranges are tested because the four statics density ids are not numbered next to the
// others. IsCommandEnabled falls back on this answer, so an id accepted here without a rule of its
// own there is always enabled.
bool MapViewCore::HandlesCommand(int id) const {
    return (id >= ID_VIEW_ZOOM_IN && id <= ID_VIEW_STATICS) ||
           (id >= ID_VIEW_STATICS_OFF && id <= ID_VIEW_STATICS_DENSE) || IsSegmentCommand(id);
}

bool MapViewCore::ExecuteCommand(int id) {
    std::uint32_t& flags = state_.viewFlags;
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            // Halving is integer division, so a zoom of 1 would become 0, and the projection
            // divides by the zoom.
            if (state_.zoom < 2) {
                return false;
            }
            state_.zoom /= 2;
            LayOut(paneWidth_, paneHeight_);
            return true;
        case ID_VIEW_ZOOM_OUT:
            if (state_.zoom >= kMaxZoom) {
                return false;
            }
            state_.zoom *= 2;
            LayOut(paneWidth_, paneHeight_);
            return true;
        case ID_VIEW_CENTER_AIRPORT:
            state_.centreLatitude = document_.Header().latitude;
            state_.centreLongitude = document_.Header().longitude;
            LayOut(paneWidth_, paneHeight_);
            return true;
        case ID_VIEW_APPROACHES:
            flags ^= kShowApproaches;
            return true;
        case ID_VIEW_TAKEOFFS:
            flags ^= kShowTakeoffs;
            return true;
        case ID_VIEW_GROUND:
            flags ^= kShowGround;
            return true;
        case ID_VIEW_STATICS:
            // With some density bit set, this switches statics off; with none, it sets the whole
            // mask, just as the dense command does. The earlier density is not remembered: sparse,
            // toggled twice, comes back as dense.
            if ((flags & kStaticsDensityMask) != 0) {
                flags &= ~kStaticsDensityMask;
            } else {
                flags |= kStaticsDensityMask;
            }
            return true;
        case ID_VIEW_STATICS_OFF:
            flags &= ~kStaticsDensityMask;
            return true;
        case ID_VIEW_STATICS_SPARSE:
            flags = (flags & ~kStaticsDensityMask) | kStaticsSparse;
            return true;
        case ID_VIEW_STATICS_NORMAL:
            // The density bits add up: sparse sets one, normal keeps it and adds a second, and
            // dense sets the whole mask. IsCommandChecked relies on this and takes the highest bit
            // set as the current density.
            flags = (flags & ~kStaticsDense) | kStaticsSparse | kStaticsNormal;
            return true;
        case ID_VIEW_STATICS_DENSE:
            flags |= kStaticsDensityMask;
            return true;
        default:
            // A point move without an overlay to redraw on: repaint.
            return MoveSegmentPoint(id).moved;
    }
}

bool MapViewCore::IsCommandEnabled(int id) const {
    switch (id) {
        case ID_VIEW_ZOOM_IN:
            return state_.zoom > kMinZoom;
        case ID_VIEW_ZOOM_OUT:
            return state_.zoom < kMaxZoom;
        default:
            if (IsSegmentCommand(id)) {
                return IsSegmentCommandEnabled(state_, id);
            }
            return HandlesCommand(id);
    }
}

bool MapViewCore::IsCommandChecked(int id) const {
    const std::uint32_t flags = state_.viewFlags;
    switch (id) {
        case ID_VIEW_APPROACHES:
            return (flags & kShowApproaches) != 0;
        case ID_VIEW_TAKEOFFS:
            return (flags & kShowTakeoffs) != 0;
        case ID_VIEW_GROUND:
            return (flags & kShowGround) != 0;
        case ID_VIEW_STATICS:
            return (flags & kStaticsDensityMask) != 0;
        case ID_VIEW_STATICS_OFF:
            return (flags & kStaticsDensityMask) == 0;
        case ID_VIEW_STATICS_SPARSE:
            // The sparse bit is also set at the denser settings, so the normal bit must be clear
            // for this entry to be the checked one.
            return (flags & kStaticsSparse) != 0 && (flags & kStaticsNormal) == 0;
        case ID_VIEW_STATICS_NORMAL:
            return (flags & kStaticsNormal) != 0 && (flags & kStaticsDense) == 0;
        case ID_VIEW_STATICS_DENSE:
            return (flags & kStaticsDense) != 0;
        default:
            return false;
    }
}

}  // namespace aerolane::tracksmith
