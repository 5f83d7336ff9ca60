// Writes small picture files of every supported kind into a folder, as the
// seed corpus of the picture reader's fuzz target.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "samples/generator/picture_generator.h"

namespace {

namespace samples = aerolane::samples;

void Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
              static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_picture_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    const samples::PictureDescription seeds[] = {
        {},
        {.width = 5, .height = -3},
        {.width = 9, .height = 2, .bitCount = 1},
        {.width = 3, .height = 3, .bitCount = 4, .coloursUsed = 5},
        {.width = 4, .height = 2, .bitCount = 8},
        {.width = 3, .height = 2, .bitCount = 16, .compression = 3},
        {.width = 2, .height = 2, .bitCount = 32},
        {.width = 6, .height = 2, .bitCount = 8, .compression = 1},
        {.width = 6, .height = 2, .bitCount = 4, .compression = 2},
        {.pixelSlack = -1},
    };
    int n = 0;
    for (const samples::PictureDescription& d : seeds) {
        Write(folder / ("picture-" + std::to_string(n++) + ".bmp"), samples::PictureFileBytes(d));
    }
    return 0;
}
