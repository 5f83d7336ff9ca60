// write_release_files DIR: the sample files the module zip carries, below
// DIR as below a simulator's main folder: ORB/Common/Areas.CFG and the hub's
// default picture ORB/Banner.SUR. Built for Windows with the modules and run
// under Wine, so the zip is made from one build tree.
#include <cstdint>
#include <exception>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "samples/generator/default_picture.h"
#include "samples/generator/sample_simulator.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    namespace samples = aerolane::samples;
    if (argc != 2) {
        std::cerr << "usage: write_release_files DIR\n";
        return 2;
    }
    try {
        const fs::path orb = fs::path(argv[1]) / samples::kOrbFolder;
        fs::create_directories(orb / samples::kCommonFolder);
        const std::string areas = samples::SampleAreasConfig();
        samples::WriteFileBytes(orb / samples::kCommonFolder / samples::kAreasFile,
                                std::vector<std::uint8_t>(areas.begin(), areas.end()));
        samples::WriteFileBytes(orb / samples::kDefaultPictureFile, samples::DefaultPictureBytes());
        return 0;
    } catch (const std::exception& error) {
        std::cerr << "write_release_files: " << error.what() << '\n';
        return 1;
    }
}
