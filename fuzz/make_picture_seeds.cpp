// Writes small picture files of every supported kind into a folder, as the
// seed corpus of the picture reader's fuzz target.
#include <string>

#include "fuzz/seed_folder.h"
#include "samples/generator/picture_generator.h"

namespace {

namespace samples = aerolane::samples;

}  // namespace

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_picture_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    // Entries set only what they change from the defaults. In BMP terms a negative height stores
    // the rows top down, and compression 1, 2 and 3 are RLE8, RLE4 and bit fields, so they are
    // paired with 8, 4 and 16 bits per pixel.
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
        // Files are numbered by position: the entry of width 9 becomes picture-2.bmp, and
        // inserting one renames those after it.
        aerolane::fuzz::WriteSeed(*folder / ("picture-" + std::to_string(n++) + ".bmp"),
                                  samples::PictureFileBytes(d));
    }
    return 0;
}
