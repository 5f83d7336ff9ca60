// Writes small airport files made by the sample generator into a folder, as
// the seed corpus of the airport reader's fuzz target.
#include <string>
#include <utility>
#include <vector>

#include "fuzz/seed_folder.h"
#include "samples/generator/airport_generator.h"

namespace {

namespace samples = aerolane::samples;

}  // namespace

// Builds a list of named airport descriptions first and generates and writes the files in one loop
// at the end. Four small airports vary in size and seed, and four variants vary record order,
// record form and ids. The --beyond-window option adds one large file to these. A bad command line
// returns 2 before any seed is written.
int main(int argc, char** argv) {
    const char* usage = "make_airport_seeds FOLDER [--beyond-window]";
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, usage, 1);
    // A third argument must be exactly the option, so argc == 3 further down is enough to know it
    // was given. The usage text is printed here only when the folder itself was accepted.
    if (!folder || (argc == 3 && std::string(argv[2]) != "--beyond-window")) {
        if (folder) {
            std::fprintf(stderr, "usage: %s\n", usage);
        }
        return 2;
    }

    std::vector<std::pair<std::string, samples::AirportDescription>> seeds;
    for (std::uint32_t seed = 1; seed <= 4; ++seed) {
        // The sizes passed are 9, 12, 15 and 18 for seeds 1 to 4.
        samples::AirportDescription d = samples::LargeAirport(6 + seed * 3, seed);
        d.samplesPerTrack = 8;
        seeds.emplace_back("small_" + std::to_string(seed), d);
    }
    const struct {
        const char* name;
        samples::RecordOrder order;
        bool extended;
        bool specialIds;
    } variants[] = {
        {"forward", samples::RecordOrder::kForward, true, false},
        {"shuffled", samples::RecordOrder::kShuffled, true, false},
        {"short_heads", samples::RecordOrder::kEditor, false, false},
        {"special_ids", samples::RecordOrder::kEditor, true, true},
    };
    for (const auto& v : variants) {
        // Size and seed are the same for all variants, so they differ only in the fields set from
        // the table.
        samples::AirportDescription d = samples::LargeAirport(10, 7);
        d.samplesPerTrack = 8;
        d.order = v.order;
        d.extendedRecords = v.extended;
        d.specialIds = v.specialIds;
        d.generatedShare = 0.5;
        seeds.emplace_back(v.name, d);
    }
    if (argc == 3) {
        // Larger than the reader's window (256 KiB) and shuffled, so that a
        // ranged read moves the window both ways.
        samples::AirportDescription d = samples::LargeAirport(40, 11);
        // With 400 samples per track instead of 8, the file outgrows the window.
        d.samplesPerTrack = 400;
        d.order = samples::RecordOrder::kShuffled;
        seeds.emplace_back("beyond_window", d);
    }
    for (const auto& [name, description] : seeds) {
        aerolane::fuzz::WriteSeed(*folder / (name + ".st"),
                                  samples::GenerateAirportFile(description));
    }
    return 0;
}
