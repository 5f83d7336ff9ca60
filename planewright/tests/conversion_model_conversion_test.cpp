/*
 * Drives Convert with fakes for all its seams and checks what it hands to the texture and library
 * steps, or which error it shows instead. Each test builds small model code with a
 * ConvertCodeBuilder, places it in the fake memory and points the loader's descriptor, and for
 * "AAF5" models the resource, at it. Run then converts, and the fakes are read for requests,
 * written objects, messages and unloads. The fixture's fakes keep their records, so a test with a
 * table of cases calls Reset before each one.
 */
#include "planewright/conversion/model_conversion.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "conversion_fakes.h"
#include "planewright/conversion/model_prologue.h"

namespace aerolane::planewright {
namespace {

using testing::ConvertCodeBuilder;
using testing::ConvertFakeCode;
using testing::ConvertFakeFiles;
using testing::ConvertFakeLibrary;
using testing::ConvertFakeLoader;
using testing::ConvertFakeMessages;
using testing::ConvertFakeTextures;

// Plain code and resource code get separate bases, so an address shows at once which of the two it
// came from.
constexpr CodeAddress kCodeBase = 0x00400000;
constexpr CodeAddress kResourceBase = 0x00600000;

// A plain model: 0x34 scale, a filler, 0x3B jumping into the body, 0x22 ending
// the head, then a body of small instructions (the last one 06 00).
struct ModelLayout {
    // Addresses, not offsets, as the builder hands them out.
    CodeAddress scale = 0;
    CodeAddress jumpAt = 0;
    CodeAddress headEnd = 0;
    CodeAddress bodyStart = 0;
    CodeAddress jumpTarget = 0;
};

// Appends the model at the builder's current address without placing it, so a caller can still add
// bytes before Place. Other exponents and body opcodes let a test make a model that differs in one
// spot.
ModelLayout BuildPlainModel(ConvertCodeBuilder& builder, std::int16_t exponent = 2,
                            std::uint16_t bodyOpcode = 0x06) {
    ModelLayout layout;
    layout.scale = builder.Scale(exponent);
    builder.Op(0x0C);
    layout.jumpAt = builder.Jump(10);
    layout.headEnd = builder.Op(0x22);
    layout.bodyStart = builder.Here();
    builder.Op(0x0A, 4);
    builder.Op(bodyOpcode);
    builder.Op(0x0D);
    builder.Op(0x06);
    // The displacement counts from the jump instruction itself, so Jump(10) at jumpAt leads to
    // jumpAt + 10, which lies inside the body.
    layout.jumpTarget = layout.jumpAt + 10;
    return layout;
}

AircraftRecord TestAircraft() {
    AircraftRecord aircraft;
    aircraft.title = "Cessna Skylane";
    aircraft.modelPath = "Aircraft\\c182\\model";
    return aircraft;
}

ConversionRequest TestRequest() {
    ConversionRequest request;
    request.classNumber = 3;
    request.slot = 4;
    request.serial = 17;
    return request;
}

class ConvertTest : public ::testing::Test {
public:
    ConvertFakeLoader loader;
    ConvertFakeCode code;
    ConvertFakeFiles files;
    ConvertFakeTextures textures;
    ConvertFakeLibrary library;
    ConvertFakeMessages messages;
    AircraftRecord aircraft = TestAircraft();
    ConversionRequest request = TestRequest();

    // Built anew for each run from the fixture's members, so a test may change a fake at any time
    // before Run.
    ConversionSeams Seams() { return {loader, code, files, textures, library, messages}; }
    // Fresh fakes for the next case of a table.
    void Reset() {
        loader = ConvertFakeLoader{};
        code = ConvertFakeCode{};
        files = ConvertFakeFiles{};
        textures = ConvertFakeTextures{};
        library = ConvertFakeLibrary{};
        messages = ConvertFakeMessages{};
        // Flags are the part of the aircraft a conversion writes; title and path stay the same for
        // each case.
        aircraft.flags = 0;
    }
    bool Run() { return Convert(Seams(), aircraft, request); }

    // The plain model placed at kCodeBase with its descriptor.
    ModelLayout PlacePlainModel(ConvertCodeBuilder& builder, const char* tag = "\0\0\0\0") {
        // Place has to follow the build, since it copies the finished bytes to the fake memory,
        // and Length is taken from the same finished code.
        const ModelLayout layout = BuildPlainModel(builder);
        builder.Place(code);
        Describe(kCodeBase, builder.Length(), tag);
        return layout;
    }
    void Describe(CodeAddress start, std::uint32_t length, const char* tag,
                  std::uint32_t count = 4) {
        ModelDescriptorFields fields{.code = start, .length = length, .count = count};
        // Copies exactly four bytes. The default tag consists of zeros, which a string copy would
        // stop at.
        std::memcpy(fields.tag.data(), tag, 4);
        loader.descriptor = fields;
    }
    // An "AAF5" model whose code lies at kResourceBase + 12 (the builder's
    // base), with `zeros` zero bytes after it inside the resource. The
    // descriptor counts the zeros; the length field `fieldExtra` more.
    ModelLayout PlaceResourceModel(ConvertCodeBuilder& builder, std::uint32_t zeros,
                                   std::int32_t fieldExtra = 0) {
        const ModelLayout layout = BuildPlainModel(builder);
        // Taken before the zeros are appended, so it measures the code alone. With 9 zeros and
        // fieldExtra -4, code of 40 bytes gives a descriptor length of 49 and a length field of
        // 45.
        const std::uint32_t codeLength = builder.Length();
        builder.Raw(zeros, 0);
        const std::uint32_t descriptorLength = codeLength + zeros;
        const auto lengthField =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(descriptorLength) + fieldExtra);
        // Three little-endian words in front of the code: the offset 12 at which the code starts,
        // the length field and a zero. The header is 12 bytes long itself, which is why the
        // builder's base must be kResourceBase + 12.
        std::vector<std::uint8_t> header;
        AppendLE<std::uint32_t>(header, 12);
        AppendLE<std::uint32_t>(header, lengthField);
        AppendLE<std::uint32_t>(header, 0);
        builder.Place(code, header);
        loader.resource = {ResourceLookup::kFound, 12 + codeLength + zeros, kResourceBase};
        Describe(kResourceBase + 12, descriptorLength, "AAF5");
        return layout;
    }
};

// Follows one good conversion from the loaded path to the written object, with a single load, a
// single unload and no message.
TEST_F(ConvertTest, HandsTheBodyAndItsPrologueToTheSteps) {
    ConvertCodeBuilder builder(kCodeBase);
    const ModelLayout layout = PlacePlainModel(builder);
    request.libraryName = "Custom.BGL";
    aircraft.airA = 0xA1A2A3A4;

    ASSERT_TRUE(Run());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_EQ(loader.loadedPaths, std::vector<std::string>{"Aircraft\\c182\\model"});
    EXPECT_EQ(loader.loadedKinds, std::vector<std::uint32_t>{20});
    EXPECT_EQ(loader.unloads, 1);
    // The tag is not "AAF5", so no resource may be looked up.
    EXPECT_EQ(loader.resourceLookups, 0);

    ASSERT_EQ(textures.requests.size(), 1U);
    const TextureRequest& sent = textures.requests[0];
    EXPECT_EQ(sent.bodyStart, layout.bodyStart);
    EXPECT_EQ(sent.jumpTarget, layout.jumpTarget);
    EXPECT_EQ(sent.codeEnd, builder.Here());
    // Without a resource there is nothing to trim, so the limit and the end of the code are the
    // same address.
    EXPECT_EQ(sent.endLimit, builder.Here());
    EXPECT_EQ(sent.classNumber, 3);
    EXPECT_EQ(sent.serial, 17);

    ASSERT_EQ(library.written.size(), 1U);
    const auto& written = library.written[0];
    EXPECT_EQ(written.object.classNumber, 3);
    EXPECT_EQ(written.object.slot, 4);
    EXPECT_EQ(written.object.libraryName, "Custom.BGL");
    EXPECT_EQ(written.object.airA, 0xA1A2A3A4);
    EXPECT_EQ(written.object.title, "Cessna Skylane");
    EXPECT_EQ(written.body, builder.BytesFrom(layout.bodyStart, builder.Here()));
    // The expected prologue is made from the model's own exponent 2, its jump address,
    // displacement 10 and body start, together with class 3.
    EXPECT_EQ(written.object.prologue, BuildPrologue({2, layout.jumpAt, 10, layout.bodyStart}, 3));
}

TEST_F(ConvertTest, PrologueJumpsLandWhereTheModelsOwnJumpTargetIsStored) {
    ConvertCodeBuilder builder(kCodeBase);
    const ModelLayout layout = PlacePlainModel(builder);
    ASSERT_TRUE(Run());
    const auto& written = library.written[0];
    std::vector<std::uint8_t> stored(written.object.prologue.begin(),
                                     written.object.prologue.end());
    stored.insert(stored.end(), written.body.begin(), written.body.end());
    // In the library the body follows a prologue of 56 bytes, so the landing is 56 plus the
    // target's distance into the body. The prologue's jumps stand at 14 and 42 with their
    // displacements two bytes further on. For a target 4 bytes into the body the landing is 60,
    // and the displacements must be 46 and 18.
    const std::size_t landing = 56 + (layout.jumpTarget - layout.bodyStart);
    const auto a = LoadLEUnchecked<std::uint16_t>(stored.data() + 16);
    const auto b = LoadLEUnchecked<std::uint16_t>(stored.data() + 44);
    EXPECT_EQ(14U + a, landing);
    EXPECT_EQ(42U + b, landing);
    // The landing holds the instruction the model jumped to.
    EXPECT_EQ(LoadLEUnchecked<std::uint16_t>(stored.data() + landing),
              LoadLEUnchecked<std::uint16_t>(code.Bytes(layout.jumpTarget, 2)));
}

// The texture step changes names inside the loaded code. A body copied before that step would
// reach the library with the old bytes, so the test has the fake overwrite one byte and looks for
// it in the written object.
TEST_F(ConvertTest, ReadsTheBodyAfterTheTextureStepRewroteIt) {
    ConvertCodeBuilder builder(kCodeBase);
    PlacePlainModel(builder);
    textures.overwriteFirstBodyByte = 0x43;
    ASSERT_TRUE(Run());
    EXPECT_EQ(library.written[0].body.at(0), 0x43);
}

// Each case prepares a model that fails one check and expects its number, title and text. The fake
// messages, loader and steps then show that one message appeared, the model was released and
// neither step was called.
TEST_F(ConvertTest, ReportsEachCheckWithItsNumberTitleAndText) {
    struct Case {
        int error;
        ConverterString title;
        ConverterString text;
        std::function<void(ConvertTest&, ConvertCodeBuilder&)> prepare;
    };
    const auto unrecognized = ConverterString::kUnrecognizedTitle;
    const auto unparsable = ConverterString::kUnparsableText;
    const auto errorTitle = ConverterString::kErrorTitle;
    // Starts from a valid resource model and then changes the lookup result and size. The inner
    // lambda captures copies, as it is called after this one has returned. An empty resource is
    // error 6 even when the lookup says loading failed; with 40 bytes the same lookup result gives
    // 7.
    const auto resourceFault = [](ResourceLookup lookup, std::uint32_t size) {
        return [lookup, size](ConvertTest& t, ConvertCodeBuilder& b) {
            t.PlaceResourceModel(b, 0);
            t.loader.resource.lookup = lookup;
            t.loader.resource.size = size;
        };
    };
    // Error 2 needs no preparation: after Reset the loader has no descriptor to give.
    const Case cases[] = {
        {1, errorTitle, ConverterString::kLoadFailedText,
         [](ConvertTest& t, ConvertCodeBuilder&) { t.loader.loads = false; }},
        {2, unrecognized, unparsable, [](ConvertTest&, ConvertCodeBuilder&) {}},
        {6, unrecognized, unparsable, resourceFault(ResourceLookup::kFound, 0)},
        {6, unrecognized, unparsable, resourceFault(ResourceLookup::kLoadFailed, 0)},
        {7, unrecognized, unparsable, resourceFault(ResourceLookup::kLoadFailed, 40)},
        {8, unrecognized, unparsable, resourceFault(ResourceLookup::kLockFailed, 40)},
        {9, unrecognized, unparsable,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             t.PlaceResourceModel(b, 0);
             // The first word of the resource must be 12, the offset of the code; 16 is refused.
             StoreLEUnchecked<std::uint32_t>(t.code.Bytes(kResourceBase, 4), 16);
         }},
        {10, errorTitle, ConverterString::kInaccessibleText,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             // The length field claims more than is mapped.
             t.PlaceResourceModel(b, 0, 0x1000);
         }},
        {10, errorTitle, ConverterString::kInaccessibleText,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             // The descriptor's length runs past the mapped code: the body
             // cannot be stored, so the texture step never sees it.
             BuildPlainModel(b);
             b.Place(t.code);
             // The start is worked out from the builder because error 10 cases are built at the
             // resource base and not at kCodeBase.
             t.Describe(b.Here() - b.Length(), b.Length() + 100, "none");
         }},
        {12, unrecognized, unparsable,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             // A complete head and body, but without the 0x34 the search begins with.
             b.Op(0x0C);
             b.Jump(4);
             b.Op(0x22);
             b.Op(0x06);
             b.Place(t.code);
             t.Describe(kCodeBase, b.Length(), "none");
         }},
        {12, unrecognized, unparsable,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             // A 0x34 cut off before its exponent.
             b.Op(0x0C);
             b.Op(0x34, 4);
             b.Place(t.code);
             // Six more than the four bytes present, so the described length covers a whole 0x34
             // of 10 bytes. What stops the reading of the exponent is the missing memory, not the
             // length.
             t.Describe(kCodeBase, b.Length() + 6, "none");
         }},
        {13, unrecognized, unparsable,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             // The scale is there but no 0x3B follows it.
             b.Scale(1);
             b.Op(0x22);
             b.Op(0x06);
             b.Place(t.code);
             t.Describe(kCodeBase, b.Length(), "none");
         }},
        {14, unrecognized, unparsable,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             // The only 0x22 stands before the jump.
             b.Scale(1);
             // The search for 0x22 starts from the jump, so one that comes earlier does not end
             // the head.
             b.Op(0x22);
             b.Jump(4);
             b.Op(0x06);
             b.Place(t.code);
             t.Describe(kCodeBase, b.Length(), "none");
         }},
        {15, unrecognized, unparsable,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             b.Scale(1);
             b.Jump(4);
             // The code stops right after the head, which leaves a body of no bytes.
             b.Op(0x22);
             b.Place(t.code);
             t.Describe(kCodeBase, b.Length(), "none");
         }},
        {16, errorTitle, ConverterString::kUnsupportedText,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             BuildPlainModel(b, 2, 0x46);
             b.Place(t.code);
             t.Describe(kCodeBase, b.Length(), "none");
         }},
        {18, errorTitle, ConverterString::kUnsupportedText,
         [](ConvertTest& t, ConvertCodeBuilder& b) {
             t.PlacePlainModel(b);
             // One more than the 128 parts allowed.
             t.loader.descriptor->count = 129;
         }},
    };
    for (const Case& c : cases) {
        Reset();
        // The cases from 6 to 10 use the resource layout, whose code must lie 12 bytes past
        // kResourceBase. The others describe their code at kCodeBase, so the builder has to start
        // there.
        ConvertCodeBuilder builder(c.error >= 6 && c.error <= 10 ? kResourceBase + 12 : kCodeBase);
        c.prepare(*this, builder);

        EXPECT_FALSE(Run()) << "error " << c.error;
        ASSERT_EQ(messages.shown.size(), 1U) << "error " << c.error;
        EXPECT_EQ(messages.shown[0].error, c.error);
        EXPECT_EQ(messages.shown[0].title, c.title) << "error " << c.error;
        EXPECT_EQ(messages.shown[0].text, c.text) << "error " << c.error;
        EXPECT_EQ(messages.shown[0].first, "Cessna Skylane");
        // After error 1 there is no loaded model to release; after any other refusal it must be
        // released once.
        EXPECT_EQ(loader.unloads, c.error == 1 ? 0 : 1) << "error " << c.error;
        EXPECT_TRUE(textures.requests.empty()) << "error " << c.error;
        EXPECT_TRUE(library.written.empty()) << "error " << c.error;
    }
}

// A model that fails several checks is told the first of them: 0x46 in the
// body (16) before the part count (18) before an empty body (15).
TEST_F(ConvertTest, ReportsTheFirstOfSeveralFailedChecks) {
    struct Case {
        const char* what;
        int error;
        std::uint16_t bodyOpcode;
        bool emptyBody;
    };
    const Case cases[] = {
        {"0x46 and 129 parts", 16, 0x46, false},
        {"129 parts and an empty body", 18, 0x06, true},
    };
    for (const Case& c : cases) {
        Reset();
        ConvertCodeBuilder builder(kCodeBase);
        const ModelLayout layout = BuildPlainModel(builder, 2, c.bodyOpcode);
        builder.Place(code);
        // Ending the described length at bodyStart makes the body empty, although its bytes are
        // still placed in memory.
        Describe(kCodeBase, c.emptyBody ? layout.bodyStart - kCodeBase : builder.Length(), "none",
                 129);
        EXPECT_FALSE(Run()) << c.what;
        ASSERT_EQ(messages.shown.size(), 1U) << c.what;
        EXPECT_EQ(messages.shown[0].error, c.error) << c.what;
    }
}

// The highest count that passes; 129 gives error 18 in the table above.
TEST_F(ConvertTest, AllowsOneHundredAndTwentyEightParts) {
    ConvertCodeBuilder builder(kCodeBase);
    PlacePlainModel(builder);
    loader.descriptor->count = 128;
    EXPECT_TRUE(Run());
}

// When the textures refuse, the library is never asked and nothing is taken back. When the library
// refuses, it has been asked once and the textures already copied must be taken back. The model is
// released either way.
TEST_F(ConvertTest, ReleasesTheModelWhenAStepRefuses) {
    struct Case {
        bool texturesSucceed;
        bool librarySucceeds;
        std::size_t writes;
        int takenBack;  // the textures' copies, when the object is not written
    };
    for (const Case c : {Case{false, true, 0, 0}, Case{true, false, 1, 1}}) {
        Reset();
        textures.succeeds = c.texturesSucceed;
        library.succeeds = c.librarySucceeds;
        ConvertCodeBuilder builder(kCodeBase);
        PlacePlainModel(builder);
        EXPECT_FALSE(Run());
        EXPECT_EQ(library.written.size(), c.writes);
        EXPECT_EQ(textures.takenBack, c.takenBack);
        EXPECT_EQ(loader.unloads, 1);
        // The step has reported its own failure.
        EXPECT_TRUE(messages.shown.empty());
    }
}

// The tag calls for a lookup, but finding no resource is not an error: the descriptor's length is
// used and the limit stays at the end of the code.
TEST_F(ConvertTest, ConvertsAnAaf5ModelWithoutResourceFromItsDescriptor) {
    ConvertCodeBuilder builder(kCodeBase);
    const ModelLayout layout = PlacePlainModel(builder, "AAF5");
    ASSERT_TRUE(Run());
    EXPECT_EQ(loader.resourceLookups, 1);
    EXPECT_EQ(library.written[0].body, builder.BytesFrom(layout.bodyStart, builder.Here()));
    EXPECT_EQ(textures.requests[0].endLimit, builder.Here());
}

// The code ends in 06 00, so its last non-zero byte is the 06. Keeping two bytes counted from
// there saves the 00 that belongs to the instruction and drops the 9 zeros after it.
TEST_F(ConvertTest, TrimsTrailingZerosOfTheResourceToTwoBytesPastTheLastNonZero) {
    struct Case {
        const char* what;
        bool fieldAgrees;
    };
    for (const Case c : {Case{"lengths agree", true}, Case{"lengths disagree", false}}) {
        Reset();
        // This builder is never placed. It only gives the length of the code without the zeros,
        // which the second builder can no longer tell once they are appended.
        ConvertCodeBuilder plain(kResourceBase + 12);
        BuildPlainModel(plain);
        const std::uint32_t codeLength = plain.Length();
        const std::uint32_t withZeros = codeLength + 9;
        ConvertCodeBuilder placed(kResourceBase + 12);
        const ModelLayout layout = PlaceResourceModel(placed, 9, c.fieldAgrees ? 0 : -4);

        ASSERT_TRUE(Run()) << c.what;
        const CodeAddress trimmedEnd = kResourceBase + 12 + codeLength;
        EXPECT_EQ(textures.requests[0].codeEnd, trimmedEnd) << c.what;
        // When the lengths agree, the limit is the untrimmed end, 9 bytes past codeEnd; when they
        // differ, it is left open.
        EXPECT_EQ(textures.requests[0].endLimit,
                  c.fieldAgrees ? kResourceBase + 12 + withZeros : kOpenEndLimit)
            << c.what;
        EXPECT_EQ(library.written[0].body, placed.BytesFrom(layout.bodyStart, trimmedEnd))
            << c.what;
    }
}

TEST_F(ConvertTest, ChecksTheResourceSpanOfItsOwnLengthWhenTheDescriptorIsLonger) {
    // Descriptor length + 12 exceeds the resource, so the span is the length
    // field + 12. The trim starts at the span's fifth-last byte: four bytes
    // after the code are never kept.
    ConvertCodeBuilder builder(kResourceBase + 12);
    const ModelLayout layout = BuildPlainModel(builder);
    const CodeAddress codeEnd = builder.Here();
    builder.Raw(4, 0xEE);
    const std::uint32_t spanned = builder.Length();
    // The length field is filled through its lowest byte alone, so this layout must stay below 256
    // bytes.
    builder.Place(code, {12, 0, 0, 0, static_cast<std::uint8_t>(spanned), 0, 0, 0, 0, 0, 0, 0});
    loader.resource = {ResourceLookup::kFound, 12 + spanned, kResourceBase};
    // 100 more than the resource holds, so the descriptor's length cannot be used and also
    // disagrees with the length field, which opens the limit.
    Describe(kResourceBase + 12, spanned + 100, "AAF5");
    ASSERT_TRUE(Run());
    // The fifth-last byte is the 00 that closes the code. The scan goes back one more to the 06
    // and keeps two bytes from there, which ends exactly at codeEnd.
    EXPECT_EQ(textures.requests[0].codeEnd, codeEnd);
    EXPECT_EQ(textures.requests[0].endLimit, kOpenEndLimit);
    EXPECT_EQ(library.written[0].body.size(), codeEnd - layout.bodyStart);
}

// A body with 0x46 is refused with error 16 unless the word read from the model's file is
// kModelMarker. Another word and a missing file must both leave the flags at 0.
TEST_F(ConvertTest, TheModelMarkerAllowsAnUnsupportedInstruction) {
    struct Case {
        const char* what;
        std::optional<std::uint32_t> word;
        bool converts;
        std::uint32_t flags;
    };
    const Case cases[] = {
        {"marker", kModelMarker, true, kModelMarkerFound},
        {"other word", 0x728707CA, false, 0},
        {"no file", std::nullopt, false, 0},
    };
    for (const Case& c : cases) {
        Reset();
        if (c.word) {
            // The file is looked up under the model path with ".MDL" added; with no entry the fake
            // has no such file.
            files.words["Aircraft\\c182\\model.MDL"] = *c.word;
        }
        ConvertCodeBuilder builder(kCodeBase);
        BuildPlainModel(builder, 2, 0x46);
        builder.Place(code);
        Describe(kCodeBase, builder.Length(), "none");

        EXPECT_EQ(Run(), c.converts) << c.what;
        EXPECT_EQ(aircraft.flags, c.flags) << c.what;
        EXPECT_EQ(loader.unloads, 1) << c.what;
        if (c.converts) {
            // The library step must see the flag as well, so it has to be set before the object is
            // written.
            EXPECT_EQ(library.written.at(0).flags, kModelMarkerFound);
        } else {
            EXPECT_EQ(messages.shown.at(0).error, 16) << c.what;
        }
    }
}

// The marker is read before the part count is checked, and a later refusal does not clear the flag
// again.
TEST_F(ConvertTest, SetsTheMarkerFlagEvenWhenALaterCheckFails) {
    ConvertCodeBuilder builder(kCodeBase);
    PlacePlainModel(builder);
    loader.descriptor->count = 200;
    files.words["Aircraft\\c182\\model.MDL"] = kModelMarker;
    EXPECT_FALSE(Run());
    EXPECT_EQ(aircraft.flags, kModelMarkerFound);
    EXPECT_EQ(messages.shown.at(0).error, 18);
}

// Nothing is placed in the fake memory, so the search for the 0x34 fails on its first read and
// gives error 12.
TEST_F(ConvertTest, RefusesADescriptorWhoseCodeIsNotMapped) {
    Describe(0x7FFF0000, 64, "none");
    EXPECT_FALSE(Run());
    EXPECT_EQ(messages.shown.at(0).error, 12);
    // A length running past 4 GiB stops at the top of the address space.
    messages.shown.clear();
    // Added in 32 bits, start and length would wrap to 0xFFFFFFEF, an end below the start.
    Describe(0xFFFFFFF0, 0xFFFFFFFF, "none");
    EXPECT_FALSE(Run());
    EXPECT_EQ(messages.shown.at(0).error, 12);
}

}  // namespace
}  // namespace aerolane::planewright
