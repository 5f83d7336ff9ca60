/*
 * Reads the finished sample client descriptor the way a consumer would, following offsets from the
 * header to the scripts and from there to texts, menu entries, the thread and the object. Header
 * script offsets count from the body, instruction offsets from the start of their instruction, and
 * object offsets from the object block. Opcodes lists the instructions of a script, while At,
 * Signed and TextAt fetch single values. The checks tie the parts together: whatever activation
 * adds, the switch-off script must take back.
 */
#include "samples/generator/sample_client.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "common/units.h"

namespace aerolane::samples {
namespace {

std::uint32_t At(const std::vector<std::uint8_t>& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(bytes.at(offset + static_cast<std::size_t>(i)))
                 << (8 * i);
    }
    return value;
}

// For instruction offsets, which are negative when the target lies earlier. Adding one to a
// std::size_t still gives the right place, because the unsigned sum wraps around.
std::int32_t Signed(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    return static_cast<std::int32_t>(At(bytes, offset, 4));
}

// The opcodes of a script from `start` (a file offset) to its 0x0340, each
// instruction's length checked to stay inside the file.
std::vector<std::uint32_t> Opcodes(const std::vector<std::uint8_t>& file, std::size_t start) {
    std::vector<std::uint32_t> opcodes;
    // The cap of 64 instructions ends the walk even if no 0x0340 turns up. The expectations inside
    // do not stop it, but a read beyond the file throws from At.
    for (std::size_t at = start; opcodes.size() < 64;) {
        const std::uint32_t opcode = At(file, at, 2);
        const std::uint32_t length = At(file, at + 2, 2);
        EXPECT_GE(length, 4U);
        EXPECT_LE(at + length, file.size());
        opcodes.push_back(opcode);
        // The closing 0x0340 is already in the list, so expected lists include it. A length below
        // 4 also stops the walk, as a length of 0 would read the same instruction again and again.
        if (opcode == 0x0340 || length < 4) {
            break;
        }
        at += length;
    }
    return opcodes;
}

// Copies up to the first NUL, so `at` must lie inside the file with a NUL somewhere after it.
std::string TextAt(const std::vector<std::uint8_t>& file, std::size_t at) {
    return {reinterpret_cast<const char*>(file.data() + at)};
}

TEST(SampleClient, HeaderAsksForTheBoxAndTheMask) {
    const std::vector<std::uint8_t> file = SampleClientDescriptor();
    EXPECT_EQ(SampleClientDescriptor(), file);  // deterministic
    ASSERT_GT(file.size(), 68U);
    EXPECT_EQ(At(file, 0, 4), 68U);
    EXPECT_EQ(std::memcmp(file.data() + 60, "VexoORB\0", 8), 0);
    EXPECT_EQ(At(file, 56, 4), 0x00020000U);
    EXPECT_EQ(At(file, 40, 4), 0x0CU);  // both scripts, periodic check, not at discovery
    EXPECT_EQ(At(file, 24, 2), 0x0002U);

    const ClientPlaces p = SampleClientPlaces();
    const auto latitude = [](double degrees) {
        return static_cast<std::int32_t>(DegreesToLatitudeUnits(degrees));
    };
    // Maps a full circle to 2^32 units, so 90 degrees becomes 1073741824 and west is negative. The
    // result fits 32 signed bits from -180 up to, but not including, 180 degrees.
    const auto longitude = [](double degrees) {
        return static_cast<std::int32_t>(degrees / 360.0 * 4294967296.0);
    };
    // Offsets 4 and 8 hold the upper and lower latitude limit, 12 and 16 those of longitude. The
    // apron's edges and the object must all lie within them.
    for (double lat : {p.apronSouth, p.apronNorth, p.objectLatitude}) {
        EXPECT_LE(latitude(lat), Signed(file, 4));
        EXPECT_GE(latitude(lat), Signed(file, 8));
    }
    for (double lon : {p.apronWest, p.apronEast, p.objectLongitude}) {
        EXPECT_LE(longitude(lon), Signed(file, 12));
        EXPECT_GE(longitude(lon), Signed(file, 16));
    }
    EXPECT_LT(p.apronSouth, p.objectLatitude);
    EXPECT_LT(p.objectLatitude, p.apronNorth);
}

TEST(SampleClient, ScriptsAddAndTakeBackTheSameThings) {
    const std::vector<std::uint8_t> file = SampleClientDescriptor();
    const std::size_t body = At(file, 0, 4);
    const std::size_t activate = body + At(file, 44, 4);
    const std::size_t switchOff = body + At(file, 52, 4);
    // Deactivation and switch-off share one script, so checking one covers both.
    EXPECT_EQ(At(file, 48, 4), At(file, 52, 4));
    EXPECT_EQ(Opcodes(file, activate),
              (std::vector<std::uint32_t>{0x0407, 0x0803, 0x0801, 0x0340}));
    EXPECT_EQ(Opcodes(file, switchOff),
              (std::vector<std::uint32_t>{0x0802, 0x0805, 0x040A, 0x0340}));

    // The menu item added is the one removed, under the same parent.
    const std::size_t add = activate;
    // Skips the thread stop and the object removal, 8 bytes each. The script undoes activation in
    // reverse order: thread, object, menu item.
    const std::size_t removeItem = switchOff + 8 + 8;
    EXPECT_EQ(TextAt(file, add + Signed(file, add + 8)), kSampleClientMenuText);
    // The two instructions lie at different places, so their raw offsets differ even for the same
    // target. Each is turned into a file offset before comparing.
    EXPECT_EQ(removeItem + Signed(file, removeItem + 8), add + Signed(file, add + 8));
    EXPECT_EQ(removeItem + Signed(file, removeItem + 4), add + Signed(file, add + 4));
    EXPECT_EQ(Signed(file, add + Signed(file, add + 4)), 0);  // the root
    // Its handler is a script that shows a box.
    const std::size_t handler = add + Signed(file, add + 12);
    EXPECT_EQ(Opcodes(file, handler), (std::vector<std::uint32_t>{0x040D, 0x0340}));
    EXPECT_EQ(TextAt(file, handler + Signed(file, handler + 4)), kSampleClientBoxTitle);
    EXPECT_EQ(TextAt(file, handler + Signed(file, handler + 8)), kSampleClientMenuMessage);
    EXPECT_EQ(At(file, handler + 12, 4), 0x80000000U);

    // The thread started is the thread stopped; the object added is removed.
    const std::size_t start = activate + 24 + 8;
    const std::size_t thread = start + Signed(file, start + 4);
    EXPECT_EQ(switchOff + Signed(file, switchOff + 4), thread);
    EXPECT_EQ(Signed(file, start + 8), 0);   // no relocation script
    EXPECT_EQ(Signed(file, start + 12), 0);  // no take-off script
    const std::size_t object = activate + 24 + Signed(file, activate + 24 + 4);
    EXPECT_EQ(switchOff + 8 + Signed(file, switchOff + 8 + 4), object);

    // The thread waits for the apron, then greets.
    EXPECT_EQ(Opcodes(file, thread), (std::vector<std::uint32_t>{0x0002, 0x040C, 0x0340}));
    // The area wait is 44 bytes long, so its offset leads to the very next instruction, the
    // greeting.
    EXPECT_EQ(thread + Signed(file, thread + 40), thread + 44);
    EXPECT_EQ(At(file, thread + 36, 4), 0x10000U);  // any heading
    const std::size_t greet = thread + 44;
    EXPECT_EQ(TextAt(file, greet + Signed(file, greet + 8)), kSampleClientGreeting);

    // The object's motion program: segments with a wait, looping.
    EXPECT_EQ(object % 4, 0U);
    const std::size_t program = object + At(file, object + 16, 4);
    std::vector<std::uint32_t> opcodes;
    std::size_t at = program;
    // Counts six instructions instead of calling Opcodes, because the program ends in a jump and
    // has no 0x0340 to stop at.
    for (int i = 0; i < 6; ++i) {
        opcodes.push_back(At(file, at, 2));
        at += At(file, at + 2, 2);
    }
    EXPECT_EQ(opcodes,
              (std::vector<std::uint32_t>{0x0207, 0x0100, 0x0207, 0x0207, 0x0207, 0x0809}));
    // The loop leaves `at` just past the 8-byte jump, so stepping back 8 finds its start. Its
    // target must be the program's first instruction, which closes the loop.
    const std::size_t jump = at - 8;
    EXPECT_EQ(jump + Signed(file, jump + 4), program);
    EXPECT_EQ(TextAt(file, object + At(file, object + 4, 4)).substr(0, 4), "NEAR");
}

}  // namespace
}  // namespace aerolane::samples
