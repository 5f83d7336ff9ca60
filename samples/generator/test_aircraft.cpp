/*
 * Builds a fixed set of small aircraft models, each paired with the conversion result a test
 * should expect, and can write them to disk. A ModelShape decides which instructions BuildCode
 * emits, a ModelFileShape decides how ModelFileBytes wraps that code in a file, and Make joins
 * both with paths, body limits and the expected error number. TestAircraftSet departs from the
 * plain shapes case by case, so a failing test points at the part that was changed.
 * WriteTestAircraft stores the same set through WriteFileBytes.
 */
#include "samples/generator/test_aircraft.h"

#include <stdexcept>
#include <utility>

#include "samples/generator/byte_sink.h"
#include "samples/generator/picture_generator.h"
#include "samples/generator/sample_simulator.h"

namespace aerolane::samples {

namespace {

// The code starts here in every model file, past byte 1420.
constexpr std::size_t kCodeOffset = 1536;
constexpr std::uint32_t kHeaderSizeWord = 12;
constexpr std::uint32_t kDefaultCount = 4;

struct TextureReference {
    std::uint16_t opcode;    // 0x18 or 0x43
    std::string name;        // 0x43: the name; 0x18: the 8-character base
    std::string extension;   // 0x18 only: ".BMP"
    std::uint8_t flags = 0;  // 0x43: variant bits at +6
};

// Switches for the parts of a model's code. The defaults give the complete model, so a case that
// turns one switch off lacks exactly that part.
struct ModelShape {
    bool scale = true;
    bool jump = true;
    bool headEndBeforeJump = false;  // the only 0x22 stands before the 0x3B
    bool headEnd = true;
    bool body = true;
    bool unsupported = false;  // 0x46 in the body
    std::int16_t exponent = 2;
    std::vector<TextureReference> textures;
};

struct BuiltCode {
    std::vector<std::uint8_t> bytes;
    std::uint32_t bodyStart = 0;
    std::uint32_t jumpTarget = 0;
};

// Emits head and body in order and notes where they fall. With the default shape the scale takes
// bytes 0 to 9, 0x0C stands at 10, the jump at 12, 0x22 at 16, and the body runs from 18 to 24.
// The jump distance counts from the jump's own opcode, so the word at 14 is patched to 18 - 12 =
// 6.
BuiltCode BuildCode(const ModelShape& shape) {
    BuiltCode built;
    ByteSink out(built.bytes);
    if (shape.scale) {
        out.U16(0x34);
        out.Zeros(6);
        out.U16(static_cast<std::uint16_t>(shape.exponent));
    }
    if (shape.headEndBeforeJump) {
        out.U16(0x22);
    }
    out.U16(0x0C);
    std::size_t jumpAt = 0;
    if (shape.jump) {
        jumpAt = out.Size();
        out.U16(0x3B);
        out.U16(0);  // patched once the target is known
    }
    if (shape.headEnd) {
        out.U16(0x22);
    }
    built.bodyStart = static_cast<std::uint32_t>(out.Size());
    if (shape.body) {
        built.jumpTarget = static_cast<std::uint32_t>(out.Size());
        out.U16(0x0A);
        for (const TextureReference& t : shape.textures) {
            out.U16(t.opcode);
            if (t.opcode == 0x18) {
                out.Zeros(8);
                out.Text(t.name, 8);
                out.Text(t.extension, 6);
            } else {
                out.Zeros(4);
                out.U8(t.flags);
                out.Zeros(5);
                // The field holds the name plus one or two more bytes, so that it ends on an even
                // length: 9 characters take (9 + 2) & ~1 = 10 bytes, 12 characters take 14.
                out.Text(t.name, (t.name.size() + 2) & ~std::size_t{1});
            }
        }
        out.U16(0x0D);
        if (shape.unsupported) {
            out.U16(0x46);
            out.U16(0);
        }
        out.U16(0x06);
    } else {
        // Without a body the target is the end of the code, so bodyStart, jumpTarget and the code
        // size are all equal.
        built.jumpTarget = built.bodyStart;
    }
    if (shape.jump) {
        out.PatchU16(jumpAt + 2, static_cast<std::uint16_t>(built.jumpTarget - jumpAt));
    }
    return built;
}

// Raw-data resource 1: header size word, length field, a word, the code,
// then `padding` zero bytes.
struct ResourceShape {
    std::uint32_t padding = 4;
    std::int64_t fieldExtra = 0;  // length field = code + padding + this; the descriptor's
                                  // length is code + padding
    std::uint32_t headerWord = kHeaderSizeWord;
};

struct ModelFileShape {
    std::uint32_t count = kDefaultCount;
    const char* tag = "TEST";
    bool marker = false;
    bool withResource = false;
    ResourceShape resource;
};

// Lays out the header, a gap up to kCodeOffset and then the code, either bare or inside a
// resource. Offsets and lengths are written as 0 first and patched at their fixed places once
// known: code offset at 8, code length at 12, and with a resource its offset at 24 and size at 28.
std::vector<std::uint8_t> ModelFileBytes(const BuiltCode& code, const ModelFileShape& file) {
    std::vector<std::uint8_t> bytes;
    ByteSink out(bytes);
    out.Text("AMDL", 4);
    out.U32(file.withResource ? 2 : 1);
    out.U32(0);  // code offset
    out.U32(0);  // code length
    out.U32(file.count);
    out.Text(file.tag, 4);
    if (file.withResource) {
        out.U32(0);  // resource offset
        out.U32(0);  // resource size
    }
    // The fill must come before the marker is patched in, since byte 1420 does not exist until the
    // gap has been written.
    out.Zeros(kCodeOffset - out.Size());
    if (file.marker) {
        out.PatchU32(kTestModelMarkerOffset, kTestModelMarker);
    }
    const auto codeLength = static_cast<std::uint32_t>(code.bytes.size());
    if (!file.withResource) {
        out.PatchU32(8, static_cast<std::uint32_t>(kCodeOffset));
        out.PatchU32(12, codeLength);
        bytes.insert(bytes.end(), code.bytes.begin(), code.bytes.end());
        return bytes;
    }
    const ResourceShape& r = file.resource;
    // Signed 64-bit arithmetic lets a negative fieldExtra shorten the length field. Default code
    // of 24 bytes with padding 8 and fieldExtra -4 gives a padded length of 32 and a field of 28.
    const std::int64_t padded = std::int64_t{codeLength} + r.padding;
    const auto resourceOffset = static_cast<std::uint32_t>(out.Size());
    out.U32(r.headerWord);
    out.U32(static_cast<std::uint32_t>(padded + r.fieldExtra));
    out.U32(0);
    bytes.insert(bytes.end(), code.bytes.begin(), code.bytes.end());
    out.Zeros(r.padding);
    // The code follows three 4-byte words, so its offset is 1536 + 12 = 1548. The constant is used
    // rather than r.headerWord, so a wrong header word leaves the code where it is.
    out.PatchU32(8, resourceOffset + kHeaderSizeWord);
    out.PatchU32(12, static_cast<std::uint32_t>(padded));
    out.PatchU32(24, resourceOffset);
    out.PatchU32(28, static_cast<std::uint32_t>(out.Size() - resourceOffset));
    return bytes;
}

std::vector<std::uint8_t> Picture(std::int32_t width) {
    PictureDescription d;
    d.width = width;
    return PictureFileBytes(d);
}

// Both paths use backslashes and repeat the folder name, as in Aircraft\Test Plain\Model\Test
// Plain. bodyEnd comes from the bare code size, so zero padding in a resource never counts as
// body.
TestAircraft Make(std::string key, const std::string& folderName, const ModelShape& shape,
                  const ModelFileShape& file, int error) {
    TestAircraft aircraft;
    const std::string folder = std::string(kTestAircraftFolder) + "\\" + folderName + "\\";
    aircraft.key = std::move(key);
    aircraft.title = "Aerolane " + folderName;
    aircraft.modelPath = folder + "Model\\" + folderName;
    aircraft.textureFolder = folder + "Texture\\";
    const BuiltCode code = BuildCode(shape);
    aircraft.modelFile = ModelFileBytes(code, file);
    aircraft.error = error;
    aircraft.bodyStart = code.bodyStart;
    aircraft.bodyEnd = static_cast<std::uint32_t>(code.bytes.size());
    aircraft.jumpTarget = code.jumpTarget;
    return aircraft;
}

ResourceShape Padded(std::uint32_t padding, std::int64_t fieldExtra = 0) {
    ResourceShape shape;
    shape.padding = padding;
    shape.fieldExtra = fieldExtra;
    return shape;
}

ModelFileShape Aaf5(ResourceShape resource) {
    ModelFileShape file;
    file.tag = "AAF5";
    file.withResource = true;
    file.resource = resource;
    return file;
}

}  // namespace

std::vector<TestAircraft> TestAircraftSet() {
    const ModelShape plain;
    const ModelFileShape plainFile;
    std::vector<TestAircraft> set;
    set.push_back(Make("plain", "Test Plain", plain, plainFile, 0));

    ModelFileShape aaf5NoResource;
    aaf5NoResource.tag = "AAF5";
    set.push_back(Make("aaf5-no-resource", "Test AAF5 Plain", plain, aaf5NoResource, 0));
    set.push_back(Make("aaf5-resource", "Test AAF5 Resource", plain, Aaf5({}), 0));
    set.push_back(Make("aaf5-trailing-zeros", "Test AAF5 Zeros", plain, Aaf5(Padded(20)), 0));
    // The descriptor's length and the resource's own length field differ by 4 here, yet the
    // expected result is still 0.
    set.push_back(
        Make("aaf5-lengths-disagree", "Test AAF5 Lengths", plain, Aaf5(Padded(8, -4)), 0));
    // Only the header word changes, from 12 to 16; offsets and lengths stay consistent, so error 9
    // can be tied to that word.
    ResourceShape badHeader;
    badHeader.headerWord = 16;
    set.push_back(Make("aaf5-bad-header", "Test AAF5 Header", plain, Aaf5(badHeader), 9));
    // A length field far past anything mapped: the span cannot be read.
    set.push_back(
        Make("aaf5-unreadable", "Test AAF5 Unreadable", plain, Aaf5(Padded(4, 0x70000000)), 10));

    // Two cases share this code and differ in the marker: with it the model is expected to
    // convert, without it error 16 is expected.
    ModelShape unsupported;
    unsupported.unsupported = true;
    ModelFileShape markerFile;
    markerFile.marker = true;
    set.push_back(Make("marker", "Test Marker", unsupported, markerFile, 0));
    set.push_back(Make("unsupported", "Test Unsupported", unsupported, plainFile, 16));
    // The count word alone is raised to 129. The code is the plain model's, so nothing in it
    // matches that count.
    ModelFileShape manyParts;
    manyParts.count = 129;
    set.push_back(Make("too-many-parts", "Test Many Parts", plain, manyParts, 18));

    ModelShape noScale;
    noScale.scale = false;
    set.push_back(Make("no-scale", "Test No Scale", noScale, plainFile, 12));
    ModelShape noJump;
    noJump.jump = false;
    set.push_back(Make("no-jump", "Test No Jump", noJump, plainFile, 13));
    // The 0x22 is moved ahead of the jump rather than left out, so a search of the whole head
    // would still find one. The case expects error 14 all the same.
    ModelShape noHeadEnd;
    noHeadEnd.headEnd = false;
    noHeadEnd.headEndBeforeJump = true;
    set.push_back(Make("no-head-end", "Test No Head End", noHeadEnd, plainFile, 14));
    ModelShape emptyBody;
    emptyBody.body = false;
    set.push_back(Make("empty-body", "Test Empty Body", emptyBody, plainFile, 15));

    // Textures: a 0x18 reference (base AC, six spaces, ".BMP"), panel.bmp
    // (9 characters: kept), fuselage.bmp (12: renamed) twice, and
    // wings_01.bmp with variant bits 8 and 128 (_SP, _LM).
    ModelShape textured;
    textured.textures = {
        {0x18, "AC      ", ".BMP", 0}, {0x43, "panel.bmp", "", 0},
        {0x43, "fuselage.bmp", "", 0}, {0x43, "wings_01.bmp", "", 0x88},
        {0x43, "fuselage.bmp", "", 0},
    };
    TestAircraft textures = Make("textures", "Test Textures", textured, plainFile, 0);
    // Six files serve five references: fuselage.bmp is referenced twice but stored once, and the
    // _SP and _LM pictures are reached only through the variant bits of wings_01.bmp. Each picture
    // has its own width, which lets a test tell them apart.
    textures.textures = {{"AC.BMP", Picture(1)},          {"panel.bmp", Picture(2)},
                         {"fuselage.bmp", Picture(3)},    {"wings_01.bmp", Picture(4)},
                         {"wings_01_SP.bmp", Picture(5)}, {"wings_01_LM.bmp", Picture(6)}};
    set.push_back(std::move(textures));
    // A second aircraft with its own panel.bmp: converted after the first,
    // its short name is taken (error 5 then).
    ModelShape otherPanel;
    otherPanel.textures = {{0x43, "panel.bmp", "", 0}};
    TestAircraft panel = Make("textures-panel", "Test Textures Panel", otherPanel, plainFile, 0);
    panel.textures = {{"panel.bmp", Picture(7)}};
    set.push_back(std::move(panel));

    return set;
}

// Builds the whole set on each call and returns a copy of the match, because the set is a
// temporary that ends with the loop.
TestAircraft TestAircraftByKey(const std::string& key) {
    for (TestAircraft& aircraft : TestAircraftSet()) {
        if (aircraft.key == key) {
            return aircraft;
        }
    }
    throw std::out_of_range("no test aircraft " + key);
}

std::vector<std::filesystem::path> WriteTestAircraft(const std::filesystem::path& mainFolder) {
    std::vector<std::filesystem::path> written;
    // Backslashes become forward slashes first, since outside Windows a backslash is an ordinary
    // character in a file name and no subfolders would result. The folder is created before each
    // write; one that already exists is no error.
    const auto write = [&](const std::string& windowsPath, std::span<const std::uint8_t> bytes) {
        std::string relative = windowsPath;
        for (char& c : relative) {
            if (c == '\\') {
                c = '/';
            }
        }
        const std::filesystem::path path = mainFolder / relative;
        std::error_code error;
        std::filesystem::create_directories(path.parent_path(), error);
        if (error) {
            throw std::runtime_error("cannot create " + path.parent_path().string());
        }
        WriteFileBytes(path, bytes);
        written.emplace_back(relative);
    };
    for (const TestAircraft& aircraft : TestAircraftSet()) {
        write(aircraft.modelPath + ".MDL", aircraft.modelFile);
        for (const TestTexture& texture : aircraft.textures) {
            write(aircraft.textureFolder + texture.name, texture.bytes);
        }
    }
    return written;
}

}  // namespace aerolane::samples
