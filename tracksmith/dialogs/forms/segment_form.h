// The Track Segment dialog's values, exchanged with the map's segment edit.
#pragma once

namespace aerolane::tracksmith {

// Holds the speed and height choices of a track segment as plain values, with the ids of their
// controls; nothing is converted or checked here.
enum SegmentControlId : int {
    IDC_SEGMENT_CONSTANT_SPEED = 1038,
    IDC_SEGMENT_TARGET_SPEED = 1039,
    IDC_SEGMENT_SPEED = 1040,
    IDC_SEGMENT_CONSTANT_HEIGHT = 1041,
    IDC_SEGMENT_TARGET_HEIGHT = 1042,
    IDC_SEGMENT_HEIGHT = 1043,
    IDC_SEGMENT_CHANGE_SPEED = 1044,
    IDC_SEGMENT_CHANGE_HEIGHT = 1045,
};

inline constexpr int kSegmentConstant = 0;
inline constexpr int kSegmentTarget = 1;
inline constexpr int kSegmentNoMode = -1;  // no radio checked

struct SegmentForm {
    bool changeSpeed = false;
    int speedMode = kSegmentNoMode;
    double speedKnots = 0;
    bool changeHeight = false;
    int heightMode = kSegmentNoMode;
    double heightFeet = 0;

    // Each field counts, even a speed whose changeSpeed is false, and doubles are compared
    // exactly, so a tiny rounding difference makes two forms unequal.
    friend bool operator==(const SegmentForm&, const SegmentForm&) = default;
};

}  // namespace aerolane::tracksmith
