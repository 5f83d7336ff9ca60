/*
 * Runs the texture copier over model code assembled in memory and checks what it leaves behind. A
 * typical test writes source files into the aircraft's folder, appends instructions while keeping
 * their addresses, calls the copier, then compares the shared folder, the names rewritten in the
 * code, the log section and the messages shown. A refusal must show one message, with error 5 for
 * a short name already taken in the shared folder and 4 for code or names that cannot be handled.
 * Runs within one test share the folder, log and message list, so a second run sees what the first
 * left.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/conversion/texture_copier.h"
#include "planewright/tests/textures_fixture.h"

namespace aerolane::planewright::textures_test {
namespace {

using Names = std::vector<std::string>;

constexpr const char* kShared = "ORB\\Aerlan\\Texture\\";
// Bit 8 asks for the _SP variant and bit 128 for the _LM variant, as the expected copies of
// TextureVariants show.
constexpr std::uint8_t kSpecularAndLight = 8 | 128;

class TextureCopying : public TexturesFolder {
protected:
    void SetUp() override {
        // The base creates the folders and points files_ at them, so it has to run before a test
        // writes a source.
        TexturesFolder::SetUp();
        aircraft_.title = "Test Liner";
        aircraft_.textureFolder = kAircraftTextures;
    }

    // Class 3, serial 5; the body runs from the first instruction to the end.
    bool Copy(TexturesModelCode& code, CodeAddress endLimit = 0) {
        TextureRequest request;
        request.bodyStart = kCodeBase;
        // With the jump target at the body start, a walk that gets stuck has no later place to go
        // on from. Tests that need such a place fill in their own request and use CopyWith.
        request.jumpTarget = kCodeBase;
        request.codeEnd = code.End();
        // Zero stands for "no separate limit" and falls back to the code end, so a limit of
        // address 0 cannot be asked for here.
        request.endLimit = endLimit != 0 ? endLimit : code.End();
        request.classNumber = 3;
        request.serial = 5;
        return copier_.CopyTextures(code, request, aircraft_);
    }
    bool CopyWith(TexturesModelCode& code, const TextureRequest& request) {
        return copier_.CopyTextures(code, request, aircraft_);
    }
    std::string Shared(const std::string& name) { return ReadFile(kShared + name); }
    // The key is the title "Test Liner" with its space turned into an underscore. The lookup
    // inserts an empty section when there is none, so a test for a section's absence has to use
    // count() instead.
    std::map<std::string, std::string> LogSection() { return log_.sections["Test_Liner"]; }
    void ExpectRefused(int error) {
        // More than one message also fails. The write counter covers the whole test, so a test
        // that had a successful, logged run before the refusal must reset log_.writes first.
        ASSERT_EQ(messages_.shown.size(), 1U);
        EXPECT_EQ(messages_.shown[0].error, error);
        EXPECT_EQ(messages_.shown[0].first, "Test Liner");
        EXPECT_EQ(log_.writes, 0);
    }

    AircraftRecord aircraft_;
    TexturesFakeLog log_;
    TexturesFakeMessages messages_;
    // Declared after the log and the messages, because members are constructed in this order and
    // the copier is handed both. files_ belongs to the base and exists earlier still.
    TextureCopier copier_{files_, log_, messages_};
};

TEST_F(TextureCopying, SharedTextureIsCopiedOnceAndEveryReferenceRenamed) {
    WriteSource("AC.BMP");
    TexturesModelCode code;
    // The field pads the name to eight characters before the extension, and the copier must drop
    // the spaces to find AC.BMP on disk.
    const CodeAddress first = code.Fixed("AC      .BMP");
    code.Plain();
    const CodeAddress second = code.Fixed("AC      .BMP");
    code.Plain();

    ASSERT_TRUE(Copy(code));

    EXPECT_EQ(SharedTextures(), Names{"03000500.LGO"});
    EXPECT_EQ(Shared("03000500.LGO"), "source AC.BMP");
    // The name field of a 0x18 instruction begins at offset 10; that of a 0x43 instruction begins
    // at offset 12.
    EXPECT_EQ(code.TextAt(first + 10), "03000500.LGO");
    EXPECT_EQ(code.TextAt(second + 10), "03000500.LGO");
    EXPECT_EQ(LogSection(), (std::map<std::string, std::string>{{"BMP0", "03000500.LGO"}}));
    EXPECT_TRUE(messages_.shown.empty());
}

// When the object cannot be written after the copy, the copies and the log
// go again, so that converting the aircraft again finds its short names free.
TEST_F(TextureCopying, TakeBackRemovesTheLastCopiesAndTheirLog) {
    WriteSource("panel.bmp");
    WriteSource("twelve12.bmp");
    TexturesModelCode code;
    code.Named("panel.bmp");
    code.Named("twelve12.bmp");
    code.Plain();
    ASSERT_TRUE(Copy(code));
    // panel.bmp has 9 characters and keeps its name, while twelve12.bmp has 12 and is renamed.
    // TakeBack therefore has both kinds of copy to remove.
    ASSERT_EQ(SharedTextures(), (Names{"03000500.LGO", "panel.bmp"}));

    copier_.TakeBack(aircraft_);
    EXPECT_TRUE(SharedTextures().empty());
    EXPECT_TRUE(LogSection().empty());
    TexturesModelCode again;
    again.Named("panel.bmp");
    again.Plain();
    EXPECT_TRUE(Copy(again)) << "its own panel.bmp is no duplicate any more";
    EXPECT_TRUE(messages_.shown.empty());
}

TEST_F(TextureCopying, ShortNamesStayAndLongerOnesCountUp) {
    for (const char* name : {"panel11.bmp", "twelve12.bmp", "wing.bmp", "tail.bmp"}) {
        WriteSource(name);
    }
    TexturesModelCode code;
    const CodeAddress kept = code.Named("panel11.bmp");  // 11 characters
    const CodeAddress twelve = code.Named("twelve12.bmp");
    const CodeAddress fixed = code.Fixed("wing    .bmp");
    const CodeAddress shortNamed = code.Named("tail.bmp");
    code.Plain();

    ASSERT_TRUE(Copy(code));

    EXPECT_EQ(code.TextAt(kept + 12), "panel11.bmp");
    EXPECT_EQ(code.TextAt(twelve + 12), "03000500.LGO");
    EXPECT_EQ(code.TextAt(fixed + 10), "03000501.LGO");
    EXPECT_EQ(code.TextAt(shortNamed + 12), "tail.bmp");
    EXPECT_EQ(SharedTextures(), (Names{"03000500.LGO", "03000501.LGO", "panel11.bmp", "tail.bmp"}));
    EXPECT_EQ(Shared("03000501.LGO"), "source wing.bmp");
    EXPECT_EQ(LogSection(), (std::map<std::string, std::string>{{"BMP0", "03000500.LGO"},
                                                                {"BMP1", "03000501.LGO"}}));
}

TEST_F(TextureCopying, DuplicateShortNameRefusesTheSecondAircraftAndKeepsTheFirstsFile) {
    WriteSource("panel.bmp");
    WriteSource("body.bmp");
    TexturesModelCode first;
    first.Named("panel.bmp");
    first.Plain();
    ASSERT_TRUE(Copy(first));
    // Different content under the same name, so that the check of the shared file below can tell
    // whether the first aircraft's copy was overwritten.
    WriteFile(kAircraftTextures + std::string("panel.bmp"), "second aircraft's panel");

    TexturesModelCode second;
    // This reference comes before the duplicate, so a renamed copy of body.bmp must not remain in
    // the folder once panel.bmp is refused.
    second.Fixed("body    .bmp");
    second.Named("panel.bmp");
    second.Plain();
    aircraft_.title = "Other Liner";
    EXPECT_FALSE(Copy(second));

    ASSERT_EQ(messages_.shown.size(), 1U);
    EXPECT_EQ(messages_.shown[0].title, ConverterString::kDuplicateTitle);
    EXPECT_EQ(messages_.shown[0].text, ConverterString::kDuplicateText);
    EXPECT_EQ(messages_.shown[0].first, "Other Liner");
    EXPECT_EQ(messages_.shown[0].second, "panel.bmp");
    EXPECT_EQ(messages_.shown[0].error, 5);
    EXPECT_EQ(SharedTextures(), Names{"panel.bmp"});
    EXPECT_EQ(Shared("panel.bmp"), "source panel.bmp");
    // Uses count() because operator[] would create the section it is looking for.
    EXPECT_EQ(log_.sections.count("Other_Liner"), 0U);
}

TEST_F(TextureCopying, FailureLeavesTheFolderAsItWasApartFromReplacedFiles) {
    // Generated names are not checked for duplicates: the copy of wing.bmp replaces this file, and
    // undoing the copy deletes it. That is why 03000500.LGO is missing from the expected list,
    // while the existing panel.bmp causes the refusal and survives.
    WriteFile(kShared + std::string("03000500.LGO"), "another aircraft's texture");
    WriteFile(kShared + std::string("other.bmp"), "untouched");
    WriteFile(kShared + std::string("panel.bmp"), "existing");
    for (const char* name : {"wing.bmp", "new.bmp", "new_SP.bmp", "panel.bmp"}) {
        WriteSource(name);
    }
    TexturesModelCode code;
    code.Fixed("wing    .bmp");
    // Flag 8 also brings in new_SP.bmp, so the undo has to cover variants as well as plain files.
    code.Named("new.bmp", 8);
    code.Named("panel.bmp");
    code.Plain();

    EXPECT_FALSE(Copy(code));

    EXPECT_EQ(SharedTextures(), (Names{"other.bmp", "panel.bmp"}));
    EXPECT_EQ(Shared("panel.bmp"), "existing");
    ExpectRefused(5);
}

struct VariantCase {
    const char* name;
    std::vector<const char*> sources;  // besides the plain file
    Names copies;
    Names logged;
};

class TextureVariants : public TextureCopying, public ::testing::WithParamInterface<VariantCase> {};

// Variants take the new base name with their suffix kept, so fuselage_SP.bmp becomes
// 03000500_SP.LGO. A base that keeps its short name keeps it for the variants too, and nothing is
// logged.
TEST_P(TextureVariants, CopiesTheVariantsOfItsFlagsAndLogsRenamedOnes) {
    const VariantCase& c = GetParam();
    WriteSource(c.name);
    for (const char* source : c.sources) {
        WriteSource(source);
    }
    TexturesModelCode code;
    code.Named(c.name, kSpecularAndLight | 0x04);  // bit 2 is no variant
    code.Plain();

    ASSERT_TRUE(Copy(code));

    EXPECT_EQ(SharedTextures(), c.copies);
    Names logged;
    // The map yields keys in sorted order, so BMP0 to BMP2 come out in the order of their numbers.
    // The _SP variant is logged before _LM, although the folder lists _LM first.
    for (const auto& [key, value] : log_.sections["Test_Liner"]) {
        logged.push_back(std::string(key).append("=").append(value));
    }
    EXPECT_EQ(logged, c.logged);
}

INSTANTIATE_TEST_SUITE_P(
    Flags8And128, TextureVariants,
    ::testing::Values(
        VariantCase{"fuselage.bmp",
                    {"fuselage_SP.bmp", "fuselage_FA.bmp", "fuselage_LM.bmp"},
                    {"03000500.LGO", "03000500_LM.LGO", "03000500_SP.LGO"},
                    {"BMP0=03000500.LGO", "BMP1=03000500_SP.LGO", "BMP2=03000500_LM.LGO"}},
        VariantCase{
            "tex.bmp", {"tex_SP.bmp", "tex_LM.bmp"}, {"tex.bmp", "tex_LM.bmp", "tex_SP.bmp"}, {}},
        // A variant whose copy fails is not recorded.
        VariantCase{"fuselage.bmp",
                    {"fuselage_SP.bmp"},
                    {"03000500.LGO", "03000500_SP.LGO"},
                    {"BMP0=03000500.LGO", "BMP1=03000500_SP.LGO"}}));

// A missing plain file does not stop the conversion: the reference is still renamed and no message
// appears. Only the copy itself is absent.
TEST_F(TextureCopying, MissingSourceIsConvertedWithItsNewName) {
    TexturesModelCode code;
    const CodeAddress fixed = code.Fixed("gone    .bmp");
    code.Plain();

    ASSERT_TRUE(Copy(code));

    EXPECT_TRUE(SharedTextures().empty());
    EXPECT_EQ(code.TextAt(fixed + 10), "03000500.LGO");
    EXPECT_TRUE(messages_.shown.empty());
}

struct EarlyEndCase {
    const char* what;
    std::size_t codeAfterStop;  // bytes from the stuck instruction to the code end
    std::uint32_t endLimitAfterStop;
    bool refused;
};

class EarlyEnd : public TextureCopying, public ::testing::WithParamInterface<EarlyEndCase> {};

// A walk that stops early still counts as complete when it is within 1024 bytes of the code end or
// within 256 bytes of the end limit. Either one is enough; only a stop too far from both is
// refused.
TEST_P(EarlyEnd, RefusesAWalkThatStopsFarBeforeBothEnds) {
    const EarlyEndCase& c = GetParam();
    WriteSource("wing.bmp");
    TexturesModelCode code;
    code.Fixed("wing    .bmp");
    const CodeAddress stuck = code.Plain();
    // The instruction names itself as its successor, so the walk makes no progress from here.
    code.answers[stuck] = stuck;
    // The stuck instruction takes two of the bytes counted by codeAfterStop.
    code.Filler(c.codeAfterStop - 2);

    const bool copied = Copy(code, stuck + c.endLimitAfterStop);

    EXPECT_EQ(copied, !c.refused) << c.what;
    if (c.refused) {
        ExpectRefused(4);
        EXPECT_EQ(messages_.shown[0].title, ConverterString::kUnrecognizedTitle);
        EXPECT_EQ(messages_.shown[0].text, ConverterString::kUnparsableText);
        EXPECT_TRUE(SharedTextures().empty());
    } else {
        EXPECT_EQ(SharedTextures(), Names{"03000500.LGO"});
    }
}

INSTANTIATE_TEST_SUITE_P(
    Limits, EarlyEnd,
    ::testing::Values(EarlyEndCase{"far from both", 1025, 257, true},
                      EarlyEndCase{"near the code end", 1024, 0x0FFFFFFF, false},
                      EarlyEndCase{"near the end limit", 4000, 256, false},
                      EarlyEndCase{"end limit far away", 1025, 0x0FFFFFFF, true}));

TEST_F(TextureCopying, WalkStuckBeforeTheJumpTargetGoesOnThere) {
    WriteSource("head.bmp");
    WriteSource("tail.bmp");
    TexturesModelCode code;
    code.Fixed("head    .bmp");
    const CodeAddress stuck = code.Plain();
    // Address 0 lies before the code, so the walk cannot continue from this instruction.
    code.answers[stuck] = 0;
    // Keeps the stop more than 1024 bytes from the end, so that success depends on going on at the
    // jump target.
    code.Filler(3000);
    const CodeAddress target = code.Plain();
    code.Plain();
    const CodeAddress tail = code.Fixed("tail    .bmp");
    code.Plain();

    TextureRequest request;
    request.bodyStart = kCodeBase;
    request.jumpTarget = target;
    request.codeEnd = code.End();
    request.endLimit = code.End();
    request.classNumber = 3;
    request.serial = 5;
    ASSERT_TRUE(CopyWith(code, request));

    // Number 01 shows that the count carries on across the jump from head.bmp, which took 00.
    EXPECT_EQ(code.TextAt(tail + 10), "03000501.LGO");
    EXPECT_EQ(SharedTextures(), (Names{"03000500.LGO", "03000501.LGO"}));
}

TEST_F(TextureCopying, WalkStuckAgainAfterTheJumpTargetEnds) {
    TexturesModelCode code;
    code.Plain();
    code.Filler(2000);
    const CodeAddress target = code.Plain(0x40);
    code.answers[target] = target + 1;  // inside the instruction: opcode 0x2200
    // Puts the second stop 2026 bytes before both ends, outside either tolerance. The jump target
    // has already been used, so the walk is refused.
    code.Filler(2000);
    code.Fixed("tail    .bmp");

    TextureRequest request;
    request.bodyStart = kCodeBase;
    request.jumpTarget = target;
    request.codeEnd = code.End();
    request.endLimit = code.End();
    EXPECT_FALSE(CopyWith(code, request));
    ExpectRefused(4);
}

TEST_F(TextureCopying, ReferenceWhoseNextLiesBeyondTheCodeEndCompletesTheWalk) {
    TexturesModelCode code;
    const CodeAddress fixed = code.Fixed("last    .bmp");
    // The successor lies past the code end, which finishes the walk normally. The 3000 filler
    // bytes and the distant end limit rule out acceptance through the tolerances.
    code.answers[fixed] = 0xFFFFFFF0;
    code.Filler(3000);

    ASSERT_TRUE(Copy(code, 0x0FFFFFFF));
    EXPECT_EQ(LogSection(), (std::map<std::string, std::string>{{"BMP0", "03000500.LGO"}}));
}

TEST_F(TextureCopying, NextInstructionGoingInCirclesEndsTheWalk) {
    TexturesModelCode code;
    const CodeAddress a = code.Plain();
    const CodeAddress b = code.Plain();
    // The two instructions lead to each other for ever, so the copier must notice the circle
    // instead of looping. The filler keeps them too far from the end to be accepted.
    code.answers[b] = a;
    code.Filler(2000);

    EXPECT_FALSE(Copy(code));
    ExpectRefused(4);
}

struct UnreadableCase {
    const char* what;
    std::vector<std::uint8_t> tail;  // the last bytes of the code
    std::size_t mappedBeyond;        // bytes of the mapping after the code end
};

class UnreadableReference : public TextureCopying,
                            public ::testing::WithParamInterface<UnreadableCase> {};

// These references begin within 1024 bytes of the code end, yet they are refused: the tolerance
// covers a walk that stops, not a texture reference that cannot be read whole. The copy of
// wing.bmp must not remain either.
TEST_P(UnreadableReference, IsRefusedWithoutReadingPastTheCodeEnd) {
    const UnreadableCase& c = GetParam();
    WriteSource("wing.bmp");
    TexturesModelCode code;
    code.Fixed("wing    .bmp");
    code.Append(c.tail);
    const CodeAddress codeEnd = code.End();
    // The zeros after the code end can be read and would terminate the name, so the copier has to
    // respect codeEnd and not merely what Bytes() returns.
    code.Append(std::vector<std::uint8_t>(c.mappedBeyond, 0));

    TextureRequest request;
    request.bodyStart = kCodeBase;
    request.jumpTarget = kCodeBase;
    request.codeEnd = codeEnd;
    request.endLimit = codeEnd;
    EXPECT_FALSE(CopyWith(code, request)) << c.what;
    ExpectRefused(4);
    EXPECT_TRUE(SharedTextures().empty());
}

std::vector<std::uint8_t> NamedWithoutEnd(std::size_t nameLength) {
    // Twelve fixed bytes, then the name, with no zero after it. The opcode overwrites the first
    // two bytes; the remaining fixed bytes stay 'n'.
    std::vector<std::uint8_t> bytes(12 + nameLength, 'n');
    bytes[0] = 0x43;
    bytes[1] = 0;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Fields, UnreadableReference,
    ::testing::Values(
        // The terminator lies after the code end, in mapped memory.
        UnreadableCase{"0x43 name unterminated", NamedWithoutEnd(5), 16},
        UnreadableCase{"0x43 name unterminated at the mapping's end", NamedWithoutEnd(5), 0},
        UnreadableCase{"0x43 fixed part cut", {0x43, 0, 0, 0, 0, 0}, 16},
        UnreadableCase{"0x18 field cut", {0x18, 0, 0, 0, 0, 0, 0, 0, 0, 0, 'a', 'b'}, 16}));

TEST_F(TextureCopying, NameOf62CharactersIsRenamedAndOf63Refused) {
    TexturesModelCode accepted;
    const CodeAddress at = accepted.Named(std::string(62, 'a'));
    accepted.Plain();
    ASSERT_TRUE(Copy(accepted));
    EXPECT_EQ(accepted.TextAt(at + 12), "03000500.LGO");

    // The accepted run logged its rename, and ExpectRefused demands a count of zero.
    log_.writes = 0;
    TexturesModelCode refused;
    refused.Fixed("wing    .bmp");
    refused.Named(std::string(63, 'a'));
    refused.Plain();
    EXPECT_FALSE(Copy(refused));
    ExpectRefused(4);
}

// Field bytes that are a distinct name for each n.
std::string NumberedField(int n) {
    char field[15];
    // "T", seven digits and ".bmp" make 12 characters, so the name fills the eight places before
    // the dot and needs no padding.
    std::snprintf(field, sizeof field, "T%07d.bmp", n);
    return field;
}

TEST_F(TextureCopying, ModelNeedingAThousandRenamedTexturesIsRefused) {
    TexturesModelCode fits;
    CodeAddress last = 0;
    for (int n = 0; n < 999; ++n) {
        last = fits.Fixed(NumberedField(n));
    }
    fits.Plain();
    ASSERT_TRUE(Copy(fits));
    // The 999th texture has number 998, whose third digit makes the name 13 characters long. With
    // its terminator it exactly fills the 14-byte field.
    EXPECT_EQ(fits.TextAt(last + 10), "030005998.LGO");
    EXPECT_EQ(log_.sections["Test_Liner"].size(), 999U);

    log_.sections.clear();
    log_.writes = 0;
    // Gives the refused run a real file it could copy, so that the empty folder at the end means
    // something.
    WriteSource("T0000000.bmp");
    TexturesModelCode tooMany;
    for (int n = 0; n < 1000; ++n) {
        tooMany.Fixed(NumberedField(n));
    }
    tooMany.Plain();
    EXPECT_FALSE(Copy(tooMany));
    ExpectRefused(4);
    EXPECT_TRUE(SharedTextures().empty());
}

}  // namespace
}  // namespace aerolane::planewright::textures_test
