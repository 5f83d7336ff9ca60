#include "samples/generator/airport_generator.h"

#include <stdexcept>

namespace aerolane::samples {

GeneratedAirport GenerateAirport(const AirportDescription& /*description*/) {
    return GeneratedAirport{};
}

std::vector<std::uint8_t> GenerateAirportFile(const AirportDescription& description) {
    return GenerateAirport(description).bytes;
}

AirportDescription SampleAirport(std::string_view icao) {
    AirportDescription description;
    description.icao = std::string(icao);
    return description;
}

std::vector<std::string> SampleAirportIds() {
    return {"LIPZ", "EDDF", "KBOS", "LOWI"};
}

AirportDescription LargeAirport(std::size_t /*objects*/, std::uint32_t seed) {
    AirportDescription description;
    description.seed = seed;
    return description;
}

AirportDescription AirportWithSamples(std::size_t /*samples*/, std::uint32_t seed) {
    AirportDescription description;
    description.seed = seed;
    return description;
}

}  // namespace aerolane::samples
