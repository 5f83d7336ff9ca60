/*
 * Follows FindInstruction from a start address through the host's next-instruction answers until
 * it meets the wanted opcode, the end or a step it must not take. The tests lay out a few
 * instructions with the builder, place them in the fake code and then bend a step with SetNext or
 * overwrite an opcode. Placing has to come first, as the spoiling works on the placed code. A
 * search that finds nothing must return an empty optional.
 */
#include "planewright/conversion/instruction_search.h"

#include <gtest/gtest.h>

#include "conversion_fakes.h"

namespace aerolane::planewright {
namespace {

using testing::ConvertCodeBuilder;
using testing::ConvertFakeCode;

// The layouts take up a few bytes from here, so 0x9000 and 0xA000 stay unmapped.
constexpr CodeAddress kBase = 0x1000;

// 0x34 (10 bytes), 0x06, 0x3B, 0x22, 0x06: the search walks these.
struct Walk {
    ConvertFakeCode code;
    ConvertCodeBuilder builder{kBase};
    // Members are initialised in the order they are declared and each builder call appends, so
    // this order is the code's layout. Moving a member would move its instruction.
    CodeAddress scale = builder.Scale(2);
    CodeAddress filler = builder.Op(0x06);
    CodeAddress jump = builder.Jump(8);
    CodeAddress headEnd = builder.Op(0x22);
    CodeAddress last = builder.Op(0x06);
    Walk() { builder.Place(code); }
};

// Starting later skips earlier matches: from headEnd the search for 0x06 finds last and not
// filler, which has the same opcode.
TEST(InstructionSearch, FindsTheFirstInstructionOfTheOpcode) {
    Walk walk;
    const CodeAddress end = walk.builder.Here();
    EXPECT_EQ(FindInstruction(walk.code, kBase, end, 0x34), walk.scale);
    EXPECT_EQ(FindInstruction(walk.code, kBase, end, 0x3B), walk.jump);
    EXPECT_EQ(FindInstruction(walk.code, walk.jump, end, 0x22), walk.headEnd);
    EXPECT_EQ(FindInstruction(walk.code, walk.headEnd, end, 0x06), walk.last);
    EXPECT_EQ(FindInstruction(walk.code, kBase, end, 0x46), std::nullopt);
}

// Every case seeks the 0x22 at headEnd, which an unspoiled walk reaches by way of filler and jump.
// Each one ends the walk before it gets there.
TEST(InstructionSearch, StopsWhereTheWalkCannotGoOn) {
    struct Case {
        const char* what;
        void (*spoil)(Walk&);
        CodeAddress (*end)(const Walk&);
    };
    const Case cases[] = {
        {"the end lies at the sought instruction", [](Walk&) {},
         [](const Walk& w) { return w.headEnd; }},
        {"the step does not move", [](Walk& w) { w.code.SetNext(w.jump, w.jump); },
         [](const Walk& w) { return w.builder.Here(); }},
        {"the next address is not mapped", [](Walk& w) { w.code.SetNext(w.jump, 0x9000); },
         [](const Walk& w) { return w.builder.Here(); }},
        {"the next opcode is above 179",
         [](Walk& w) { StoreLEUnchecked<std::uint16_t>(w.code.Bytes(w.filler, 2), 0xB4); },
         [](const Walk& w) { return w.builder.Here(); }},
        {"the next opcode is below 2",
         [](Walk& w) { StoreLEUnchecked<std::uint16_t>(w.code.Bytes(w.filler, 2), 1); },
         [](const Walk& w) { return w.builder.Here(); }},
    };
    for (const Case& c : cases) {
        // A fresh walk for each case, since spoil changes its code for good.
        Walk walk;
        c.spoil(walk);
        EXPECT_EQ(FindInstruction(walk.code, kBase, c.end(walk), 0x22), std::nullopt) << c.what;
    }
}

TEST(InstructionSearch, TakesTheStartWithoutCheckingIt) {
    Walk walk;
    // The start counts even at the end and even when the step would not move.
    walk.code.SetNext(walk.headEnd, walk.headEnd);
    EXPECT_EQ(FindInstruction(walk.code, walk.headEnd, walk.headEnd, 0x22), walk.headEnd);
    // The start still has to be readable: an unmapped one finds nothing.
    EXPECT_EQ(FindInstruction(walk.code, 0x9000, 0xA000, 0x22), std::nullopt);
}

TEST(InstructionSearch, AcceptsTheLimitsOfTheValidOpcodes) {
    ConvertFakeCode code;
    ConvertCodeBuilder builder(kBase);
    // The start is taken without a check, so this filler makes sure both limits, 2 and 0xB3 (179),
    // are reached by a step, where the range is tested.
    builder.Op(0x06);
    const CodeAddress lowest = builder.Op(2);
    const CodeAddress highest = builder.Op(0xB3);
    builder.Place(code);
    EXPECT_EQ(FindInstruction(code, kBase, builder.Here(), 2), lowest);
    EXPECT_EQ(FindInstruction(code, kBase, builder.Here(), 0xB3), highest);
}

// The host's next-instruction answers are outside input: two instructions
// that answer each other must end the search, as the texture walk ends.
TEST(InstructionSearch, EndsWhenTheStepsGoInACircle) {
    // Passes everything on to a normal walk but counts the steps.
    struct CountingCode : ModelCode {
        Walk walk;
        int steps = 0;
        std::uint8_t* Bytes(CodeAddress address, std::size_t length) override {
            return walk.code.Bytes(address, length);
        }
        CodeAddress NextInstruction(CodeAddress address) override {
            // Past any honest walk of these five instructions: stand still so
            // the test itself ends.
            return ++steps > 1000 ? address : walk.code.NextInstruction(address);
        }
    };
    CountingCode code;
    code.walk.code.SetNext(code.walk.jump, code.walk.filler);  // filler -> jump -> filler
    EXPECT_EQ(FindInstruction(code, kBase, code.walk.builder.Here(), 0x22), std::nullopt);
    EXPECT_LE(code.steps, 1000) << "the search followed the circle until the host stood still";
}

}  // namespace
}  // namespace aerolane::planewright
