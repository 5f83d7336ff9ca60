// The text form: what asm makes of it, and the errors it names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/byte_order.h"
#include "tools/orbtool/core/assembler.h"

namespace aerolane::orbtool {
namespace {

// The header takes 68 bytes and the gap two more, so the body starts at 70. Offsets stored for
// labels count from the body, not from the file.
TEST(Assemble, HeaderFieldsByName) {
    const AssembleResult r = Assemble(
        "latitude_min 45.46\nlongitude_max -12.5\naltitude_max 3000\nmask_a 1 3\nmask_b none\n"
        "mask_e 0x00F0\nflags activate_script excluded 0x100\nactivate @s\nquery @q\n"
        "gap AA BB\n.body\n    .bytes 00 00\ns:\n    end\nq:\n    .i32 7\n");
    // The message is built only when the check fails, so errors[0] is not read from an empty list.
    ASSERT_TRUE(r.Ok()) << FormatError("x", r.errors[0]);
    const auto u16 = [&](std::size_t at) { return LoadLE<std::uint16_t>(r.bytes, at).value(); };
    const auto u32 = [&](std::size_t at) { return LoadLE<std::uint32_t>(r.bytes, at).value(); };
    EXPECT_EQ(u32(0), 70U);                                     // after the gap
    EXPECT_EQ(static_cast<std::int32_t>(u32(8)), 5051995);      // floor(45.46 * 10001750 / 90)
    EXPECT_EQ(static_cast<std::int32_t>(u32(12)), -149130809);  // floor(-12.5 / 360 * 2^32)
    EXPECT_EQ(u16(20), 3000);
    // Index values 1 and 3 set bits 1 and 3: 2 + 8 = 0x0A.
    EXPECT_EQ(u16(24), 0x000A);
    EXPECT_EQ(u16(30), 0);
    EXPECT_EQ(u16(36), 0x00F0);
    // Label q is at 6: two bytes from .bytes, then four for `end`.
    EXPECT_EQ(u16(38), 6);
    // Names and numbers combine: 0x100 from the number and 0x14 from the two names.
    EXPECT_EQ(u32(40), 0x114U);
    EXPECT_EQ(u32(44), 2U);
    EXPECT_EQ(u32(56), 0x00020000U);
    // The text gives no signature, so this is the one filled in by default. The string stops at
    // the first zero byte, so the eighth byte has to be zero for it to match.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.bytes.data() + 60)), "VexoORB");
    EXPECT_EQ((std::vector<std::uint8_t>(r.bytes.begin() + 68, r.bytes.begin() + 70)),
              (std::vector<std::uint8_t>{0xAA, 0xBB}));
}

// The three instructions start at 0, 8 and 52 in the body. A label's value is its distance from
// the start of the instruction that uses it, which shows only in the last one, as the jump sits at
// 0.
TEST(Assemble, InstructionsWithLabelsFixedPointAndTails) {
    const AssembleResult r = Assemble(
        ".body\nstart:\n    jump jump=@next+4\nnext:\n.motion\n    segment_by lat=-1.5 speed=7\n"
        ".script\n    switch variable=@start count=1 default=@start\n    .case value=-2 "
        "jump=@next\n    .extra EE\n");
    ASSERT_TRUE(r.Ok()) << FormatError("x", r.errors[0]);
    // Without a gap the body follows the 68-byte header directly.
    const std::span<const std::uint8_t> body(r.bytes.data() + 68, r.bytes.size() - 68);
    EXPECT_EQ(LoadLE<std::uint16_t>(body, 0), 0x0809);
    EXPECT_EQ(LoadLE<std::uint32_t>(body, 4), 12U);
    EXPECT_EQ(LoadLE<std::uint16_t>(body, 8), 0x0201);
    EXPECT_EQ(LoadLE<std::uint16_t>(body, 10), 44);
    // -1.5 in 32.32 is -1.5 * 2^32, the same as -3 * 2^31. The speed below has no point, so 7 is
    // stored as it is.
    EXPECT_EQ(LoadLE<std::int64_t>(body, 12), -(std::int64_t{3} << 31));
    EXPECT_EQ(LoadLE<std::uint32_t>(body, 48), 7U);
    EXPECT_EQ(LoadLE<std::uint16_t>(body, 54), 25);  // 16 + one case + one extra byte
    // start is at 0 and the switch at 52, so the distance is -52.
    EXPECT_EQ(LoadLE<std::uint32_t>(body, 52 + 4), static_cast<std::uint32_t>(-52));
    EXPECT_EQ(LoadLE<std::int32_t>(body, 52 + 16), -2);
    // The case's jump also counts from the switch, not from the case: 8 - 52 = -44.
    EXPECT_EQ(LoadLE<std::uint32_t>(body, 52 + 20), static_cast<std::uint32_t>(8 - 52));
    EXPECT_EQ(body[52 + 24], 0xEE);
}

TEST(Assemble, ErrorsNameTheLineAndColumnAndGiveNoBytes) {
    // Columns count from 1 and point at the part in error: in the first case that is the value
    // after "jump=", at 15, not the word that starts at 10. An unknown field is reported at its
    // name instead.
    const struct {
        std::string text;
        std::size_t line;
        std::size_t column;
        const char* message;
    } cases[] = {
        {".body\n    jump jump=@nowhere\n", 2, 15, "label 'nowhere' is never placed"},
        {".body\na:\na:\n", 3, 1, "label 'a' is placed twice"},
        {".body\n  frobnicate\n", 2, 3, "unknown script instruction or directive 'frobnicate'"},
        {".body\n.motion\n  add_menu_item\n", 3, 3, "unknown motion instruction"},
        {".body\n  set variable=1 colour=2\n", 2, 18, "no field 'colour' here"},
        {".body\n  set value=0x100000000\n", 2, 13, "does not fit in 32 bits"},
        {".body\n  set value=1.5\n", 2, 13, "not a value: '1.5'"},
        {".body\n  .text \"open\n", 2, 9, "the text has no closing quote"},
        {".body\n  .bytes 0G\n", 2, 10, "expected hexadecimal bytes"},
        {".body\n  .case value=1\n", 2, 3, ".case must follow an instruction"},
        {".body\n  end\n  .case value=1\n", 3, 3, ".case cannot follow 'end'"},
        {"colour 3\n.body\n", 1, 1, "unknown header field 'colour'"},
        {"flags activate_script shiny\n.body\n", 1, 23, "not a descriptor flag: 'shiny'"},
        {"mask_a 16\n.body\n", 1, 8, "a mask lists index values 0..15"},
        {"signature \"VexoORB!!\"\n.body\n", 1, 11, "at most 8 bytes"},
        {"version 1\n", 1, 1, "no .body"},
        {".body\n  .insn 0x0999\n  .extra 00\n", 3, 3, ".extra must follow an instruction"},
    };
    for (const auto& c : cases) {
        const AssembleResult r = Assemble(c.text);
        // Stops the test here on success, since the checks below read errors[0]. Only the first
        // error is compared, so a case may produce more.
        ASSERT_FALSE(r.Ok()) << c.text;
        EXPECT_TRUE(r.bytes.empty()) << c.text;
        EXPECT_EQ(r.errors[0].line, c.line) << c.text;
        EXPECT_EQ(r.errors[0].column, c.column) << c.text;
        // Looks for a part of the message, so its wording may grow around the expected text.
        EXPECT_NE(r.errors[0].message.find(c.message), std::string::npos)
            << c.text << " -> " << r.errors[0].message;
    }
    EXPECT_EQ(FormatError("a.orbs", {3, 7, "no"}), "a.orbs:3:7: no");
}

}  // namespace
}  // namespace aerolane::orbtool
