// Seeds of the registry and flight-model fuzz targets. With --air: the
// sample aircraft's flight models. Otherwise registry and area index pairs
// as the registry saves them: empty, three aircraft in two classes and
// areas, and the same with a short last record.
#include <cstring>
#include <string>

#include "fuzz/registry_fuzz_input.h"
#include "fuzz/seed_folder.h"
#include "planewright/registry/area_index.h"
#include "planewright/registry/converted_record.h"
#include "samples/generator/sample_aircraft.h"

namespace {

using namespace aerolane;
using namespace aerolane::planewright;

ConvertedRecord Rec(std::uint32_t classNumber, std::uint32_t slot, AreaCode area,
                    const char* title) {
    ConvertedRecord record;
    record.classNumber = classNumber;
    record.slot = slot;
    record.serial = slot;
    record.areaCode = area;
    record.airA = 0x11170;
    record.airB = 0x02400000;
    record.flagsLow = 256;
    record.title = title;
    return record;
}

}  // namespace

int main(int argc, char** argv) {
    const auto folder = fuzz::SeedFolder(argc, argv, "make_registry_seeds FOLDER [--air]", 1);
    if (!folder) {
        return 2;
    }
    if (argc == 3 && std::strcmp(argv[2], "--air") == 0) {
        int index = 0;
        for (const samples::SampleFileBytes& file : samples::SampleAircraftFiles()) {
            if (file.path.extension() == ".air") {
                fuzz::WriteSeed(*folder / ("air_" + std::to_string(index++)), file.bytes);
            }
        }
        return 0;
    }
    const std::vector<ConvertedRecord> records = {
        Rec(2, 1, 513, "Sample Jet 320 Adria Skyways"), Rec(2, 2, 0, "Sample Jet 320 Laguna Air"),
        Rec(10, 1, 257, "Sample Jet 320 Rhein-Main Cargo")};
    RegistryHeader header;
    header.count[2] = 2;
    header.highestSlot[2] = 2;
    header.count[10] = 1;
    header.highestSlot[10] = 1;
    fuzz::RegistryFuzzInput empty{EncodeRegistryFile({}, {}), BuildAreaIndex({})};
    fuzz::WriteSeed(*folder / "empty", fuzz::JoinRegistryInput(empty));
    fuzz::RegistryFuzzInput three{EncodeRegistryFile(header, records), BuildAreaIndex(records)};
    fuzz::WriteSeed(*folder / "three", fuzz::JoinRegistryInput(three));
    three.registry.resize(three.registry.size() - 100);
    fuzz::WriteSeed(*folder / "short_tail", fuzz::JoinRegistryInput(three));
    return 0;
}
