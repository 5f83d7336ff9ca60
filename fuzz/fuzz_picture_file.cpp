// Feeds arbitrary bytes to the picture reader. What it accepts must lie
// inside the input exactly where the headers say, and every byte it hands
// on must be readable (the address sanitizer sees each one).
#include <cstdint>
#include <cstdlib>

#include "common/byte_order.h"
#include "fuzz/require.h"
#include "nexus/ui/picture_file.h"

namespace {

using aerolane::fuzz::Require;

// Reads the input as a picture file and checks the result against the raw bytes. A refused file
// must come back with empty views; an accepted one must have its info and pixel views pointing
// into the input, at the offsets the headers give. Inside checks the bounds of those views, and
// Touch then reads each of their bytes.
std::uint32_t Touch(aerolane::ByteSpan bytes) {
    std::uint32_t sum = 0;
    for (const std::uint8_t b : bytes) {
        sum += b;
    }
    return sum;
}

bool Inside(aerolane::ByteSpan part, aerolane::ByteSpan whole) {
    // The pointer order is tested first, since a negative difference would turn into a huge offset
    // in the cast.
    return part.data() >= whole.data() &&
           aerolane::InRange(whole.size(), static_cast<std::size_t>(part.data() - whole.data()),
                             part.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const aerolane::ByteSpan file(data, size);
    const aerolane::nexus::PictureResult read = aerolane::nexus::ReadPictureFile(file);
    // A second read of the same bytes must end with the same error.
    Require(aerolane::nexus::ReadPictureFile(file).error == read.error);
    if (size < aerolane::nexus::kPictureFileHeaderSize) {
        Require(read.error == aerolane::nexus::PictureError::kNotABitmap);
    }
    if (!read.Ok()) {
        Require(read.picture.info.empty() && read.picture.pixels.empty());
        return 0;
    }
    const aerolane::nexus::PictureFile& p = read.picture;
    // Height may be negative but not zero, whereas width must be positive.
    Require(p.width > 0 && p.height != 0 && p.compression <= aerolane::nexus::kPictureBitFields);
    Require(p.info.data() == data + aerolane::nexus::kPictureFileHeaderSize);
    Require(p.info.size() >= aerolane::nexus::kPictureInfoHeaderSize && Inside(p.info, file));
    Require(aerolane::LoadLE<std::uint32_t>(p.info, 0) == aerolane::nexus::kPictureInfoHeaderSize);
    const auto pixelOffset = aerolane::LoadLE<std::uint32_t>(file, 10);
    Require(pixelOffset.has_value() && p.pixels.data() == data + *pixelOffset);
    Require(!p.pixels.empty() && Inside(p.pixels, file));
    // The volatile store keeps the sums in use, so the reads in Touch are not optimised away.
    volatile std::uint32_t sink = Touch(p.info) + Touch(p.pixels);
    (void)sink;
    return 0;
}
