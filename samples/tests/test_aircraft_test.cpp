/*
 * Checks the generated test aircraft at byte level: the model header, the code it points to, the
 * resource around that code and the picture names inside it. The expectations are spelled out here
 * as offsets and lengths, so a change in the generator's layout shows up as a mismatch. Most
 * checks work on models held in memory, found through CodeOf; the last test writes the set to disk
 * and reads one model back.
 */
#include "samples/generator/test_aircraft.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "common/byte_order.h"

namespace aerolane::samples {
namespace {

// A read that yields no value becomes 0xDEADBEEF, so a file that is too short fails the comparison
// instead of ending the test program.
std::uint32_t Word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return LoadLE<std::uint32_t>(bytes, at).value_or(0xDEADBEEF);
}

// The host's instruction lengths (simhost README, "Scenery code").
std::size_t HostLength(const std::uint8_t* at) {
    // The opcode is a little-endian 16-bit word, and the load is unchecked, so the caller must
    // keep `at` inside the file.
    switch (LoadLEUnchecked<std::uint16_t>(at)) {
        case 0x18:
            return 24;
        case 0x34:
            return 10;
        case 0x3B:
        case 0x40:
        case 0x41:
        case 0x46:
            return 4;
        case 0x43:
            // Twelve fixed bytes, then the name with its terminator, rounded up to an even size.
            // "panel.bmp" has 9 characters: (9 + 2) & ~1 is 10, 22 bytes in total. "fuselage.bmp"
            // has 12 and takes 14, one of them padding, 26 in total.
            return 12 + ((std::strlen(reinterpret_cast<const char*>(at + 12)) + 2) & ~1U);
        default:
            return 2;
    }
}

struct Code {
    std::uint32_t offset;
    std::uint32_t length;  // as the descriptor reports it
};

// The header holds the code's offset at byte 8 and its length at byte 12.
Code CodeOf(const TestAircraft& aircraft) {
    return {Word(aircraft.modelFile, 8), Word(aircraft.modelFile, 12)};
}

TEST(TestAircraft, ModelsWalkWithTheHostsLengthsToTheirBodyEnd) {
    for (const TestAircraft& aircraft : TestAircraftSet()) {
        const auto& file = aircraft.modelFile;
        ASSERT_EQ(std::memcmp(file.data(), "AMDL", 4), 0) << aircraft.key;
        const Code code = CodeOf(aircraft);
        // The walk below loads without bounds checks, so a bad range has to end the test here.
        ASSERT_TRUE(InRange(file.size(), code.offset, code.length)) << aircraft.key;
        // Every instruction of the code ends exactly at the body's end, and
        // the jump target is one of them.
        std::size_t at = 0;
        std::set<std::size_t> starts;
        while (at < aircraft.bodyEnd) {
            starts.insert(at);
            const auto opcode = LoadLEUnchecked<std::uint16_t>(file.data() + code.offset + at);
            // A wrong length puts the walk in the middle of an instruction. Stopping at the first
            // opcode out of range names the place, while later positions would mean nothing.
            ASSERT_TRUE(opcode >= 2 && opcode <= 0xB3) << aircraft.key << " at " << at;
            at += HostLength(file.data() + code.offset + at);
        }
        // An instruction that overruns leaves `at` beyond the end: with a body end of 10, a 4-byte
        // instruction at 8 gives 12.
        EXPECT_EQ(at, aircraft.bodyEnd) << aircraft.key;
        if (aircraft.key != "no-jump") {
            // A jump may also lead to the body's end itself, which is not the start of an
            // instruction.
            EXPECT_TRUE(starts.contains(aircraft.jumpTarget) || aircraft.jumpTarget == at)
                << aircraft.key;
        }
        // The last instruction is 06 00, so trimming keeps two bytes past 06.
        if (aircraft.key != "empty-body") {
            EXPECT_EQ(file[code.offset + aircraft.bodyEnd - 2], 0x06) << aircraft.key;
        }
    }
}

TEST(TestAircraft, CarriesTheMarkerAndTheResourcesAsNamed) {
    struct Case {
        const char* key;
        const char* tag;
        std::int64_t fieldMinusCode;   // resource length field - body end
        std::int64_t lengthMinusCode;  // descriptor length - body end
        std::uint32_t version;
        std::uint32_t count;
        std::uint32_t headerWord;  // 0: no resource
        bool marker;
    };
    // The two differences are separate because the resource's own length field and the descriptor
    // can disagree: "aaf5-lengths-disagree" has 4 in the field and 8 in the descriptor, and
    // "aaf5-unreadable" has a huge field beside an ordinary descriptor length.
    const Case cases[] = {
        {"plain", "TEST", 0, 0, 1, 4, 0, false},
        {"aaf5-no-resource", "AAF5", 0, 0, 1, 4, 0, false},
        {"aaf5-resource", "AAF5", 4, 4, 2, 4, 12, false},
        {"aaf5-trailing-zeros", "AAF5", 20, 20, 2, 4, 12, false},
        {"aaf5-lengths-disagree", "AAF5", 4, 8, 2, 4, 12, false},
        {"aaf5-bad-header", "AAF5", 4, 4, 2, 4, 16, false},
        {"aaf5-unreadable", "AAF5", 0x70000004, 4, 2, 4, 12, false},
        {"marker", "TEST", 0, 0, 1, 4, 0, true},
        {"too-many-parts", "TEST", 0, 0, 1, 129, 0, false},
    };
    for (const Case& c : cases) {
        const TestAircraft aircraft = TestAircraftByKey(c.key);
        const auto& file = aircraft.modelFile;
        EXPECT_EQ(Word(file, 4), c.version) << c.key;
        EXPECT_EQ(std::memcmp(file.data() + 20, c.tag, 4), 0) << c.key;
        EXPECT_EQ(Word(file, 16), c.count) << c.key;
        // Compares in both directions, so a row without the marker also fails if the marker word
        // turns up.
        EXPECT_EQ(Word(file, kTestModelMarkerOffset) == kTestModelMarker, c.marker) << c.key;
        const Code code = CodeOf(aircraft);
        EXPECT_EQ(code.length, aircraft.bodyEnd + c.lengthMinusCode) << c.key;
        if (c.headerWord == 0) {
            continue;
        }
        // Resource 1: header word, length field, a word, then the code,
        // which the descriptor's offset points at.
        const std::uint32_t resource = Word(file, 24);
        const std::uint32_t size = Word(file, 28);
        // The resource is the last thing in the file, which lets the zero check below run to the
        // end of the file.
        EXPECT_EQ(resource + size, file.size()) << c.key;
        EXPECT_EQ(code.offset, resource + 12) << c.key;
        EXPECT_EQ(Word(file, resource), c.headerWord) << c.key;
        EXPECT_EQ(Word(file, resource + 4), aircraft.bodyEnd + c.fieldMinusCode) << c.key;
        // Twelve bytes precede the code. For "aaf5-trailing-zeros" the size is 12 + body end + 20,
        // which leaves 20 bytes for the zero check.
        EXPECT_EQ(size, 12 + code.length) << c.key;
        // Only zeros follow the code inside the resource.
        for (std::size_t i = resource + 12 + aircraft.bodyEnd; i < file.size(); ++i) {
            EXPECT_EQ(file[i], 0) << c.key << " byte " << i;
        }
    }
}

TEST(TestAircraft, TexturedModelsReferenceTheirPictures) {
    const TestAircraft aircraft = TestAircraftByKey("textures");
    // Held as a string so that find can search it. The patterns pass their lengths explicitly,
    // since a plain literal would stop at its first zero byte.
    const std::string body(aircraft.modelFile.begin() + CodeOf(aircraft).offset,
                           aircraft.modelFile.end());
    // 0x18: base name padded with spaces, extension part at field offset 8.
    EXPECT_NE(body.find(std::string("AC      .BMP\0\0", 14)), std::string::npos);
    // 0x43 names with their terminators (and a pad byte after an even name).
    EXPECT_NE(body.find(std::string("panel.bmp\0", 10)), std::string::npos);
    const auto fuselage = body.find(std::string("fuselage.bmp\0\0", 14));
    ASSERT_NE(fuselage, std::string::npos);
    // Searching from one byte past the first hit proves a second reference to the same picture.
    EXPECT_NE(body.find(std::string("fuselage.bmp\0\0", 14), fuselage + 1), std::string::npos);
    const auto wings = body.find(std::string("wings_01.bmp\0\0", 14));
    ASSERT_NE(wings, std::string::npos);
    // The name starts 12 bytes into its 0x43 instruction, so 6 bytes before the name is offset 6.
    // 0x88 is 0x80 + 0x08.
    EXPECT_EQ(static_cast<std::uint8_t>(body[wings - 6]), 0x88);  // bits 8 and 128 at +6
    std::set<std::string> names;
    for (const TestTexture& t : aircraft.textures) {
        names.insert(t.name);
    }
    // Comparing sets leaves the order of the textures free.
    EXPECT_EQ(names, (std::set<std::string>{"AC.BMP", "panel.bmp", "fuselage.bmp", "wings_01.bmp",
                                            "wings_01_SP.bmp", "wings_01_LM.bmp"}));
    EXPECT_EQ(TestAircraftByKey("textures-panel").textures.at(0).name, "panel.bmp");
}

TEST(TestAircraft, WritesTheSameFilesEveryTime) {
    const std::filesystem::path root =
        std::filesystem::path(::testing::TempDir()) / "samplegen_test_aircraft";
    std::filesystem::remove_all(root);
    const auto written = WriteTestAircraft(root);
    const TestAircraft marker = TestAircraftByKey("marker");
    std::ifstream in(root / "Aircraft" / "Test Marker" / "Model" / "Test Marker.MDL",
                     std::ios::binary);
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                          std::istreambuf_iterator<char>()};
    EXPECT_EQ(bytes, marker.modelFile);
    // Two separate calls have to give the same bytes.
    EXPECT_EQ(TestAircraftSet().at(3).modelFile, TestAircraftSet().at(3).modelFile);
    EXPECT_TRUE(std::filesystem::is_regular_file(root / "Aircraft" / "Test Textures" / "Texture" /
                                                 "wings_01_LM.bmp"));
    // One model per aircraft, and 7 pictures: the six names listed for "textures" and the
    // panel.bmp of "textures-panel".
    EXPECT_EQ(written.size(), TestAircraftSet().size() + 7);
}

}  // namespace
}  // namespace aerolane::samples
