/*
 * Checks the text rules for texture names and the reading of texture references from model code.
 * The name tests compare fixed inputs with literal results. The reference tests append one
 * reference to a code buffer, read it back from the start, and check its name, key length, flags
 * and field position.
 */
#include <gtest/gtest.h>

#include <string>

#include "planewright/conversion/texture_names.h"
#include "planewright/conversion/texture_reference.h"
#include "planewright/tests/textures_fixture.h"

namespace aerolane::planewright::textures_test {
namespace {

// Two digits of class, four of serial, then a counter of at least two digits: class 2, serial 17,
// counter 2 give 02 0017 02. Counter 998 makes the name one digit longer instead of being cut.
TEST(TextureNames, RenamedNamesCarryClassSerialAndCounter) {
    EXPECT_EQ(RenamedTextureName(2, 17, 2), "02001702.LGO");
    EXPECT_EQ(RenamedTextureName(3, 5, 0), "03000500.LGO");
    EXPECT_EQ(RenamedTextureName(14, 255, 998), "140255998.LGO");
    EXPECT_EQ(RenamedTexturePrefix(3, 5), "030005");
}

// Only a dot in the last path component counts: in Aircraft\B737.400\tex the dot belongs to a
// folder, so the suffix goes at the end.
TEST(TextureNames, VariantSuffixGoesBeforeTheFileNamesLastDot) {
    const struct {
        const char* path;
        const char* variant;
    } cases[] = {
        {"tex.bmp", "tex_SP.bmp"},
        {"ORB\\Aerlan\\Texture\\02001702.LGO", "ORB\\Aerlan\\Texture\\02001702_SP.LGO"},
        {"a.b.bmp", "a.b_SP.bmp"},
        {"Aircraft\\B737.400\\tex", "Aircraft\\B737.400\\tex_SP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VariantPath(c.path, "_SP"), c.variant) << c.path;
    }
}

// Each replaced byte becomes one underscore, so the length is kept. Parentheses and z stay;
// brackets, braces, tilde and space do not. The split literal keeps the digit 1 out of the hex
// escape before it.
TEST(TextureNames, LogSectionReplacesBytesOutsideTheNameRange) {
    const struct {
        std::string title;
        const char* section;
    } cases[] = {
        {"DC-9 (old) [v2]", "DC-9_(old)__v2_"},
        {"Caf\xE9 \x80"
         "1",
         "Caf___1"},
        {"a{b}~z", "a_b__z"},
        {"(z)", "(z)"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextureLogSection(c.title), c.section) << c.title;
    }
    EXPECT_EQ(TextureLogKey(0), "BMP0");
    EXPECT_EQ(TextureLogKey(12), "BMP12");
}

// The name part ends at padding or at its first dot, and the extension comes from behind the
// eight-byte part: "AB.C    .BMP" gives AB.BMP. The explicit length 11 keeps the embedded NULs in
// the string.
TEST(TextureReferences, FixedFieldReadsBaseNameAndExtensionPart) {
    const struct {
        std::string field;
        const char* source;
    } cases[] = {
        {"AC      .BMP", "AC.BMP"},
        {"TEXTURE1.BMP", "TEXTURE1.BMP"},
        {std::string("AB\0\0\0\0\0\0.R8", 11), "AB.R8"},
        {"AB.C    .BMP", "AB.BMP"},
    };
    for (const auto& c : cases) {
        TexturesModelCode code;
        code.Fixed(c.field);
        const auto reference = ReadTextureReference(code, kCodeBase, kTextureOpcode, code.End());
        ASSERT_TRUE(reference.has_value()) << c.field;
        EXPECT_EQ(reference->sourceName, c.source);
        EXPECT_EQ(reference->key.size(), 14U);
        EXPECT_EQ(reference->field, kCodeBase + 10);
        EXPECT_EQ(reference->flags, 0U);
    }
}

// The key is the name plus its terminator, rounded up to an even length: wing.bmp takes 8 + 1 = 9,
// so 10. The flags keep the upper five bits of the byte and set bit 0: 0xFF gives 0xF9, 0x07 gives
// 1.
TEST(TextureReferences, NamedFieldKeyCoversTerminatorAndPadding) {
    const struct {
        const char* name;
        std::size_t keyLength;
        std::uint32_t flags;
        std::uint8_t flagsByte;
    } cases[] = {
        {"panel.bmp", 10, 1, 0x00},
        {"wing.bmp", 10, 0x89, 0x88},
        {"abcdefghijk", 12, 1, 0x07},
        {"twelve12.bmp", 14, 0xF9, 0xFF},
    };
    for (const auto& c : cases) {
        TexturesModelCode code;
        code.Named(c.name, c.flagsByte);
        const auto reference =
            ReadTextureReference(code, kCodeBase, kNamedTextureOpcode, code.End());
        ASSERT_TRUE(reference.has_value()) << c.name;
        EXPECT_EQ(reference->sourceName, c.name);
        EXPECT_EQ(reference->key.size(), c.keyLength) << c.name;
        EXPECT_EQ(reference->flags, c.flags) << c.name;
        EXPECT_EQ(reference->field, kCodeBase + 12);
    }
}

}  // namespace
}  // namespace aerolane::planewright::textures_test
