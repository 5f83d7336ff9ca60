// Simulator units and the conversions the editor shows them in.
// Latitude counts 10,001,750 units per 90 degrees (about a metre each);
// longitude and 32-bit angles count 2^32 per turn; 16-bit angles 65536 per
// turn; altitude is metres. The display constants are the exact ones the
// program has always used, so shown values and round trips stay as users know
// them (they are deliberately not derived from 0.3048 and 1852/3600).
#pragma once

#include <cmath>
#include <cstdint>

#include "common/saturating.h"

namespace aerolane {

// --- Latitude ---------------------------------------------------------------
inline constexpr std::int32_t kLatitudeUnitsPer90Degrees = 10'001'750;
inline constexpr double kLatitudeUnitsPerDegree = kLatitudeUnitsPer90Degrees / 90.0;
// Latitude units to radians as the map projection uses it (very nearly
// pi/2 / 10,001,750).
inline constexpr double kLatitudeUnitToRadian = 1.5705214767132242e-7;

constexpr double LatitudeUnitsToDegrees(double units) {
    return units / kLatitudeUnitsPerDegree;
}
constexpr double DegreesToLatitudeUnits(double degrees) {
    return degrees * kLatitudeUnitsPerDegree;
}

// --- Longitude and 32-bit angles (2^32 per turn) ------------------------------
inline constexpr double kAngle32PerTurn = 4294967296.0;
inline constexpr double kAngle32PerDegree = kAngle32PerTurn / 360.0;
// Longitude units per metre on the equator (2^32 / 40,000,000 m).
inline constexpr double kLongitudeUnitsPerMetreAtEquator = 107.3741824;
// The pitch factor the property dialogs store with (2^32 / 360, rounded).
inline constexpr double kPitchUnitsPerDegree = 11930464.711111;
// Half a turn; also the "ignore" marker of pitch and centre-of-gravity fields.
inline constexpr std::uint32_t kIgnoreValue = 0x80000000U;

// A signed longitude or angle in degrees (-180 .. 180 for the full range).
constexpr double Angle32ToDegrees(std::int32_t units) {
    return units / kAngle32PerDegree;
}
// An unsigned heading in degrees (0 .. 360).
constexpr double Heading32ToDegrees(std::uint32_t units) {
    return units / kAngle32PerDegree;
}
// Degrees to 32-bit angle units, wrapping modulo one turn, rounded to nearest.
inline std::uint32_t DegreesToAngle32(double degrees) {
    double turns = degrees / 360.0;
    turns -= std::floor(turns);
    const double units = std::nearbyint(turns * kAngle32PerTurn);
    // 360 degrees minus less than half a unit rounds up to a whole turn.
    return units >= kAngle32PerTurn ? 0U : static_cast<std::uint32_t>(units);
}

// Pitch as the property dialogs show it (single precision, so the ignore value
// shows as -180) and store it: floor(degrees * 11930464.711111 + 0.5).
constexpr float PitchToDegrees(std::int32_t pitch) {
    return static_cast<float>(pitch * (360.0 / kAngle32PerTurn));
}
inline std::int32_t DegreesToPitch(double degrees) {
    return SaturatingRound32(degrees * kPitchUnitsPerDegree);
}

// --- 16-bit angles (65536 per turn) -----------------------------------------
inline constexpr std::uint32_t kAngle16PerTurn = 65536;
constexpr std::uint32_t Angle16ToAngle32(std::uint16_t angle) {
    return static_cast<std::uint32_t>(angle) << 16;
}
constexpr std::uint16_t Angle32ToAngle16(std::uint32_t angle) {
    return static_cast<std::uint16_t>(angle >> 16);
}
constexpr double Angle16ToDegrees(std::uint16_t angle) {
    return angle * (360.0 / kAngle16PerTurn);
}

// --- Time ---------------------------------------------------------------------
// Track time steps and durations count 1/32768 s; waits count 1/256 s.
inline constexpr std::int32_t kTrackTicksPerSecond = 32768;
inline constexpr std::int32_t kWaitTicksPerSecond = 256;
inline constexpr std::int32_t kTrackTicksPerWaitTick = kTrackTicksPerSecond / kWaitTicksPerSecond;

constexpr double TrackTicksToSeconds(double ticks) {
    return ticks / kTrackTicksPerSecond;
}
// Truncates toward zero, as time steps are written.
constexpr std::int64_t SecondsToTrackTicks(double seconds) {
    return static_cast<std::int64_t>(seconds * kTrackTicksPerSecond);
}
constexpr std::int64_t WaitToTrackTicks(std::int32_t wait) {
    return static_cast<std::int64_t>(wait) * kTrackTicksPerWaitTick;
}
constexpr double WaitTicksToSeconds(double wait) {
    return wait / kWaitTicksPerSecond;
}

// --- Speed --------------------------------------------------------------------
// Sample speeds count 1/65536 m/s.
inline constexpr double kSpeedUnitsPerMetrePerSecond = 65536.0;

// --- Display units ------------------------------------------------------------
inline constexpr double kFeetPerMetre = 3.28083;
inline constexpr double kMetresPerFoot = 0.30480091927957254;
inline constexpr double kKnotsPerMetrePerSecond = 1.9435615124366;
inline constexpr double kMetresPerSecondPerKnot = 0.514519346880008;

constexpr double MetresToFeet(double metres) {
    return metres * kFeetPerMetre;
}
constexpr double FeetToMetres(double feet) {
    return feet * kMetresPerFoot;
}
constexpr double MetresPerSecondToKnots(double mps) {
    return mps * kKnotsPerMetrePerSecond;
}
constexpr double KnotsToMetresPerSecond(double knots) {
    return knots * kMetresPerSecondPerKnot;
}

}  // namespace aerolane
