// Ready-made airport descriptions. Reference points are the public
// coordinates of real airports; runways follow their layouts loosely.
#include <algorithm>
#include <stdexcept>
#include <string>

#include "common/ascii_case.h"
#include "samples/generator/airport_generator.h"

namespace aerolane::samples {
namespace {

RunwayDescription Runway(std::uint8_t number, std::uint8_t suffix, std::uint32_t approaches,
                         std::uint32_t takeoffs) {
    RunwayDescription runway;
    runway.number = number;
    runway.suffix = suffix;
    runway.approaches = approaches;
    runway.takeoffs = takeoffs;
    return runway;
}

constexpr std::uint8_t kNone = 0;
constexpr std::uint8_t kLeft = 1;
constexpr std::uint8_t kCentre = 2;
constexpr std::uint8_t kRight = 3;
constexpr std::uint8_t kHelipad = 4;

// Runways for the large descriptions, one per slot.
const RunwayDescription kManyRunways[] = {
    Runway(7, kLeft, 0, 0),  Runway(25, kRight, 0, 0), Runway(7, kRight, 0, 0),
    Runway(25, kLeft, 0, 0), Runway(7, kCentre, 0, 0), Runway(25, kCentre, 0, 0),
    Runway(18, kNone, 0, 0), Runway(36, kNone, 0, 0),  Runway(13, kNone, 0, 0),
    Runway(31, kNone, 0, 0), Runway(4, kLeft, 0, 0),   Runway(22, kRight, 0, 0),
    Runway(4, kRight, 0, 0), Runway(22, kLeft, 0, 0),  Runway(9, kHelipad, 0, 0),
};

// Name, place and seed only, with no runways or traffic; the EDDF sample and the two large
// descriptions each fill in the rest.
AirportDescription Frankfurt(std::uint32_t seed) {
    AirportDescription d;
    d.name = "Frankfurt Main";
    d.icao = "EDDF";
    d.latitudeDeg = 50.033;
    d.longitudeDeg = 8.570;
    d.elevationM = 111.0;
    d.seed = seed;
    return d;
}

}  // namespace

// Has to match the ids SampleAirport knows, since it throws for others.
std::vector<std::string> SampleAirportIds() {
    return {"LIPZ", "EDDF", "KBOS", "LOWI"};
}

// The id is compared in upper case, so "lipz" works too. Fields a branch doesn't set keep the
// defaults of AirportDescription.
AirportDescription SampleAirport(std::string_view icao) {
    const std::string id = UpperAscii(icao);
    AirportDescription d;
    if (id == "LIPZ") {
        d.name = "Venezia Tessera";
        d.icao = id;
        d.latitudeDeg = 45.505;
        d.longitudeDeg = 12.352;
        d.elevationM = 2.0;
        d.runways = {Runway(4, kRight, 6, 6), Runway(22, kLeft, 4, 4), Runway(4, kLeft, 2, 1),
                     Runway(22, kRight, 1, 2)};
        d.groundTracks = 8;
        d.statics = 30;
        d.generatedShare = 0.3;
        d.channelDelay = 120;
        d.seed = 4505;
    } else if (id == "EDDF") {
        // Replaces the whole description, so it has to come before the other fields are set.
        d = Frankfurt(5003);
        d.runways = {Runway(7, kLeft, 5, 3),   Runway(7, kRight, 3, 5),   Runway(25, kLeft, 4, 2),
                     Runway(25, kRight, 2, 4), Runway(7, kCentre, 2, 2),  Runway(25, kCentre, 2, 2),
                     Runway(18, kNone, 0, 6),  Runway(36, kHelipad, 1, 1)};
        d.groundTracks = 12;
        d.statics = 60;
        d.generatedShare = 0.5;
        d.headerBlockShare = 0.4;
        d.channelDelay = 300;
        d.order = RecordOrder::kForward;
    } else if (id == "KBOS") {
        d.name = "Boston Logan Intl";
        d.icao = id;
        d.latitudeDeg = 42.363;
        d.longitudeDeg = -71.006;
        d.elevationM = 6.0;
        d.runways = {Runway(4, kRight, 4, 3), Runway(22, kLeft, 3, 4), Runway(27, kNone, 3, 0),
                     Runway(33, kLeft, 2, 3)};
        d.groundTracks = 4;
        d.statics = 10;
        d.generatedShare = 1.0;  // an automatically made file only
        d.order = RecordOrder::kShuffled;
        d.seed = 4236;
    } else if (id == "LOWI") {
        d.name = "Innsbruck Kranebitten";
        d.icao = id;
        d.latitudeDeg = 47.260;
        d.longitudeDeg = 11.344;
        d.elevationM = 581.0;
        d.runways = {Runway(8, kNone, 3, 2), Runway(26, kNone, 2, 3)};
        d.groundTracks = 3;
        d.statics = 12;
        d.generatedShare = 0.2;
        d.extendedRecords = false;  // an old file with short record heads
        d.specialIds = true;
        d.steps = StepKind::kTime;
        d.channelDelay = 89;
        d.seed = 4726;
    } else {
        throw std::invalid_argument("unknown sample airport: " + id);
    }
    return d;
}

// Keeps the place, the id and the remaining settings of LIPZ, and replaces its runway list rather
// than adding to it. One approach, one takeoff, one ground track and three statics make 6 objects.
AirportDescription SmallAirport(std::uint32_t seed) {
    AirportDescription d = SampleAirport("LIPZ");
    d.name = "Venezia Tessera (small)";
    d.runways = {Runway(4, kRight, 1, 1)};
    d.groundTracks = 1;
    d.statics = 3;
    d.samplesPerTrack = 8;
    d.headerBlockShare = 0.5;
    d.seed = seed;
    return d;
}

// Spreads `objects` over statics, ground tracks and runway lists so that the total is exact and no
// list exceeds 65535. Statics and ground tracks take 35 and 15 percent, rounded down, and flights
// get the rest: 1000 objects give 350, 150 and 500.
AirportDescription LargeAirport(std::size_t objects, std::uint32_t seed) {
    constexpr std::size_t kListLimit = 65535;
    constexpr std::size_t kRunwayLimit = sizeof kManyRunways / sizeof kManyRunways[0];
    // Fifteen runways have 30 lists, and statics and ground tracks add two, so the bound is 32 *
    // 65535 = 2097120. At that count both ground lists are capped and the other 1966050 objects
    // fill the 30 runway lists exactly.
    if (objects == 0 || objects > kListLimit * (2 * kRunwayLimit + 2)) {
        throw std::invalid_argument("object count out of range");
    }
    AirportDescription d = Frankfurt(seed);
    d.name = "Frankfurt Main (large)";
    d.samplesPerTrack = 8;
    d.generatedShare = 0.5;
    d.statics = static_cast<std::uint32_t>(std::min(objects * 35 / 100, kListLimit));
    d.groundTracks = static_cast<std::uint32_t>(std::min(objects * 15 / 100, kListLimit));
    std::size_t flights = objects - d.statics - d.groundTracks;
    // Four runways unless more lists are needed; never more runways than
    // flights, since a slot needs an object.
    std::size_t runways =
        std::max<std::size_t>(4, (flights + 2 * kListLimit - 1) / (2 * kListLimit));
    // For 3 flights this cuts four runways to two, which get 1 + 1 and 1 + 0.
    runways = std::min(runways, (flights + 1) / 2);
    if (runways > kRunwayLimit) {
        // Fill the runway lists and put the rest on the ground.
        runways = kRunwayLimit;
    }
    const std::size_t lists = 2 * runways;
    if (runways > 0 && flights > lists * kListLimit) {
        const std::size_t spill = flights - lists * kListLimit;
        flights -= spill;
        d.statics += static_cast<std::uint32_t>(std::min(spill, kListLimit - d.statics));
        d.groundTracks = static_cast<std::uint32_t>(objects - flights - d.statics);
    }
    for (std::size_t r = 0; r < runways; ++r) {
        RunwayDescription runway = kManyRunways[r];
        // Lists are numbered 2r for approaches and 2r + 1 for takeoffs, and the first `extra` of
        // them take one more. With 500 flights on four runways base is 62 and extra is 4, so
        // runways 0 and 1 get 63 + 63, runways 2 and 3 get 62 + 62.
        const std::size_t base = flights / lists;
        const std::size_t extra = flights % lists;
        runway.approaches = static_cast<std::uint32_t>(base + (2 * r < extra ? 1 : 0));
        runway.takeoffs = static_cast<std::uint32_t>(base + (2 * r + 1 < extra ? 1 : 0));
        d.runways.push_back(runway);
    }
    return d;
}

AirportDescription AirportWithSamples(std::size_t samples, std::uint32_t seed) {
    constexpr std::size_t kPerTrack = 1000;
    AirportDescription d = Frankfurt(seed);
    d.name = "Frankfurt Main (long tracks)";
    // Time steps only: a track's summed step values stay well inside 32 bits.
    d.steps = StepKind::kTime;
    // From 8000 samples on, a track has 1000; below that the samples are cut into about eight
    // tracks, none shorter than 8.
    const std::size_t perTrack =
        samples >= 8 * kPerTrack ? kPerTrack : std::max<std::size_t>(8, samples / 8);
    // Rounds up to whole tracks, so the total can exceed the request: 4100 samples give 512 a
    // track and 9 tracks, 4608 in all.
    const std::size_t tracks = std::max<std::size_t>(1, (samples + perTrack - 1) / perTrack);
    if (tracks > 8 * std::size_t{65535}) {
        throw std::invalid_argument("sample count out of range");
    }
    d.samplesPerTrack = static_cast<std::uint32_t>(perTrack);
    // Four runways share the flights; a ninth of the tracks taxi.
    const std::size_t ground = tracks / 9;
    // At the limit of 524280 tracks, 466027 are flights, which puts at most 58254 in each of the
    // eight runway lists, below 65535.
    const std::size_t flights = tracks - ground;
    d.groundTracks = static_cast<std::uint32_t>(ground);
    d.statics = 64;
    for (std::size_t r = 0; r < 4; ++r) {
        RunwayDescription runway = kManyRunways[r];
        runway.approaches = static_cast<std::uint32_t>(flights / 8 + (2 * r < flights % 8 ? 1 : 0));
        runway.takeoffs =
            static_cast<std::uint32_t>(flights / 8 + (2 * r + 1 < flights % 8 ? 1 : 0));
        // Few samples leave runways without flights, and those are dropped: 20 samples make 3
        // tracks of 8, so runway 0 gets 1 + 1, runway 1 gets 1 + 0 and the last two are left out.
        if (runway.approaches + runway.takeoffs > 0) {
            d.runways.push_back(runway);
        }
    }
    return d;
}

}  // namespace aerolane::samples
