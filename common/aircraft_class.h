// Aircraft classes 0 to 14. Classes 12 and 13 exist as numbers (the converter
// keeps a library slot for each) but have no name and no control.
// A set of classes is a 16-bit mask with bit n for class n; bit 15 of the
// editor's class word is the document's "generated" flag, not a class.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace aerolane {

enum class AircraftClass : std::uint8_t {
    kExecutive = 0,
    kSmallLiner = 1,
    kMediumLiner = 2,
    kLargeLiner = 3,
    kTourism = 4,
    kMilitary = 5,
    kHelicopter = 6,
    kHistorical = 7,
    kGliderBalloonUltralight = 8,
    kCommuter = 9,
    kCargo = 10,
    kUserDefined = 11,
    kUnnamed12 = 12,
    kUnnamed13 = 13,
    kGround = 14,
};

inline constexpr int kAircraftClassCount = 15;

constexpr bool IsAircraftClass(int number) {
    return number >= 0 && number < kAircraftClassCount;
}
// Classes with a name, a check box and a radio button (all but 12 and 13).
constexpr bool IsNamedAircraftClass(int number) {
    return IsAircraftClass(number) && number != 12 && number != 13;
}

using ClassMask = std::uint16_t;

constexpr ClassMask ClassBit(int number) {
    return IsAircraftClass(number) ? static_cast<ClassMask>(1U << number) : ClassMask{0};
}
constexpr ClassMask ClassBit(AircraftClass c) {
    return ClassBit(static_cast<int>(c));
}
constexpr bool HasClass(ClassMask mask, int number) {
    return (mask & ClassBit(number)) != 0;
}

// Bits 0-11 and 14: the classes a user can tick.
inline constexpr ClassMask kNamedClassMask = 0x4FFF;
// Bits 0-14: every class number.
inline constexpr ClassMask kAllClassMask = 0x7FFF;

// The editor's class labels. (The converter's dialog spells class 8
// "Glider, baloon, ultralight"; that label is its own resource text.)
inline constexpr std::array<std::string_view, kAircraftClassCount> kAircraftClassNames = {
    "Executive",
    "Small Liner",
    "Medium Liner",
    "Large Liner",
    "Tourism",
    "Military",
    "Helicopter",
    "Historical",
    "Glider, balloon, ultralight",
    "Commuter",
    "Cargo",
    "User defined",
    "",
    "",
    "Ground",
};

// The converter's two-letter list abbreviations, stored as 3-byte texts
// (two characters and a terminator) indexed by class number. Classes 12 and
// 13 show the number one above their own.
inline constexpr char kAircraftClassAbbreviations[kAircraftClassCount][3] = {
    "EX", "SL", "ML", "LL", "TR", "MI", "HL", "HI", "GL", "CO", "CA", "US", "13", "14", "GR",
};

// Empty for 12, 13 and numbers outside 0..14.
constexpr std::string_view AircraftClassName(int number) {
    return IsAircraftClass(number) ? kAircraftClassNames[static_cast<std::size_t>(number)]
                                   : std::string_view{};
}

// Empty for numbers outside 0..14.
constexpr std::string_view AircraftClassAbbreviation(int number) {
    return IsAircraftClass(number)
               ? std::string_view(kAircraftClassAbbreviations[static_cast<std::size_t>(number)], 2)
               : std::string_view{};
}

}  // namespace aerolane
