#include "samples/generator/sample_simulator.h"

namespace aerolane::samples {

std::string SampleAreasConfig() {
    return {};
}
std::string SampleTempoIni() {
    return "[Defaults]\r\nInternal=0\r\n";
}

std::vector<std::filesystem::path> WriteSampleSimulator(
    const std::filesystem::path& /*main_folder*/) {
    return {};
}

}  // namespace aerolane::samples
