/*
 * Walks the step blocks of each track and turns them into JSON entries in degrees, metres and
 * seconds. AddTrackSteps goes through the lists of the JSON dump and the document's linked objects
 * side by side, and skips lists of statics. StepsOf builds one track's array; time and speed come
 * from PointOnStep, with a longitude scale taken once from the header's latitude.
 */
#include "tools/stfile/step_json.h"

#include "common/fixed_point.h"
#include "common/units.h"
#include "tracksmith/document/object_kind.h"
#include "tracksmith/document/track_walk.h"
#include "tracksmith/views/map_layout.h"
#include "tracksmith/views/segment_points_at.h"

namespace aerolane::stfile {

namespace {

using tracksmith::TrackStep;

const char* BlockName(std::uint16_t type) {
    switch (type) {
        case tracksmith::kPositionBlock:
            return "position";
        case tracksmith::kSampleBlock:
            return "sample";
        default:
            return "wait";
    }
}

nlohmann::ordered_json StepsOf(std::span<const std::uint8_t> data, std::int32_t longitudeScale) {
    nlohmann::ordered_json steps = nlohmann::ordered_json::array();
    tracksmith::TrackWalk walk(data);
    TrackStep step;
    for (std::size_t index = 0; walk.NextStep(step); ++index) {
        const tracksmith::SegmentPoint point = tracksmith::PointOnStep(step, longitudeScale);
        nlohmann::ordered_json latitude;  // null for a wait before any position
        nlohmann::ordered_json longitude;
        if (step.position != nullptr) {
            // step.position already points at the coordinate triple, while the offset constants
            // count from further back, so the triple's own offset is taken off first.
            const auto field = [&](std::size_t offset) {
                return FixedToDouble(LoadLEUnchecked<std::int64_t>(
                    step.position + (offset - tracksmith::kPositionTripleOffset)));
            };
            latitude = LatitudeUnitsToDegrees(field(tracksmith::kTripleLatitudeOffset));
            longitude = field(tracksmith::kTripleLongitudeOffset) / kAngle32PerDegree;
        }
        steps.push_back({
            {"index", index},
            {"block", BlockName(step.type)},
            {"latitude", latitude},
            {"longitude", longitude},
            {"altitude_m", point.altitude},
            {"time_s", point.time},
            {"speed_ms", point.speed},
        });
    }
    return steps;
}

}  // namespace

void AddTrackSteps(const tracksmith::CTracksmithDoc& doc, nlohmann::ordered_json& json) {
    const std::int32_t longitudeScale = tracksmith::LongitudeScale(doc.Header().latitude);
    for (auto& list : json["lists"]) {
        // The number comes from the entry, since its place in the array need not match. Two
        // neighbours share a runway slot: lists 2 and 3 both use slot 1.
        const int index = list["index"].get<int>();
        const std::uint16_t slot = doc.Header().runwaySlots[index / 2];
        if (tracksmith::ObjectKindOf(slot, static_cast<std::uint16_t>(index)) ==
            tracksmith::ObjectKind::kStatic) {
            continue;
        }
        // Objects are paired by order alone, so the JSON must keep the document's order; the loop
        // ends with the shorter side.
        auto object = list["objects"].begin();
        for (const tracksmith::TrafficObject* o = doc.ListHead(index);
             o != nullptr && object != list["objects"].end(); o = o->Next(), ++object) {
            (*object)["steps"] = StepsOf(o->Data(), longitudeScale);
        }
    }
}

}  // namespace aerolane::stfile
