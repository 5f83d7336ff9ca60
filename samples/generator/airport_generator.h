// Deterministic generator of airport traffic files (".st"). It writes the
// bytes itself, so the files it makes are an independent check of the
// editor's reader; it links against nothing of the editor.
//
// Same description (seed included) -> same bytes. The PRNG is std::mt19937
// with our own distributions; positions are computed in double precision, so
// a different maths library could in rare cases round one position unit
// differently.
//
// Block layouts written (offsets from the block start, little-endian):
//
//   0x809 header block   variable, 16..64 bytes: +0 type, +2 i16 length (same
//                        as the 32-bit one), +4 u32 length, +8 zero-padded
//                        flight text (airline code and flight number)
//   0x807 position block 40 bytes: +4 position record (latitude, longitude,
//                        altitude 32.32; pitch i32, bank i32, heading u32)
//   0x205 sample block   48 bytes: +4 position record as above, +40 u32 step
//                        value, +44 u8 flags (bit 7 time step in 1/32768 s,
//                        else speed in 1/65536 m/s; bit 0 gear down, bit 1
//                        lights on), +45 three zero bytes
//   0x100 wait block     8 bytes: +4 i32 wait in 1/256 s
//   0x40c marker block   4 bytes
//   0x340 static block   48 bytes: +4 u32 density mask (1, 2 or 4), +8
//                        latitude, +16 longitude, +24 altitude (32.32), +32 i32
//                        pitch, +36 i32 bank, +40 u32 heading, +44 u32 parking
//                        stand number
//   0x0a01 radio block   12 bytes: +4 u32 frequency in kHz, +8 u32 zero; a
//                        block type the editor does not know (stepped over)
//   0x0001 end block     32 bytes, zero: closes a track when requested, so
//                        every position and sample block lies before the
//                        track walk's limit (data size - 32)
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/aircraft_class.h"
#include "common/airport_header.h"

namespace aerolane::samples {

// Block types.
inline constexpr std::uint16_t kHeaderBlock = 0x809;
inline constexpr std::uint16_t kPositionBlock = 0x807;
inline constexpr std::uint16_t kSampleBlock = 0x205;
inline constexpr std::uint16_t kWaitBlock = 0x100;
inline constexpr std::uint16_t kMarkerBlock = 0x40c;
inline constexpr std::uint16_t kStaticBlock = 0x340;
inline constexpr std::uint16_t kRadioBlock = 0x0a01;
inline constexpr std::uint16_t kEndBlock = 0x0001;

// Block sizes.
inline constexpr std::size_t kPositionBlockSize = 40;
inline constexpr std::size_t kSampleBlockSize = 48;
inline constexpr std::size_t kWaitBlockSize = 8;
inline constexpr std::size_t kMarkerBlockSize = 4;
inline constexpr std::size_t kStaticBlockSize = 48;
inline constexpr std::size_t kRadioBlockSize = 12;
inline constexpr std::size_t kEndBlockSize = 32;
inline constexpr std::size_t kMinHeaderBlockSize = 16;
inline constexpr std::size_t kMaxHeaderBlockSize = 64;

// Field offsets inside blocks.
inline constexpr std::size_t kBlockTripleOffset = 4;  // position and sample blocks
inline constexpr std::size_t kSampleStepOffset = 40;
inline constexpr std::size_t kSampleFlagsOffset = 44;
inline constexpr std::uint8_t kSampleTimeStepFlag = 0x80;
inline constexpr std::size_t kStaticDensityOffset = 4;
inline constexpr std::size_t kStaticLatitudeOffset = 8;
inline constexpr std::size_t kStaticLongitudeOffset = 16;
inline constexpr std::size_t kStaticHeadingOffset = 40;

// Record heads.
inline constexpr std::size_t kShortRecordHead = 10;
inline constexpr std::size_t kExtendedRecordHead = 20;

// Class word bits (normal form).
inline constexpr std::uint16_t kClassExecutive = ClassBit(AircraftClass::kExecutive);
inline constexpr std::uint16_t kClassSmallLiner = ClassBit(AircraftClass::kSmallLiner);
inline constexpr std::uint16_t kClassMediumLiner = ClassBit(AircraftClass::kMediumLiner);
inline constexpr std::uint16_t kClassLargeLiner = ClassBit(AircraftClass::kLargeLiner);
inline constexpr std::uint16_t kClassTourism = ClassBit(AircraftClass::kTourism);
inline constexpr std::uint16_t kClassMilitary = ClassBit(AircraftClass::kMilitary);
inline constexpr std::uint16_t kClassHelicopter = ClassBit(AircraftClass::kHelicopter);
inline constexpr std::uint16_t kClassCommuter = ClassBit(AircraftClass::kCommuter);
inline constexpr std::uint16_t kClassCargo = ClassBit(AircraftClass::kCargo);
inline constexpr std::uint16_t kClassGround = ClassBit(AircraftClass::kGround);
inline constexpr std::uint16_t kGeneratedMark = 0x8000;

inline constexpr std::int32_t kIgnoreAngle = static_cast<std::int32_t>(0x80000000U);

// Which step kind the sample blocks of a track use.
enum class StepKind {
    kTime,   // every sample carries a time step (flag bit 7 set)
    kSpeed,  // every sample carries a speed (flag bit 7 clear)
    kMixed,  // tracks choose per segment: time steps in the air, speeds on the ground
};

// Order of the records in the file. The editor writes Editor order; a reader
// must accept any.
enum class RecordOrder {
    kEditor,    // list 0 first, each list's records in reverse list order
    kForward,   // list 0 first, each list in list order
    kShuffled,  // all records in a seeded random order
};

struct RunwayDescription {
    std::uint8_t number = 9;  // 1 .. 36; the runway heading is number x 10 degrees
    std::uint8_t suffix = 0;  // 0 none, 1 L, 2 C, 3 R, 4 H
    std::uint32_t approaches = 0;
    std::uint32_t takeoffs = 0;
};

struct AirportDescription {
    std::string name = "Sample Airport";  // at most 31 characters are stored
    std::string icao = "ZZZZ";            // used for file names only
    double latitudeDeg = 0.0;             // reference point, north positive
    double longitudeDeg = 0.0;            // east positive
    double elevationM = 0.0;
    // One slot each, in this order: at most 16, or 15 when there are ground
    // tracks or statics (they take the slot after the runways).
    std::vector<RunwayDescription> runways;
    std::uint32_t groundTracks = 0;
    std::uint32_t statics = 0;
    // Share of the tracks and statics that carry the generated mark (0 .. 1).
    // With special IDs it is the share with class codes 8 to 13, which occupy
    // the same bit.
    double generatedShare = 0.0;
    // 0: realistic sample spacing; otherwise exactly this many sample blocks
    // per approach, take-off and ground track (at least 8 are made).
    std::uint32_t samplesPerTrack = 0;
    StepKind steps = StepKind::kMixed;
    bool extendedRecords = true;
    // Share of the tracks that start with a header block (0 .. 1).
    double headerBlockShare = 0.25;
    // Share of the tracks that have a second piece (a later position block).
    double multiPieceShare = 0.15;
    // Close tracks with an end block of 32 bytes.
    bool endBlocks = true;
    // Add an unknown (radio) block to some tracks.
    bool unknownBlocks = true;
    // Class words in the special aircraft ID form (and AF_SPECIAL_IDS).
    bool specialIds = false;
    // Share of the objects that carry an airline area code (0 .. 1); codes
    // refer to the sample Areas.CFG (regions 1 and 2).
    double areaShare = 0.5;
    // Share of the objects with a real centre-of-gravity height and pitch;
    // the others carry the ignore value.
    double cogShare = 0.3;
    std::uint32_t channelDelay = 0;  // seconds
    std::uint8_t reserved[8] = {};   // header bytes 272..279 as written
    RecordOrder order = RecordOrder::kEditor;
    std::uint32_t seed = 1;
};

// Integer parts of a position as the map projects it, plus the full values.
struct GeneratedPosition {
    std::int32_t latitude = 0;   // latitude units
    std::int32_t longitude = 0;  // longitude units
    double altitudeM = 0.0;
    std::int64_t latitudeFixed = 0;  // 32.32 as stored
    std::int64_t longitudeFixed = 0;
    std::int64_t altitudeFixed = 0;
};

enum class GeneratedKind { kApproach = 0, kTakeoff = 1, kGround = 2, kStatic = 3 };

// One object as written, in document order (list 0 .. 31, each along its
// links from the head).
struct GeneratedObject {
    int list = 0;               // 0 .. 31
    std::uint32_t ordinal = 0;  // position in its list
    GeneratedKind kind = GeneratedKind::kStatic;
    std::uint16_t slotEntry = 0;
    std::uint16_t classWord = 0;
    std::uint16_t areaCode = 0;
    std::int32_t cogHeight = kIgnoreAngle;  // 16.16 metres
    std::int32_t pitch = kIgnoreAngle;
    std::uint32_t fileOffset = 0;  // record offset in the file
    std::uint32_t dataSize = 0;
    bool generated = false;  // bit 15 of the class word

    // Tracks.
    std::size_t sampleBlocks = 0;
    std::size_t timeSamples = 0;   // of which with flag bit 7 set
    std::size_t speedSamples = 0;  // of which with flag bit 7 clear
    std::size_t waitBlocks = 0;
    std::size_t markerBlocks = 0;
    bool hasHeaderBlock = false;
    bool hasEndBlock = false;
    GeneratedPosition first;                     // the first position block
    GeneratedPosition last;                      // the last position or sample block
    std::vector<GeneratedPosition> pieceStarts;  // every position block, first included
    std::vector<GeneratedPosition> markers;      // current position at each marker block
    // Sum of every sample's step value plus every wait x 128, the way the map
    // fills the cached duration.
    std::int64_t stepSum = 0;
    double seconds = 0.0;  // the track's physical duration

    // Statics.
    GeneratedPosition position;
    std::uint32_t density = 0;
    std::uint32_t heading = 0;  // 2^32 = 360 degrees
};

struct GeneratedAirport {
    std::vector<std::uint8_t> bytes;
    AirportHeader header{};  // as written (list heads hold file offsets)
    std::vector<GeneratedObject> objects;
    std::size_t totalSampleBlocks = 0;
};

// Throws std::invalid_argument for descriptions that cannot be written (more
// than 15 runways, a runway without objects, a list above 65535 objects, bad
// runway number or suffix).
GeneratedAirport GenerateAirport(const AirportDescription& description);
std::vector<std::uint8_t> GenerateAirportFile(const AirportDescription& description);

// Ready-made descriptions. Known ids: LIPZ, EDDF, KBOS (generated objects
// only), LOWI (short record heads, special IDs). Throws std::invalid_argument
// for other ids.
AirportDescription SampleAirport(std::string_view icao);
std::vector<std::string> SampleAirportIds();

// A small file (one runway, a few objects, short tracks) of about 2 KB, for
// fuzzing seeds and quick fixtures.
AirportDescription SmallAirport(std::uint32_t seed);

// Exactly `objects` objects (at least 1) spread over runways, ground tracks
// and statics, with short tracks.
AirportDescription LargeAirport(std::size_t objects, std::uint32_t seed);

// Tracks holding a total of at least `samples` sample blocks.
AirportDescription AirportWithSamples(std::size_t samples, std::uint32_t seed);

}  // namespace aerolane::samples
