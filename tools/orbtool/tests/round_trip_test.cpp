// dis then asm gives the same bytes: the sample client, the descriptor
// scanner's fuzz corpus, awkward files and mutations of the sample.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "fuzz/client_seeds.h"
#include "samples/generator/client_descriptor.h"
#include "samples/generator/sample_client.h"
#include "tools/orbtool/core/assembler.h"
#include "tools/orbtool/core/disassembler.h"

namespace aerolane::orbtool {
namespace {

// The reason when the bytes do not come back.
std::string RoundTrip(const std::vector<std::uint8_t>& bytes) {
    // Disassembles, assembles the text again and compares the bytes. An empty result means
    // success. Otherwise the whole listing follows the reason, so the failing test shows what the
    // assembler was given.
    const std::string text = Disassemble(bytes);
    const AssembleResult again = Assemble(text);
    if (!again.Ok()) {
        return FormatError("dis", again.errors.front()) + "\n" + text;
    }
    return again.bytes == bytes ? "" : "different bytes\n" + text;
}

// Puts the body behind a header with default fields apart from the flags. By default the flags ask
// for the activation script.
std::vector<std::uint8_t> WithBody(std::vector<std::uint8_t> body,
                                   std::uint32_t flags = samples::client_flags::kActivateScript) {
    samples::DescriptorHeaderFields h;
    h.flags = flags;
    return samples::DescriptorFileBytes(h, body);
}

TEST(RoundTrip, TheSampleClientComesBackByteForByte) {
    EXPECT_EQ(RoundTrip(samples::SampleClientDescriptor()), "");
}

TEST(RoundTrip, EveryDescriptorOfTheScannersCorpus) {
    // Numbers the files for the failure message and is checked at the end: an empty corpus would
    // otherwise pass without testing anything.
    std::size_t files = 0;
    for (const std::vector<std::uint8_t>& seed : fuzz::ClientSeeds()) {
        for (const std::vector<std::uint8_t>& file : fuzz::ClientSeedFiles(seed)) {
            EXPECT_EQ(RoundTrip(file), "") << "file " << files;
            ++files;
        }
    }
    EXPECT_GE(files, 7U);
}

TEST(RoundTrip, AwkwardFiles) {
    std::vector<std::uint8_t> sample = samples::SampleClientDescriptor();
    // Overwrites bytes in a copy, so sample stays whole for the next case and the length does not
    // change. The new bytes have to fit between the offset and the end, as std::copy does not
    // check this. Offsets are written as 68 for the header plus a place in the body.
    const auto patched = [&](std::size_t at, std::vector<std::uint8_t> bytes) {
        std::vector<std::uint8_t> copy = sample;
        std::copy(bytes.begin(), bytes.end(), copy.begin() + static_cast<std::ptrdiff_t>(at));
        return copy;
    };
    samples::DescriptorHeaderFields gap;
    // Leaves 7 bytes between the 68-byte header and the body, which the text has to carry too.
    gap.bodyOffset = 75;
    samples::DescriptorHeaderFields beyond;
    beyond.bodyOffset = 0x10000;
    samples::DescriptorHeaderFields inside;
    // Makes body and header overlap, as 20 is less than 68.
    inside.bodyOffset = 20;
    samples::DescriptorHeaderFields odd;
    // Holds two control bytes that have to survive the way through text. The escape \x01 ends
    // before the R, which is no hex digit, so the string has 8 characters.
    odd.signature = "Vexo\x01RB\x7F";
    // Bodies are built from instructions with a little-endian opcode word and a length word that
    // counts those 4 bytes too: 0x99, 0x09, 6, 0 is opcode 0x0999 with 2 bytes of payload. The
    // switch has length 33: 16 bytes up to the default jump, two cases of 8 bytes and the stray
    // 0xEE. The region table has 28: 8 bytes with the count and one region of 20.
    const struct {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"17 bytes", std::vector<std::uint8_t>(17, 'V')},
        {"header only", WithBody({})},
        {"a gap before the body",
         samples::DescriptorFileBytes(gap, std::vector<std::uint8_t>{0x40, 3, 4, 0})},
        {"a body offset past the end",
         samples::DescriptorFileBytes(beyond, std::vector<std::uint8_t>{1, 2, 3})},
        {"a body offset inside the header",
         samples::DescriptorFileBytes(inside, std::vector<std::uint8_t>{1, 2, 3})},
        {"an odd signature",
         samples::DescriptorFileBytes(odd, std::vector<std::uint8_t>{0x40, 3, 4, 0})},
        {"an unknown opcode", WithBody({0x99, 0x09, 6, 0, 0xAA, 0xBB, 0x40, 3, 4, 0})},
        {"a length below 4", WithBody({0x0A, 0x08, 2, 0, 0x40, 3, 4, 0})},
        {"a negative length", WithBody({0x0A, 0x08, 0xF0, 0xFF, 0x40, 3, 4, 0})},
        {"a length past the end", WithBody({0x0A, 0x08, 0x40, 0, 1, 2})},
        {"a length shorter than the fields", WithBody({0x0A, 0x08, 8, 0, 1, 2, 3, 4})},
        {"bytes after the fields", WithBody({0x40, 3, 7, 0, 9, 8, 7})},
        {"a switch with cases and a stray byte",
         WithBody({0x16, 0x08, 33, 0, 40, 0, 0, 0, 2, 0, 0, 0, 32, 0, 0, 0,        //
                   5,    0,    0,  0, 32, 0, 0, 0, 6, 0, 0, 0, 32, 0, 0, 0, 0xEE,  //
                   0x40, 3,    4,  0, 0,  0, 0, 0})},
        {"a region table", WithBody({0x15, 0x04, 28, 0, 1, 0, 0, 0, 7, 0, 0, 0, 1,    0, 0, 0,
                                     2,    0,    0,  0, 3, 0, 0, 0, 4, 0, 0, 0, 0x40, 3, 4, 0})},
        {"a jump into its own middle", WithBody({0x09, 0x08, 8, 0, 2, 0, 0, 0})},
        {"a jump to the body's end", WithBody({0x09, 0x08, 8, 0, 8, 0, 0, 0})},
        {"a text without its NUL at the end",
         WithBody({0x0C, 0x04, 16, 0, 1, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'})},
        {"the sample with an unknown motion opcode", patched(68 + 0x148, {0x77, 0x07})},
        {"the sample with an object holding addresses", patched(68 + 0xB0 + 14, {0x0A, 0})},
        {"the sample with scripts overlapping", patched(68 + 0x34 + 2, {0x40, 0})},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RoundTrip(c.bytes), "") << c.what;
    }
}

// Flipped bytes anywhere in the sample give all kinds of damage: lengths,
// offsets, opcodes, header fields.
TEST(RoundTrip, MutationsOfTheSampleClient) {
    const std::vector<std::uint8_t> sample = samples::SampleClientDescriptor();
    std::mt19937 random(17);
    // The upper bound is inclusive, hence the - 1.
    std::uniform_int_distribution<std::size_t> where(0, sample.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    std::uniform_int_distribution<int> count(1, 6);
    for (int round = 0; round < 2000; ++round) {
        std::vector<std::uint8_t> bytes = sample;
        // Changes one to six bytes. The same place may be drawn twice, or the value already there,
        // so a round can change fewer than it draws.
        for (int n = count(random); n > 0; --n) {
            bytes[where(random)] = static_cast<std::uint8_t>(value(random));
        }
        const std::string failure = RoundTrip(bytes);
        // Stops at the first bad round, because each failure text holds a full listing and 2000 of
        // them would bury the first.
        ASSERT_EQ(failure, "") << "round " << round;
    }
}

}  // namespace
}  // namespace aerolane::orbtool
