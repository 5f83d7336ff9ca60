// Writes the sample client descriptor into a test's simulator folder:
//   write_sample_client FOLDER   -> FOLDER/ORB/ApronTaxi.ORB
#include <cstdio>
#include <exception>
#include <filesystem>

#include "samples/generator/sample_client.h"
#include "samples/generator/sample_simulator.h"

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage and 1 a failed write, so a calling script can tell them apart.
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_sample_client FOLDER\n");
        return 2;
    }
    try {
        const std::filesystem::path orb = std::filesystem::path(argv[1]) / "ORB";
        // A folder that already exists is not an error. Real failures throw and end in the handler
        // below, which prints the reason.
        std::filesystem::create_directories(orb);
        aerolane::samples::WriteFileBytes(orb / aerolane::samples::kSampleClientFile,
                                          aerolane::samples::SampleClientDescriptor());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "write_sample_client: %s\n", e.what());
        return 1;
    }
    return 0;
}
