/*
 * Builds descriptor headers, whole files and script bodies in memory and compares their bytes with
 * values worked out by hand. The header cases fill a DescriptorHeaderFields and examine what
 * DescriptorHeaderBytes or DescriptorFileBytes returns. The body cases take labels from a
 * BodyWriter, let the script, motion and object functions write into it, place the labels before
 * or after their use, and call Finish for the bytes with the offsets filled in. Numbers are read
 * back through At, whatever the host's byte order. The last case covers the call order that
 * BodyWriter enforces with std::logic_error.
 */
#include "samples/generator/client_descriptor.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>

namespace aerolane::samples {
namespace {

// Assembles a little-endian number, lowest byte first: the bytes 09 08 at width 2 give 0x0809. The
// width may be at most 4, since a fifth byte would shift a 32-bit value by 32. Reading through
// at() makes output that is too short throw instead of being read past its end.
std::uint32_t At(const std::vector<std::uint8_t>& bytes, std::size_t offset, int width) {
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i) {
        value |= static_cast<std::uint32_t>(bytes.at(offset + static_cast<std::size_t>(i)))
                 << (8 * i);
    }
    return value;
}

// Every field set here gets a different value, so two swapped fields or a reversed byte order show
// up as a mismatch.
TEST(ClientDescriptor, HeaderFieldsLieAtTheirOffsets) {
    DescriptorHeaderFields h;
    h.latitudeMax = 0x01020304;
    h.latitudeMin = -2;
    h.longitudeMax = 0x11121314;
    h.longitudeMin = 0x21222324;
    h.altitudeMax = 0x3132;
    h.altitudeMin = 0x3334;
    h.maskA = 0x0001;
    h.windowMax = 0x4142;
    h.windowMin = 0x4344;
    h.maskB = 0x0002;
    h.maskC = 0x0004;
    h.maskD = 0x0008;
    h.maskE = 0x5152;
    h.queryOffset = 0x6162;
    h.flags = 0x000000A4;
    h.activateScript = 0x71727374;
    h.deactivateScript = 0x81828384;
    h.switchOffScript = 0x91929394;
    const std::vector<std::uint8_t> bytes = DescriptorHeaderBytes(h);
    // Ends the test on a wrong size, because the memcmp at the bottom reads eight bytes from
    // offset 60 with no bounds check.
    ASSERT_EQ(bytes.size(), kDescriptorHeaderBytes);

    struct Field {
        std::size_t offset;
        int width;
        std::uint32_t value;
    };
    // The rows cover bytes 0 to 59 without a gap, and the signature takes the eight after them.
    // The rows at 0 and 56 check values this test leaves unset. The -2 given as latitudeMin is
    // expected as its two's complement, 0xFFFFFFFE.
    const Field fields[] = {
        {0, 4, 68},          {4, 4, 0x01020304},  {8, 4, 0xFFFFFFFE},  {12, 4, 0x11121314},
        {16, 4, 0x21222324}, {20, 2, 0x3132},     {22, 2, 0x3334},     {24, 2, 0x0001},
        {26, 2, 0x4142},     {28, 2, 0x4344},     {30, 2, 0x0002},     {32, 2, 0x0004},
        {34, 2, 0x0008},     {36, 2, 0x5152},     {38, 2, 0x6162},     {40, 4, 0xA4},
        {44, 4, 0x71727374}, {48, 4, 0x81828384}, {52, 4, 0x91929394}, {56, 4, 0x00020000},
    };
    for (const Field& f : fields) {
        EXPECT_EQ(At(bytes, f.offset, f.width), f.value) << "offset " << f.offset;
    }
    EXPECT_EQ(std::memcmp(bytes.data() + 60, "VexoORB\0", 8), 0);
}

TEST(ClientDescriptor, SignatureAndBodyOffsetShapeTheFile) {
    DescriptorHeaderFields h;
    h.signature = "VexoOR";  // the last letter missing: NUL-padded
    h.bodyOffset = 80;
    const std::vector<std::uint8_t> body = {0xAA, 0xBB};
    const std::vector<std::uint8_t> file = DescriptorFileBytes(h, body);
    ASSERT_EQ(file.size(), 82U);
    EXPECT_EQ(std::memcmp(file.data() + 60, "VexoOR\0\0", 8), 0);
    // The header ends at 68, so a body moved to 80 leaves twelve bytes between them that must be
    // zero. With the two body bytes the file comes to 82.
    for (std::size_t i = 68; i < 80; ++i) {
        EXPECT_EQ(file[i], 0) << i;
    }
    EXPECT_EQ(file[80], 0xAA);

    h.signature = "VexoORBextra";  // cut to eight bytes
    EXPECT_EQ(std::memcmp(DescriptorHeaderBytes(h).data() + 60, "VexoORBe", 8), 0);
}

// A jump stores its target minus the offset of its own first byte, not of the field or of the next
// instruction. One target is placed before its jump and the other after, so the writer must also
// fill in a field whose label was still open when the jump was written.
TEST(ClientDescriptor, OffsetsCountFromTheInstructionStart) {
    BodyWriter w;
    const auto back = w.NewLabel();
    const auto ahead = w.NewLabel();
    w.Place(back);
    script::Yield(w);        // 0..4
    script::Jump(w, ahead);  // 4..12
    script::Jump(w, back);   // 12..20
    w.Zeros(4);
    w.Place(ahead);  // 24
    script::End(w);
    const std::vector<std::uint8_t> bytes = w.Finish();
    ASSERT_EQ(bytes.size(), 28U);
    EXPECT_EQ(At(bytes, 4, 2), 0x0809U);
    EXPECT_EQ(At(bytes, 6, 2), 8U);
    EXPECT_EQ(At(bytes, 8, 4), 20U);                              // 24 - 4
    EXPECT_EQ(static_cast<std::int32_t>(At(bytes, 16, 4)), -12);  // 0 - 12
    // The opcode is the low half and the length the high half, so 0x0340 with length 4 reads as
    // 0x00040340.
    EXPECT_EQ(At(bytes, 24, 4), 0x00040340U);
    EXPECT_EQ(w.OffsetOf(ahead), 24U);
}

// Each instruction's opcode and length as the tables give them, and where
// its first offset field lies.
TEST(ClientDescriptor, InstructionsHaveTheirOpcodesAndLengths) {
    struct Case {
        const char* name;
        // Receives the label even for instructions that have no use for it, so that the loop can
        // call every row the same way.
        std::function<void(BodyWriter&, BodyWriter::Label)> write;
        std::uint16_t opcode;
        std::uint16_t length;
        // Zero can stand for "none" because an instruction's first four bytes hold its opcode and
        // length, never an offset.
        std::size_t offsetField;  // 0: none checked
    };
    const Case cases[] = {
        {"area wait", [](BodyWriter& w, auto l) { script::WaitInArea(w, {}, l); }, 0x0002, 44, 40},
        {"wait", [](BodyWriter& w, auto) { script::Wait(w, 3); }, 0x0100, 8, 0},
        {"end", [](BodyWriter& w, auto) { script::End(w); }, 0x0340, 4, 0},
        {"add menu item",
         [](BodyWriter& w, auto l) { script::AddMenuItem(w, l, l, l, 0x20000, l); }, 0x0407, 24, 4},
        {"remove menu item", [](BodyWriter& w, auto l) { script::RemoveMenuItem(w, l, l); }, 0x040A,
         12, 8},
        {"message", [](BodyWriter& w, auto l) { script::QueueMessage(w, 5, l, {}); }, 0x040C, 16,
         8},
        {"box", [](BodyWriter& w, auto l) { script::ShowMessage(w, l, l, 0, {}, l); }, 0x040D, 24,
         20},
        {"run", [](BodyWriter& w, auto l) { script::RunScript(w, l); }, 0x0800, 8, 4},
        {"start thread", [](BodyWriter& w, auto l) { script::StartThread(w, l, {}, l); }, 0x0801,
         16, 12},
        {"stop thread", [](BodyWriter& w, auto l) { script::StopThread(w, l); }, 0x0802, 8, 4},
        {"add object", [](BodyWriter& w, auto l) { script::AddSceneObject(w, l); }, 0x0803, 8, 4},
        {"remove object", [](BodyWriter& w, auto l) { script::RemoveSceneObject(w, l); }, 0x0805, 8,
         4},
        {"set", [](BodyWriter& w, auto l) { script::SetVariable(w, l, 7); }, 0x080A, 12, 4},
        {"motion wait", [](BodyWriter& w, auto) { motion::Wait(w, 2); }, 0x0100, 8, 0},
        {"segment to", [](BodyWriter& w, auto) { motion::SegmentTo(w, {}, 65536); }, 0x0200, 44, 0},
        {"segment by", [](BodyWriter& w, auto) { motion::SegmentBy(w, {}, 65536, 0x80); }, 0x0207,
         48, 0},
        {"motion message", [](BodyWriter& w, auto l) { motion::QueueMessage(w, 1, l, l); }, 0x040C,
         16, 12},
        {"motion jump", [](BodyWriter& w, auto l) { motion::Jump(w, l); }, 0x0809, 8, 4},
    };
    for (const Case& c : cases) {
        BodyWriter w;
        w.Zeros(8);
        // The target lies at 8 and the instruction starts at 12, so a right offset is 8 - 12 = -4.
        // An offset counted from the start of the body would come out as 8 and fail.
        const auto target = w.NewLabel();
        w.Place(target);  // 8 bytes before the instruction
        w.Zeros(4);
        c.write(w, target);
        const std::vector<std::uint8_t> bytes = w.Finish();
        // A wrong size ends the whole test, so the rows after it are not run; the name tells which
        // row it was.
        ASSERT_EQ(bytes.size(), 12U + c.length) << c.name;
        EXPECT_EQ(At(bytes, 12, 2), c.opcode) << c.name;
        EXPECT_EQ(At(bytes, 14, 2), c.length) << c.name;
        if (c.offsetField != 0) {
            EXPECT_EQ(static_cast<std::int32_t>(At(bytes, 12 + c.offsetField, 4)), -4) << c.name;
        }
    }
}

// The three instructions follow one another: the area wait takes 44 bytes from 0, the segment 48
// from 44, and the menu item starts at 92. A changed length moves every later check.
TEST(ClientDescriptor, FieldsOfAreaSegmentAndMenuItem) {
    BodyWriter w;
    const auto l = w.NewLabel();
    w.Place(l);
    AreaFields area;
    area.latitudeLow = 10;
    area.latitudeHigh = 20;
    area.longitudeLow = -30;
    area.longitudeHigh = -40;
    area.heading = 0x4000;
    script::WaitInArea(w, area, l);
    // The shift puts 50 in the upper half of the 64-bit latitude. Stored low word first, that
    // gives 0 at 44 + 4 and 50 at 44 + 8.
    motion::SegmentBy(w, {std::int64_t{50} << 32, -1, 0, 0, 0, 0x80000000U}, 131072, 0x40);
    script::AddMenuItem(w, l, l, {}, 0x20000, l);
    const std::vector<std::uint8_t> b = w.Finish();
    EXPECT_EQ(At(b, 4, 4), 10U);
    EXPECT_EQ(At(b, 8, 4), 20U);
    EXPECT_EQ(static_cast<std::int32_t>(At(b, 12, 4)), -30);
    EXPECT_EQ(At(b, 20, 4), 0U);           // altitude
    EXPECT_EQ(At(b, 24, 4), 0x7FFFFFFFU);  // any altitude
    EXPECT_EQ(At(b, 28, 4), 0x80000000U);  // any speed
    EXPECT_EQ(At(b, 36, 4), 0x4000U);      // heading
    // Segment at 44: latitude increment 50 units, longitude -1, heading at
    // 4 + 32, speed at 40, flags at 44.
    EXPECT_EQ(At(b, 44 + 4, 4), 0U);
    EXPECT_EQ(At(b, 44 + 8, 4), 50U);
    EXPECT_EQ(At(b, 44 + 12, 4), 0xFFFFFFFFU);
    EXPECT_EQ(At(b, 44 + 36, 4), 0x80000000U);
    EXPECT_EQ(At(b, 44 + 40, 4), 131072U);
    EXPECT_EQ(At(b, 44 + 44, 4), 0x40U);
    // Menu item at 92: no handler is a 0 field, flags at 16.
    EXPECT_EQ(At(b, 92 + 12, 4), 0U);
    EXPECT_EQ(At(b, 92 + 16, 4), 0x20000U);
    EXPECT_EQ(static_cast<std::int32_t>(At(b, 92 + 20, 4)), -92);  // from the instruction start
}

TEST(ClientDescriptor, ObjectBlockCountsFromItsStart) {
    BodyWriter w;
    const auto block = w.NewLabel();
    const auto model = w.NewLabel();
    const auto program = w.NewLabel();
    w.CString("x");  // the block is aligned to 4 after this
    ObjectFields object;
    object.nearModel = model;
    object.motion = program;
    object.flags = 0x0008;
    object.position.heading = 0x40000000;
    object.variableBytes = 8;
    // WriteObjectBlock itself places the block label, after aligning: the string ends at 2, so the
    // block goes to 4. Its 56 bytes and 8 variable bytes put the model at 68 and the program at
    // 72, which are stored as 64 and 68.
    WriteObjectBlock(w, block, object);
    w.Place(model);
    w.U32(0x4C444F4D);
    w.Place(program);
    motion::End(w);
    const std::vector<std::uint8_t> b = w.Finish();
    ASSERT_EQ(w.OffsetOf(block), 4U);
    EXPECT_EQ(At(b, 4 + 0, 4), 0U);       // no far model
    EXPECT_EQ(At(b, 4 + 4, 4), 56U + 8);  // model right after block and variables
    // This value and the 2000 below are defaults of ObjectFields, as the test sets neither.
    EXPECT_EQ(At(b, 4 + 8, 4), 20000U);
    EXPECT_EQ(At(b, 4 + 12, 2), 2000U);
    EXPECT_EQ(At(b, 4 + 14, 2), 0x0008U);
    EXPECT_EQ(At(b, 4 + 16, 4), 56U + 8 + 4);
    EXPECT_EQ(At(b, 4 + 52, 4), 0x40000000U);
}

TEST(ClientDescriptor, RefusesBrokenBodies) {
    {
        BodyWriter w;
        const auto never = w.NewLabel();
        // The label is used but never placed, so Finish has no target to compute an offset from
        // and must throw.
        script::Jump(w, never);
        EXPECT_THROW(w.Finish(), std::logic_error);
    }
    {
        BodyWriter w;
        const auto l = w.NewLabel();
        w.Place(l);
        EXPECT_THROW(w.Place(l), std::logic_error);
        EXPECT_THROW(w.Offset(l), std::logic_error);  // outside an instruction
        // Opens an instruction that stays open through the next two refusals. The End after them
        // must still succeed, so a refused Begin or Finish may not close it or otherwise spoil the
        // writer.
        w.Begin(0x0103);
        EXPECT_THROW(w.Begin(0x0103), std::logic_error);
        EXPECT_THROW(w.Finish(), std::logic_error);
        w.End();
        EXPECT_THROW(w.End(), std::logic_error);
        EXPECT_THROW(w.OffsetOf(w.NewLabel()), std::logic_error);
    }
}

}  // namespace
}  // namespace aerolane::samples
