// Script instructions run through RunScript (synchronous) and as threads,
// inside a descriptor body of the bench's arena.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "nexus/scripts/script_interpreter.h"
#include "nexus/tests/script_fakes.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

using testing::Calls;
using testing::ProgramBuilder;
using testing::ScriptBench;
namespace op = script::op;
namespace data = aerolane::sim::data;

// Programs are assembled with ProgramBuilder, copied into the bench's arena and usually run with
// the body as their bounds. Results are read back from variables near kVar and from the journal,
// where the bench's fakes note the calls they get. Code, variables, texts and the scene object
// share that one body, while kOutside lies 0x10 past its end: still in the arena, but out of reach
// for a bounded script.
constexpr Address kScript = ScriptBench::kBody;
constexpr Address kVar = ScriptBench::kVars;
constexpr Address kText = ScriptBench::kVars + 0x40;
constexpr Address kObject = ScriptBench::kBody + 0x600;
constexpr Address kOutside = ScriptBench::kBody + ScriptBench::kBodySize + 0x10;

// Offset from the instruction about to be assembled to `to`.
std::uint32_t Off(const ProgramBuilder& b, Address to) {
    // Operands count from the start of their own instruction, so this has to be evaluated before
    // the Op that uses it moves Next() on. A target behind the instruction wraps: 4 bytes back is
    // 0xFFFFFFFC.
    return to - b.Next();
}

void PutText(ScriptBench& bench, Address at, const std::string& text) {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    bench.arena.Write(at, bytes);
}

TEST(ScriptRunScript, SkipsEveryWaitAndRunsTheRestAtOnce) {
    struct Case {
        const char* name;
        std::uint16_t opcode;
        std::vector<std::uint32_t> words;
    };
    // A wait that took its jump would miss the store that follows: the ground wait's last word is
    // offset 0, back to itself, and the area wait's 0x7FFFFFFF leads out of the body. Reaching the
    // store shows that the wait was stepped over.
    const std::vector<Case> cases = {
        {"wait n", op::kWait, {5}},
        {"area", op::kWaitArea, std::vector<std::uint32_t>(10, 0x7FFFFFFF)},
        {"ground", op::kWaitGround, std::vector<std::uint32_t>(6, 0)},
        {"until", op::kWaitUntil, {0, 1, 1}},
        {"yield", op::kYield, {}},
        {"unknown wait-range opcode", 0x0250, {1, 2}},
    };
    for (const Case& c : cases) {
        ScriptBench bench;
        ProgramBuilder b(kScript);
        b.Op(c.opcode, c.words);
        b.Op(op::kSetVariable, {Off(b, kVar), 7});
        b.Op(op::kEnd);
        bench.Load(b, kScript);
        EXPECT_EQ(bench.scripts.RunScript(kScript, bench.body), 1);
        EXPECT_EQ(bench.Var(kVar), 7) << c.name;
        EXPECT_EQ(bench.scripts.PendingCount(), 0U) << c.name;
    }
}

TEST(ScriptRunScript, SwitchJumpsByTheFirstEqualPairElseByTheDefault) {
    struct Case {
        const char* name;
        std::int32_t value;
        std::vector<std::int32_t> pairValues;
        std::int32_t expected;  // the value the reached target stores
    };
    const std::vector<Case> cases = {
        {"count 0 takes the default", 3, {}, 100},
        {"no pair equal", 9, {1, 3}, 100},
        {"second pair", 3, {1, 3}, 102},
        {"first of two equal", 1, {1, 1}, 101},
    };
    for (const Case& c : cases) {
        ScriptBench bench;
        bench.SetVar(kVar, c.value);
        const Address targets = kScript + 0x200;  // target i stores 100 + i
        ProgramBuilder t(targets);
        for (std::int32_t i = 0; i < 3; ++i) {
            t.Op(op::kSetVariable, {kVar + 4 - t.Next(), static_cast<std::uint32_t>(100 + i)});
            t.Op(op::kEnd);
        }
        bench.Load(t, targets);
        // Each target takes 16 bytes: a 4-byte header and two words for the store, then a 4-byte
        // end. Target 2 is at targets + 32.
        const auto target = [&](std::int32_t i) { return targets + 16U * static_cast<Address>(i); };
        ProgramBuilder b(kScript);
        // The words are the variable, the number of pairs and the default jump, then a value and a
        // jump per pair. Jumps can count from kScript because the switch is the first instruction
        // there. For value 3 and pairs 1, 3 the second pair leads to target 2, which stores 102.
        std::vector<std::uint32_t> words = {
            Off(b, kVar), static_cast<std::uint32_t>(c.pairValues.size()), target(0) - kScript};
        for (std::size_t i = 0; i < c.pairValues.size(); ++i) {
            words.push_back(static_cast<std::uint32_t>(c.pairValues[i]));
            words.push_back(target(static_cast<std::int32_t>(i) + 1) - kScript);
        }
        b.Op(op::kSwitch, words);
        bench.Load(b, kScript);
        bench.scripts.RunScript(kScript, bench.body);
        EXPECT_EQ(bench.Var(kVar + 4), c.expected) << c.name;
    }
}

TEST(HeadingMatches, AcceptsAnyAtOrAboveTheLimitAndWithinFortyDegrees) {
    struct Case {
        std::uint16_t user;
        std::uint32_t heading;
        bool matches;
    };
    // A full turn is 65536 units, so 40 degrees is about 7282, or 0x1C72: that difference is
    // accepted and 0x1C73 is not. Differences wrap around: 0xE38E is 7282 units below 0, and from
    // 0xF000 to 0x0C72 is 0x1000 + 0x0C72 = 0x1C72. A limit of 0x10000 or more is beyond a 16-bit
    // heading and matches whatever the user's is.
    const std::vector<Case> cases = {
        {0, 0x10000, true},     {0x8000, 0x10000, true}, {0, 0xFFFFFFFF, true},
        {0, 0xE38E, true},      {0, 0xE38D, false},      {0, 0x1C72, true},
        {0, 0x1C73, false},     {0, 0x8000, false},      {0x8000, 0x9C72, true},
        {0xF000, 0x0C72, true}, {0xF000, 0x0C73, false}, {0x1234, 0x1234, true},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block(0x1000);
        aerolane::StoreLE<std::uint16_t>(block, data::kUserHeading16, c.user);
        EXPECT_EQ(HeadingMatches(block, c.heading), c.matches)
            << std::hex << c.user << " " << c.heading;
    }
}

// Each refusal ends the script before anything after it, and leaves
// every byte outside the body as it was.
TEST(ScriptBounds, ARefusedInstructionEndsTheScript) {
    struct Case {
        const char* name;
        std::function<void(ProgramBuilder&)> first;
    };
    // Bounds are tested at both ends. The offset 0xFFFFFF00 wraps to 0x100 bytes before the jump,
    // and as the jump is the body's first instruction, that lies below the body.
    const std::vector<Case> cases = {
        {"jump outside", [](ProgramBuilder& b) { b.Op(op::kJump, {Off(b, kOutside)}); }},
        {"jump before the body", [](ProgramBuilder& b) { b.Op(op::kJump, {0xFFFFFF00U}); }},
        {"read outside",
         [](ProgramBuilder& b) {
             b.Op(op::kJumpIfVariable, {8, Off(b, kOutside), 0, 0});
         }},
        {"write outside",
         [](ProgramBuilder& b) {
             b.Op(op::kSetVariable, {Off(b, kOutside), 9});
         }},
        {"random into outside",
         [](ProgramBuilder& b) {
             b.Op(op::kRandom, {Off(b, kOutside), 9});
         }},
        {"copy position outside",
         [](ProgramBuilder& b) { b.Op(op::kCopyUserPosition, {Off(b, kOutside - 8)}); }},
        {"text outside",
         [](ProgramBuilder& b) {
             b.Op(op::kShowMessage, {Off(b, kOutside), 0, 0, 0, Off(b, kVar)});
         }},
        {"text running past the end",
         [](ProgramBuilder& b) {  // the body ends in "abcd", unterminated
             // The text starts inside the body, so checking its first byte is not enough: the
             // search for the closing zero has to stop at the body's end.
             b.Op(op::kQueueMessage,
                  {1, Off(b, ScriptBench::kBody + ScriptBench::kBodySize - 4), 0});
         }},
        {"length 0",
         [](ProgramBuilder& b) {
             // A length of 0 would keep the script on the same instruction for good, and the -8 of
             // the next case would step it back to before the body.
             b.OpWithLength(op::kSetVariable, 0, {0, 0});
         }},
        {"length negative", [](ProgramBuilder& b) { b.OpWithLength(0x0999, -8, {0}); }},
        {"length shorter than its fields",
         [](ProgramBuilder& b) {
             // 8 bytes cover the header and one word, but the store needs 4 + 8 = 12, so its value
             // would lie beyond the instruction.
             b.OpWithLength(op::kSetVariable, 8, {0, 0});
         }},
        {"start thread outside",
         [](ProgramBuilder& b) {
             b.Op(op::kStartThread, {Off(b, kOutside), 0, 0});
         }},
        {"object outside", [](ProgramBuilder& b) { b.Op(op::kAddObject, {Off(b, kOutside)}); }},
        {"removing an object outside",
         [](ProgramBuilder& b) { b.Op(op::kRemoveObject, {Off(b, kOutside)}); }},
        {"object variable past the end",
         [](ProgramBuilder& b) {
             // The object itself is in the body; it is variable 0x200 that reaches past the end,
             // so the index has to be checked as well as the address.
             b.Op(op::kSetVar32, {Off(b, kObject), 0x200, 1});
         }},
        {"region table longer than itself",
         [](ProgramBuilder& b) {
             // A count of 3 needs three entries of five words, a code and four bounds, but only
             // one entry follows.
             b.Op(op::kRegionTable, {3, 1, 0, 0, 0, 0});
         }},
        {"switch pairs past its length",
         [](ProgramBuilder& b) {
             // Two pairs are announced and one is present, so the second would be read out of the
             // next instruction.
             b.Op(op::kSwitch, {Off(b, kVar), 2, 8, 0, 8});
         }},
    };
    for (const Case& c : cases) {
        ScriptBench bench;
        std::vector<std::uint8_t> before(ScriptBench::kArenaSize);
        ProgramBuilder b(kScript);
        c.first(b);
        b.Op(op::kAddObject, {Off(b, kObject)});
        b.Op(op::kEnd);
        bench.Load(b, kScript);
        bench.arena.Write(ScriptBench::kBody + ScriptBench::kBodySize - 4, {'a', 'b', 'c', 'd'});
        // Taken once the program and the unterminated tail are in place and before the first run,
        // so a later difference outside the body can come only from running the script.
        std::memcpy(before.data(), bench.arena.Bytes(ScriptBench::kBase, before.size()),
                    before.size());

        bench.scripts.RunScript(kScript, bench.body);
        EXPECT_EQ(bench.journal, Calls{}) << c.name << ": synchronous";

        // The first tick creates the thread and runs it into the refusal; by the end of the second
        // it is off the list and the timer is detached. A scene entry in the journal would mean
        // the script had gone on.
        bench.scripts.StartThread(kScript, 0, 0, bench.body);
        bench.Tick();
        bench.Tick();
        EXPECT_EQ(bench.journal, (Calls{"attach 5", "detach 5"})) << c.name << ": thread";
        EXPECT_EQ(bench.scripts.ThreadCount(), 0U) << c.name;

        const std::uint8_t* now = bench.arena.Bytes(ScriptBench::kBase, before.size());
        EXPECT_EQ(std::memcmp(before.data(), now, ScriptBench::kBody - ScriptBench::kBase), 0)
            << c.name;
        const std::size_t after = ScriptBench::kBody + ScriptBench::kBodySize - ScriptBench::kBase;
        EXPECT_EQ(std::memcmp(before.data() + after, now + after, before.size() - after), 0)
            << c.name;
    }
}

TEST(ScriptBounds, AnUnboundedScriptReachesAllOfClientMemory) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kSetVariable, {Off(b, kOutside), 9});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    // An empty range means no bounds, so the store that a bounded script is refused goes through
    // here.
    bench.scripts.RunScript(kScript, {});
    EXPECT_EQ(bench.Var(kOutside), 9);
}

TEST(ScriptBounds, AMenuHandlerRunsInsideTheKnownBodyThatHoldsIt) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    const Address handler = kScript + 0x100;
    ProgramBuilder h(handler);
    h.Op(op::kSetVariable, {Off(h, kOutside), 9});
    h.Op(op::kEnd);
    bench.Load(h, handler);

    bench.scripts.RunScript(kScript, bench.body);  // the body becomes known
    // The handler is given by address alone, so its bounds come from the bodies known from earlier
    // runs. Once StopScriptsIn has forgotten the body, the same address runs unbounded and the
    // same store succeeds.
    bench.scripts.RunScriptAt(handler);
    EXPECT_EQ(bench.Var(kOutside), 0) << "bounded by the body";
    bench.scripts.StopScriptsIn(bench.body);
    bench.scripts.RunScriptAt(handler);
    EXPECT_EQ(bench.Var(kOutside), 9) << "no body known any more: a module's script";
}

TEST(ScriptBounds, ABodyFreedWhileItsScriptRunsEndsTheRun) {
    ScriptBench bench;
    // Called from within the scan instruction, so the body goes away while the interpreter is
    // still working in it. No further instruction may be fetched from there, and the journal has
    // to end with the scan.
    bench.clients.onScan = [&] { bench.scripts.StopScriptsIn(bench.body); };
    PutText(bench, kText, "ORB\\");
    ProgramBuilder b(kScript);
    b.Op(op::kScanDescriptors, {Off(b, kText)});
    b.Op(op::kAddObject, {Off(b, kObject)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.RunScript(kScript, bench.body);
    EXPECT_EQ(bench.journal, Calls{"scan ORB\\"});
}

TEST(ScriptRunScript, AScriptThatNeverEndsStopsAtTheBudget) {
    ScriptBench bench;
    ProgramBuilder b(kScript);
    b.Op(op::kRunScript, {0});  // itself, nested to the limit
    // Offset 0 jumps to the jump itself, so no path through this program reaches an end. Without a
    // budget the call below would not return.
    b.Op(op::kJump, {0});
    bench.Load(b, kScript);
    EXPECT_EQ(bench.scripts.RunScript(kScript, bench.body), 1);
}

TEST(ScriptMenu, AddsChangesAndRestoresItemsWithTheScriptFlag) {
    ScriptBench bench;
    bench.SetVar(kVar, 0);  // parent: the root
    PutText(bench, kText, "Traffic");
    PutText(bench, kText + 0x10, "Traffic off");
    const Address handler = kScript + 0x300;
    const Address save = kVar + 0x20;
    // The item's state that the fake hands back when the item is changed. Its flags already hold
    // 0x10000, the bit that scripts' items carry: the 0x8 given to the add arrives as 0x10008.
    bench.services.saved = {kText, handler, 0x10008};
    ProgramBuilder b(kScript);
    b.Op(op::kAddMenuItem, {Off(b, kVar), Off(b, kText), Off(b, handler), 0x8, Off(b, kVar + 4)});
    // Handler 0 is passed on as 0 instead of being turned into an address. The old text, handler
    // and flags go to the save area, from which the restore puts them back.
    b.Op(op::kChangeMenuItem,
         {Off(b, kVar), Off(b, kText), Off(b, kText + 0x10), 0, 0x1, Off(b, save)});
    b.Op(op::kRestoreMenuItem, {Off(b, kVar), Off(b, kText + 0x10), Off(b, save)});
    b.Op(op::kRemoveMenuItem, {Off(b, kVar), Off(b, kText)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.scripts.RunScript(kScript, bench.body);
    EXPECT_EQ(
        bench.journal,
        (Calls{"menu add 0 Traffic 401300 10008", "menu change 0 Traffic Traffic off 0 10001 save",
               "menu change 0 Traffic off Traffic 401300 10008", "menu remove 0 Traffic"}));
    EXPECT_EQ(bench.Var(kVar + 4), 5);
    EXPECT_EQ(bench.Var(save), static_cast<std::int32_t>(kText));
}

TEST(ScriptModules, LoadsWithoutTheExtensionCallsThroughTheSlotAndUnloads) {
    ScriptBench bench;
    PutText(bench, kText, "Modules\\Planewright.dll");
    const Address slot = kVar;
    const Address parameter = kVar + 8;
    const Address result = kVar + 12;
    ProgramBuilder b(kScript);
    b.Op(op::kLoadModule, {Off(b, kText), Off(b, slot)});
    // The slot is read when the call runs, so it finds the handle the load has just stored. The
    // parameter reaches the module as an address, 401708, not as a value.
    b.Op(op::kCallModuleService, {Off(b, slot), 1, Off(b, parameter), Off(b, result)});
    b.Op(op::kUnloadModule, {Off(b, slot)});
    // Unloading has zeroed the slot. The 7 shows whether the next call still writes its result: it
    // must become 0, although no module is called.
    b.Op(op::kSetVariable, {Off(b, result), 7});
    b.Op(op::kCallModuleService, {Off(b, slot), 1, Off(b, parameter), Off(b, result)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.timer.QueueMessage("queued", nullptr, 5);
    bench.journal.clear();
    bench.scripts.RunScript(kScript, bench.body);
    EXPECT_EQ(bench.journal, (Calls{"module load Modules\\Planewright",
                                    "module call ABC000 1 401708", "module unload ABC000"}));
    EXPECT_EQ(bench.Var(result), 0) << "slot 0: result 0, no call";
    EXPECT_TRUE(bench.messages.Empty()) << "unloading clears the message queue";
}

TEST(ScriptModules, AModuleThatDoesNotLoadLeavesItsSlotZero) {
    ScriptBench bench;
    // With a linkage of 0 the load fails. The call through the empty slot must not reach a module,
    // yet it still overwrites the 3 in its result variable with 0.
    bench.services.linkage = 0;
    PutText(bench, kText, "Missing");
    ProgramBuilder b(kScript);
    b.Op(op::kLoadModule, {Off(b, kText), Off(b, kVar)});
    b.Op(op::kCallModuleService, {Off(b, kVar), 0, Off(b, kVar), Off(b, kVar + 4)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.SetVar(kVar + 4, 3);
    bench.scripts.RunScript(kScript, bench.body);
    EXPECT_EQ(bench.journal, Calls{"module load Missing"});
    EXPECT_EQ(bench.Var(kVar), 0);
    EXPECT_EQ(bench.Var(kVar + 4), 0);
}

TEST(ScriptPlaceUser, WritesThePlacementFieldsAndIsNoRelocation) {
    for (const bool fromBlock : {false, true}) {
        ScriptBench bench;
        bench.SetUser(10, 10);
        const aerolane::PositionRecord to{
            5000 * testing::kUnit, 7000 * testing::kUnit, 300 * testing::kUnit, 1, 2, 0x40000000};
        // Would add an object if the placement counted as a move, since thousands of units are far
        // over the hundred that trigger a relocation script.
        const Address reloc = kScript + 0x100;
        ProgramBuilder r(reloc);
        r.Op(op::kAddObject, {Off(r, kObject)});
        r.Op(op::kEnd);
        bench.Load(r, reloc);
        ProgramBuilder b(kScript);
        if (fromBlock) {
            StorePositionRecord({bench.arena.Bytes(kVar, 36), 36}, 0, to);
            b.Op(op::kPlaceUserAt, {Off(b, kVar)});
        } else {
            b.Op(op::kPlaceUser, testing::Words(to));
        }
        // The yields keep the thread listed through the second tick. Had it ended, its relocation
        // script could not run in either case and the journal check would prove nothing.
        b.Op(op::kYield);
        b.Op(op::kYield);
        b.Op(op::kEnd);
        bench.Load(b, kScript);
        // Both halves are nonzero, so the check can show that just the low 16 bits are cleared:
        // 0x00050005 becomes 0x00050000.
        bench.Put<std::uint32_t>(data::kUserSpeed, 0x00050005);
        bench.scripts.StartThread(kScript, reloc, 0, bench.body);
        bench.Tick();  // created, placed
        bench.Tick();
        EXPECT_EQ(aerolane::LoadPositionRecord(bench.host.DataBlock(), data::kUserPosition), to);
        EXPECT_EQ(bench.Get<std::uint32_t>(data::kUserSpeed), 0x00050000U);
        EXPECT_EQ(bench.Get<std::uint8_t>(data::kUserOnGround), 1);
        EXPECT_EQ(bench.Get<std::uint8_t>(data::kUserGroundState), 0x0F);
        EXPECT_EQ(bench.Get<std::uint32_t>(data::kUserPlaced), 1U);
        EXPECT_EQ(bench.journal, (Calls{"attach 5"})) << "no relocation script ran";
    }
}

TEST(ScriptServicesCalls, BoxesPicturesDocumentsAndObjects) {
    ScriptBench bench;
    PutText(bench, kText, "Title");
    PutText(bench, kText + 0x10, "Hello");
    PutText(bench, kText + 0x20, "orb\\pic.sur");
    PutText(bench, kText + 0x30, "ORB\\Readme.txt");
    const Address picture = kVar;
    ProgramBuilder b(kScript);
    b.Op(op::kLoadPicture, {Off(b, kText + 0x20), Off(b, picture)});
    // The picture word points to a variable, so the box receives the handle 77 that the load
    // stored there. In the next box that word is 0, which means no picture rather than a variable
    // to read.
    b.Op(op::kShowMessage,
         {Off(b, kText), Off(b, kText + 0x10), 4, Off(b, picture), Off(b, kVar + 4)});
    b.Op(op::kShowMessage, {Off(b, kText), Off(b, kText + 0x10), 0, 0, Off(b, kVar + 4)});
    b.Op(op::kReleasePicture, {Off(b, picture)});
    b.Op(op::kOpenDocument, {Off(b, kText + 0x30), Off(b, kVar + 8)});
    b.Op(op::kAddObject, {Off(b, kObject)});
    b.Op(op::kSetVar16, {Off(b, kObject), 3, 9});
    b.Op(op::kRemoveObject, {Off(b, kObject)});
    b.Op(op::kEnd);
    bench.Load(b, kScript);
    bench.services.boxAnswer = 6;
    bench.scripts.RunScript(kScript, bench.body);
    EXPECT_EQ(bench.journal,
              (Calls{"picture load orb\\pic.sur", "box Title/Hello 4 77", "box Title/Hello 0 0",
                     "picture release 77", "open ORB\\Readme.txt", "scene add 401600",
                     "scene var16 401600 3 9", "scene remove 401600"}));
    EXPECT_EQ(bench.Var(kVar + 4), 6);
    EXPECT_EQ(bench.Var(kVar + 8) & 0xFF, 1);
}

}  // namespace
}  // namespace aerolane::nexus
