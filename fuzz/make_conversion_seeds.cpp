// Seeds of fuzz_model_conversion: the generator's test aircraft, each model
// file turned into the head and image the target maps.
#include <string>

#include "fuzz/conversion_fuzz_input.h"
#include "fuzz/seed_folder.h"
#include "samples/generator/test_aircraft.h"

// Turns each test aircraft's model file into one seed named after its key. Header words supply the
// length, count and code position, and the rest of the file from the code or the resource onwards
// becomes the image.
int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_conversion_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    for (const aerolane::samples::TestAircraft& aircraft : aerolane::samples::TestAircraftSet()) {
        const auto& file = aircraft.modelFile;
        const auto word = [&file](std::size_t at) {
            // A word that does not fit in the file reads as 0.
            return aerolane::LoadLE<std::uint32_t>(file, at).value_or(0);
        };
        aerolane::fuzz::ConversionInput input;
        // The size test must come first, as the tag is read from bytes 20 to 23.
        input.aaf5 =
            file.size() >= 24 && std::string(file.begin() + 20, file.begin() + 24) == "AAF5";
        input.marker =
            word(aerolane::samples::kTestModelMarkerOffset) == aerolane::samples::kTestModelMarker;
        input.length = word(12);
        input.count = word(16);
        const std::uint32_t codeAt = word(8);
        if (word(4) == 2) {
            const std::uint32_t resourceAt = word(24);
            input.resourceLookup = 1;
            input.resourceSize = word(28);
            // The image starts at the resource here, so the code position is made relative to it:
            // code at 0x240 and resource at 0x200 give 0x40.
            input.codeOffset = codeAt - resourceAt;
            input.image = std::span(file).subspan(resourceAt);
        } else {
            // The image starts at the code itself, so codeOffset keeps its initial value.
            input.image = std::span(file).subspan(codeAt);
        }
        aerolane::fuzz::WriteSeed(*folder / aircraft.key,
                                  aerolane::fuzz::WriteConversionInput(input));
    }
    return 0;
}
