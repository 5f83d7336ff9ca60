/*
 * Builds a complete sample airport file in memory from a description, along with a list of what it
 * contains. After validation, Builder makes the objects' data list by list, drawing from one
 * seeded generator, so the order of draws shapes the result. Only then are file offsets assigned,
 * because they depend on the data sizes; the header and the links between records in turn depend
 * on the offsets. Records may lie in the file in another order than in their lists, and readers
 * follow the links.
 */
#include "samples/generator/airport_generator.h"

#include <array>
#include <cmath>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>

#include "samples/generator/airport_layout.h"
#include "samples/generator/byte_sink.h"
#include "samples/generator/flight_paths.h"
#include "samples/generator/local_frame.h"
#include "samples/generator/sample_random.h"
#include "samples/generator/track_writer.h"

namespace aerolane::samples {
namespace {

// Each entry is a mask of one or more classes, and one entry is picked per object. A class in
// several entries comes up more often: medium liners are in three of the nine.
constexpr std::uint16_t kFlightClasses[] = {
    kClassSmallLiner | kClassMediumLiner,
    kClassMediumLiner | kClassLargeLiner,
    kClassLargeLiner,
    kClassCommuter | kClassSmallLiner,
    kClassExecutive,
    kClassCargo | kClassLargeLiner,
    kClassExecutive | kClassTourism,
    kClassMilitary,
    kClassMediumLiner,
};
constexpr std::uint16_t kGroundClasses[] = {
    kClassMediumLiner | kClassLargeLiner,
    kClassSmallLiner | kClassCommuter,
    kClassGround,
    kClassExecutive | kClassTourism,
};
constexpr std::uint16_t kStaticClasses[] = {
    kClassMediumLiner, kClassLargeLiner | kClassCargo,       kClassCommuter, kClassExecutive,
    kClassGround,      kClassSmallLiner | kClassMediumLiner, kClassTourism,
};
constexpr const char* kAirlineCodes[] = {"ADS", "LGA", "RMC", "ALC", "NLX", "BSA", "HBS", "GLF"};

// Airline areas of the sample Areas.CFG: region 1 has 5, region 2 has 3.
constexpr int kRegionAreas[] = {5, 3};

// The table size comes from the array type, so the bound follows when entries are added. Each pick
// costs one draw.
template <typename T, std::size_t N>
T Pick(SampleRandom& random, const T (&table)[N]) {
    return table[random.Below(static_cast<std::uint32_t>(N))];
}

// A record in the making: data is what follows the record head. Track and Static fill in the
// content, while Build adds offset, list position and data size later.
struct BuiltObject {
    GeneratedObject info;
    std::vector<std::uint8_t> data;
};

// Keeps the input within what the file can hold: 16 slots and 16-bit counts. Ground tracks and
// statics share one slot, so 15 runways with statics fit, but 16 runways with a single static need
// 17 and are refused.
void Validate(const AirportDescription& description) {
    const bool groundSlot = description.groundTracks > 0 || description.statics > 0;
    const std::size_t slots = description.runways.size() + (groundSlot ? 1 : 0);
    if (slots > static_cast<std::size_t>(kRunwaySlotCount)) {
        throw std::invalid_argument("too many runways for 16 slots");
    }
    constexpr std::uint32_t kMaxCount = std::numeric_limits<std::uint16_t>::max();
    for (const RunwayDescription& runway : description.runways) {
        if (runway.number < 1 || runway.number > 36) {
            throw std::invalid_argument("runway number must be 1 to 36");
        }
        if (runway.suffix > 4) {
            throw std::invalid_argument("runway suffix index must be 0 to 4");
        }
        if (runway.approaches == 0 && runway.takeoffs == 0) {
            throw std::invalid_argument("a runway slot needs at least one object");
        }
        if (runway.approaches > kMaxCount || runway.takeoffs > kMaxCount) {
            throw std::invalid_argument("more than 65535 objects in one list");
        }
    }
    if (description.groundTracks > kMaxCount || description.statics > kMaxCount) {
        throw std::invalid_argument("more than 65535 objects in one list");
    }
}

// Good for one Build, which fills the lists and finally moves their contents out. The description
// is held by reference and must outlive the builder.
class Builder {
public:
    explicit Builder(const AirportDescription& description)
        : d_(description),
          random_(description.seed),
          latitude_(LatitudeUnitsFromDegrees(description.latitudeDeg)),
          longitude_(LongitudeUnitsFromDegrees(description.longitudeDeg)),
          frame_(latitude_, longitude_),
          layout_(description) {}

    GeneratedAirport Build();

private:
    void CommonFields(GeneratedObject& info, GeneratedKind kind, bool helipad);
    BuiltObject Track(GeneratedKind kind, std::size_t runway, std::size_t index);
    BuiltObject Static(std::size_t index);
    std::vector<std::pair<int, std::uint32_t>> FileOrder() const;

    const AirportDescription& d_;
    SampleRandom random_;
    // Declared ahead of frame_, whose constructor takes both values; members are initialised in
    // declaration order.
    std::int32_t latitude_;
    std::int32_t longitude_;
    LocalFrame frame_;
    AirportLayout layout_;
    // Two lists per slot: slot s owns 2s and 2s + 1. A runway slot holds approaches, then
    // takeoffs; the ground slot holds statics, then ground tracks.
    std::array<std::vector<BuiltObject>, kListCount> lists_;
    // Runway number in the high byte and suffix in the low one; unused slots stay zero.
    std::array<std::uint16_t, kRunwaySlotCount> slots_{};
    std::size_t tracks_ = 0;  // tracks made so far, for the step kind rotation
    std::size_t towed_ = 0;   // stands used by second pieces of approaches
};

void Builder::CommonFields(GeneratedObject& info, GeneratedKind kind, bool helipad) {
    info.kind = kind;
    const bool generated = random_.Chance(d_.generatedShare);
    if (d_.specialIds) {
        // Class code in bits 12..15 (codes 8 and up share the generated bit),
        // object identifier 4096..8191 stored less 4096.
        const int code = generated ? random_.Between(8, 13) : random_.Between(0, 7);
        const int identifier = random_.Between(4096, 8191);
        // Code 9 with identifier 5000 gives 36864 + 904 = 37768, or 0x9388: the code in the top
        // four bits, the identifier in the lower twelve. Kind and helipad have no influence in
        // this mode.
        info.classWord = static_cast<std::uint16_t>(code * 4096 + identifier - 4096);
    } else {
        std::uint16_t classes = 0;
        switch (kind) {
            case GeneratedKind::kApproach:
            case GeneratedKind::kTakeoff:
                classes = helipad ? kClassHelicopter : Pick(random_, kFlightClasses);
                break;
            case GeneratedKind::kGround:
                classes = Pick(random_, kGroundClasses);
                break;
            case GeneratedKind::kStatic:
                classes = Pick(random_, kStaticClasses);
                break;
        }
        info.classWord = static_cast<std::uint16_t>(classes | (generated ? kGeneratedMark : 0));
    }
    // Read back from the finished word, so the flag matches what is written to the file in both
    // modes.
    info.generated = (info.classWord & kGeneratedMark) != 0;
    if (random_.Chance(d_.areaShare)) {
        // Mostly the home region's airlines, some from the other region.
        const int home = d_.longitudeDeg < -30.0 ? 2 : 1;
        // Regions are 1 and 2, so 3 - home is the other one. The area range follows the region:
        // region 2, area 3 is stored as 515, or 0x0203.
        const int region = random_.Chance(0.8) ? home : 3 - home;
        const int area = random_.Between(1, kRegionAreas[region - 1]);
        info.areaCode = static_cast<std::uint16_t>(256 * region + area);
    }
    if (random_.Chance(d_.cogShare)) {
        // Stored as 16.16 fixed point: 2.5 becomes 163840.
        info.cogHeight =
            static_cast<std::int32_t>(std::lround(random_.Uniform(1.5, 5.0) * 65536.0));
        info.pitch = AngleUnits(random_.Uniform(-2.0, 3.0));
    }
}

BuiltObject Builder::Track(GeneratedKind kind, std::size_t runway, std::size_t index) {
    BuiltObject built;
    GeneratedObject& info = built.info;
    // The short circuit matters: ground tracks come with runway 0 as a filler, and an airport of
    // ground traffic alone has no runway to look up.
    const bool helipad = kind != GeneratedKind::kGround && layout_.Runway(runway).helipad;
    CommonFields(info, kind, helipad);

    const bool secondPiece = random_.Chance(d_.multiPieceShare);
    FlightPath path;
    switch (kind) {
        case GeneratedKind::kApproach:
            // Stands are dealt out by number: statics first, ground tracks next, approaches
            // beyond. With 4 statics and 3 ground tracks those take 0 to 3 and 4 to 6, and the
            // first approach gets 8. towed_ advances for every approach, with or without a second
            // piece.
            path = ApproachPath(layout_, layout_.Runway(runway), random_, secondPiece,
                                d_.statics + d_.groundTracks + 1 + towed_++);
            break;
        case GeneratedKind::kTakeoff:
            path = TakeoffPath(layout_.Runway(runway), random_, secondPiece);
            break;
        default:
            path = GroundPath(layout_, d_.statics + index, index, random_, secondPiece);
            break;
    }
    // Radio steps survive only when unknown blocks are wanted, and then in about half the tracks.
    // Without the option no draw is made, so switching it changes later random values as well.
    if (!d_.unknownBlocks || random_.Chance(0.5)) {
        std::erase_if(path.steps,
                      [](const PathStep& step) { return step.kind == PathStep::Kind::kRadio; });
    }
    StepKind steps = d_.steps;
    if (steps == StepKind::kMixed) {
        // Rotate so every file with a few tracks holds both step kinds.
        constexpr StepKind kRotation[] = {StepKind::kTime, StepKind::kSpeed, StepKind::kMixed};
        // tracks_ counts over all lists, so tracks 0, 1 and 2 get time, speed and mixed steps and
        // track 3 starts over with time.
        steps = kRotation[tracks_ % 3];
    }
    ++tracks_;

    TrackWriter writer(frame_, built.data, info);
    if (random_.Chance(d_.headerBlockShare)) {
        const std::string flight =
            std::string(Pick(random_, kAirlineCodes)) + std::to_string(random_.Between(100, 9899));
        // The second argument is a multiple of 4 from 16 to 64.
        writer.HeaderBlock(flight, 4 * static_cast<std::size_t>(random_.Between(4, 16)));
    }
    // Zero is passed on as it is; any other count is raised to at least 8, so 3 becomes 8 and 20
    // stays.
    const std::uint32_t samples = d_.samplesPerTrack == 0 ? 0 : std::max(d_.samplesPerTrack, 8U);
    info.seconds = EmitPath(path, steps, samples, writer);
    if (d_.endBlocks) {
        writer.EndBlock();
    }
    return built;
}

BuiltObject Builder::Static(std::size_t index) {
    BuiltObject built;
    GeneratedObject& info = built.info;
    CommonFields(info, GeneratedKind::kStatic, false);
    constexpr std::uint32_t kDensities[] = {1, 2, 4};
    const Stand stand = layout_.StandAt(index);
    // Densities cycle with the index, without a draw: stands 0 to 3 get 1, 2, 4 and 1.
    info.density = kDensities[index % 3];
    info.heading = stand.heading;
    info.position = frame_.At(stand.point);
    ByteSink sink(built.data);
    // The fields from here on take 48 bytes. Adding or dropping one also concerns
    // kStaticBlockSize, which is written as the block's size.
    sink.U16(kStaticBlock);
    sink.U16(static_cast<std::uint16_t>(kStaticBlockSize));
    sink.U32(info.density);
    sink.I64(info.position.latitudeFixed);
    sink.I64(info.position.longitudeFixed);
    sink.I64(info.position.altitudeFixed);
    sink.I32(0);  // pitch
    sink.I32(0);  // bank
    sink.U32(info.heading);
    sink.U32(static_cast<std::uint32_t>(index + 1));  // stand number
    return built;
}

// Gives the records' order in the file as pairs of list and ordinal. Editor order runs each list
// backwards, so three objects come as 2, 1, 0. Build calls this twice and relies on the same
// answer both times.
std::vector<std::pair<int, std::uint32_t>> Builder::FileOrder() const {
    std::vector<std::pair<int, std::uint32_t>> order;
    for (int list = 0; list < kListCount; ++list) {
        const auto count =
            static_cast<std::uint32_t>(lists_[static_cast<std::size_t>(list)].size());
        for (std::uint32_t j = 0; j < count; ++j) {
            order.emplace_back(list, d_.order == RecordOrder::kEditor ? count - 1 - j : j);
        }
    }
    if (d_.order == RecordOrder::kShuffled) {
        // A generator of its own, seeded anew on each call, makes the shuffle repeatable and
        // leaves random_ untouched.
        SampleRandom shuffle(d_.seed ^ 0x5EEDF11EU);
        for (std::size_t i = order.size(); i > 1; --i) {
            std::swap(order[i - 1], order[shuffle.Below(static_cast<std::uint32_t>(i))]);
        }
    }
    return order;
}

GeneratedAirport Builder::Build() {
    std::size_t slot = 0;
    for (std::size_t r = 0; r < d_.runways.size(); ++r, ++slot) {
        const RunwayDescription& runway = d_.runways[r];
        // Runway 27 with suffix 2 becomes 0x1B02.
        slots_[slot] = static_cast<std::uint16_t>(runway.number << 8 | runway.suffix);
        for (std::uint32_t j = 0; j < runway.approaches; ++j) {
            lists_[2 * slot].push_back(Track(GeneratedKind::kApproach, r, j));
        }
        for (std::uint32_t j = 0; j < runway.takeoffs; ++j) {
            lists_[2 * slot + 1].push_back(Track(GeneratedKind::kTakeoff, r, j));
        }
    }
    if (d_.groundTracks > 0 || d_.statics > 0) {
        // After the loop slot is the first free one; Validate has made sure it exists.
        slots_[slot] = static_cast<std::uint16_t>(kGroundSlotRunway << 8);
        for (std::uint32_t j = 0; j < d_.statics; ++j) {
            lists_[2 * slot].push_back(Static(j));
        }
        for (std::uint32_t j = 0; j < d_.groundTracks; ++j) {
            lists_[2 * slot + 1].push_back(Track(GeneratedKind::kGround, 0, j));
        }
    }

    // Place the records.
    const std::size_t head = d_.extendedRecords ? kExtendedRecordHead : kShortRecordHead;
    // Records follow the header without gaps, each taking its head and its data. The limit is
    // tested after every addition, so each offset stored, and the end of the file, fits in 32
    // bits.
    std::uint64_t offset = kAirportHeaderSize;
    for (const auto& [list, ordinal] : FileOrder()) {
        BuiltObject& object = lists_[static_cast<std::size_t>(list)][ordinal];
        object.info.fileOffset = static_cast<std::uint32_t>(offset);
        offset += head + object.data.size();
        if (offset > std::numeric_limits<std::uint32_t>::max()) {
            throw std::invalid_argument("the file would exceed 4 GiB");
        }
    }

    GeneratedAirport airport;
    AirportHeader& header = airport.header;
    std::memcpy(header.name, d_.name.data(), std::min(d_.name.size(), kAirportNameSize - 1));
    header.latitude = latitude_;
    header.longitude = longitude_;
    for (std::size_t k = 0; k < slots_.size(); ++k) {
        header.runwaySlots[k] = slots_[k];
    }
    bool manual = false;
    bool generated = false;
    for (std::size_t list = 0; list < lists_.size(); ++list) {
        auto& objects = lists_[list];
        header.counts[list] = static_cast<std::uint16_t>(objects.size());
        // The head is the object with ordinal 0, wherever it lies in the file. Zero can mark an
        // empty list because that offset belongs to the header.
        header.listHeads[list] = objects.empty() ? 0 : objects.front().info.fileOffset;
        for (std::size_t j = 0; j < objects.size(); ++j) {
            GeneratedObject& info = objects[j].info;
            info.list = static_cast<int>(list);
            info.ordinal = static_cast<std::uint32_t>(j);
            // Lists 2s and 2s + 1 both lead back to slot s, so lists 6 and 7 belong to slot 3.
            info.slotEntry = slots_[list / 2];
            info.dataSize = static_cast<std::uint32_t>(objects[j].data.size());
            (info.generated ? generated : manual) = true;
            if (!d_.extendedRecords) {
                // What a reader sees without the extended head.
                info.areaCode = 0;
                info.cogHeight = kIgnoreAngle;
                info.pitch = kIgnoreAngle;
            }
        }
    }
    // The manual and generated flags tell what was really built; an airport without objects has
    // neither.
    header.flags = (manual ? AF_MANUAL_OBJECTS : 0) | (generated ? AF_GENERATED_OBJECTS : 0) |
                   (d_.extendedRecords ? AF_EXTENDED_RECORDS : 0) |
                   (d_.specialIds ? AF_SPECIAL_IDS : 0);
    header.channelDelay = d_.channelDelay;
    std::memcpy(header.reserved, d_.reserved, sizeof header.reserved);

    airport.bytes.reserve(static_cast<std::size_t>(offset));
    ByteSink sink(airport.bytes);
    // The header goes out field by field, and its total must equal kAirportHeaderSize, where the
    // first record was placed; otherwise every stored offset would be wrong.
    sink.Text(std::string_view(header.name, sizeof header.name), kAirportNameSize);
    sink.I32(header.latitude);
    sink.I32(header.longitude);
    for (const std::uint16_t entry : header.runwaySlots) {
        sink.U16(entry);
    }
    for (const std::uint16_t count : header.counts) {
        sink.U16(count);
    }
    for (const std::uint32_t listHead : header.listHeads) {
        sink.U32(listHead);
    }
    sink.U32(header.flags);
    sink.U32(header.channelDelay);
    for (const std::uint8_t byte : header.reserved) {
        sink.U8(byte);
    }

    for (const auto& [list, ordinal] : FileOrder()) {
        const auto& objects = lists_[static_cast<std::size_t>(list)];
        const BuiltObject& object = objects[ordinal];
        // Links follow the ordinal, not the position in the file, and the last object gets 0. In
        // editor order they therefore point backwards.
        const std::uint32_t next =
            ordinal + 1 < objects.size() ? objects[ordinal + 1].info.fileOffset : 0;
        sink.U32(next);
        sink.U32(object.info.dataSize);
        sink.U16(object.info.classWord);
        // The short head is 4 + 4 + 2 = 10 bytes and the extended one 20. These sizes must agree
        // with the head used when the offsets were assigned.
        if (d_.extendedRecords) {
            sink.U16(object.info.areaCode);
            sink.I32(object.info.cogHeight);
            sink.I32(object.info.pitch);
        }
        airport.bytes.insert(airport.bytes.end(), object.data.begin(), object.data.end());
    }

    // Comes last because it empties the infos that the record loop reads. Objects are returned in
    // list order, not file order.
    for (auto& objects : lists_) {
        for (BuiltObject& object : objects) {
            airport.totalSampleBlocks += object.info.sampleBlocks;
            airport.objects.push_back(std::move(object.info));
        }
    }
    return airport;
}

}  // namespace

GeneratedAirport GenerateAirport(const AirportDescription& description) {
    // Must run first: Build indexes slots and lists without checking, and relies on the limits
    // tested here.
    Validate(description);
    return Builder(description).Build();
}

std::vector<std::uint8_t> GenerateAirportFile(const AirportDescription& description) {
    return GenerateAirport(description).bytes;
}

}  // namespace aerolane::samples
