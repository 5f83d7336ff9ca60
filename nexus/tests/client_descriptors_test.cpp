// Discovery, activation and queries of client descriptors on fakes of the
// files, memory blocks, data block and script runner.
#include "nexus/core/client_descriptors.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "nexus/core/activation_conditions.h"
#include "nexus/tests/client_fakes.h"

namespace {

using namespace aerolane::nexus;           // NOLINT(google-build-using-namespace)
using namespace aerolane::nexus::testing;  // NOLINT(google-build-using-namespace)
namespace data = aerolane::sim::data;
namespace flags = descriptor_flags;
namespace state = client_state;

// Gives each test its own set of fakes and a ClientDescriptors built on them. A test adds files,
// scans a folder, changes host values or the allocation limit, and then reads the records, the
// script journal and the live blocks.
class ClientDescriptorsTest : public ::testing::Test {
protected:
    // A client with an activation script at body offset 0, a deactivation
    // script at 4 and a switch-off script at 8, in a 16-byte body.
    static DescriptorHeader Scripted(std::uint32_t extraFlags = 0) {
        DescriptorHeader h = OpenHeader();
        // Assigned, not merged: the result carries just these two script flags and the extra ones.
        // The switch-off script has an offset but no flag here, and the switch-off tests still see
        // it run.
        h.conditions.descriptorFlags =
            flags::kActivateScript | flags::kDeactivateScript | extraFlags;
        h.conditions.activateScript = 0;
        h.conditions.deactivateScript = 4;
        h.conditions.switchOffScript = 8;
        return h;
    }
    static std::vector<std::uint8_t> Body(std::uint8_t fill, std::size_t size = 16) {
        return std::vector<std::uint8_t>(size, fill);
    }
    void Add(const std::string& path, const DescriptorHeader& h,
             const std::vector<std::uint8_t>& body = Body(0)) {
        files_.Add(path, DescriptorBytes(h, body));
    }
    // Returns a copy, so it must be read again after a scan, check or deactivation. An index
    // without a record yields a blank one, which fails the field checks instead of stopping the
    // test.
    ClientRecord RecordOf(std::size_t i) { return clients_.Record(i).value_or(ClientRecord{}); }
    void SetLatitude(std::int32_t latitude) { host_.Set(data::kUserLatitudeInt, latitude); }
    // Index of the client whose body holds `script`; -1 when none.
    int ClientOf(Address script) {
        for (std::size_t i = 0; i < clients_.Count(); ++i) {
            const ClientRecord r = RecordOf(i);
            // An unloaded client has body 0 and is passed over, or a small address would match it.
            // The 16 is the size Body() gives by default, so this works only for tests with bodies
            // of that size.
            if (r.body != 0 && script >= r.body && script < r.body + 16) {
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    FakeFiles files_;
    FakeBlocks blocks_;
    FakeDataBlock host_;
    FakeScripts scripts_;
    // Declared after the fakes because it is built from them; members are destroyed in reverse
    // order, so the fakes outlive it.
    ClientDescriptors clients_{ClientParts{files_, blocks_, host_, scripts_}};
};

// One file lies in another folder and the other has the wrong ending. A scan that finds nothing is
// still a success, with result 1 and neither a table nor a path block left behind.
TEST_F(ClientDescriptorsTest, AFolderWithoutDescriptorsAllocatesNothing) {
    Add("OTHER\\A.ORB", OpenHeader());
    files_.Add("ORB\\Readme.txt", {1, 2, 3});
    EXPECT_EQ(clients_.ScanDescriptors("ORB\\"), 1);
    EXPECT_EQ(clients_.Count(), 0U);
    EXPECT_EQ(blocks_.Live(), 0U);
}

// The doubtful file B sits between two good ones, so a skipped descriptor that left an empty
// record would show up in the paths, the count or the size of the table.
TEST_F(ClientDescriptorsTest, MismatchedDescriptorsAreSkippedWithoutAGap) {
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
        bool accepted;
    };
    auto cut = [](std::vector<std::uint8_t> bytes, std::size_t size) {
        bytes.resize(size);
        return bytes;
    };
    auto with = [](auto change) {
        DescriptorHeader h = OpenHeader();
        change(h);
        return DescriptorBytes(h);
    };
    // The signature test covers eight bytes including the NUL: the literal "VexoOR\0" gets its
    // eighth byte from its own terminator, while "VexoORBX" has none within the eight. The version
    // is compared as a signed number, so -1 counts as old and is accepted; 0x00020001 is one above
    // the newest.
    const Case cases[] = {
        {"newer version", with([](DescriptorHeader& h) { h.version = 0x00020001; }), false},
        {"signature lacks its last letter",
         with([](DescriptorHeader& h) { std::memcpy(h.signature, "VexoOR\0", 8); }), false},
        {"no NUL after the signature",
         with([](DescriptorHeader& h) { std::memcpy(h.signature, "VexoORBX", 8); }), false},
        {"17 bytes", cut(DescriptorBytes(OpenHeader()), 17), false},
        {"one byte short of the header", cut(DescriptorBytes(OpenHeader()), 67), false},
        {"newest version", with([](DescriptorHeader& h) { h.version = 0x00020000; }), true},
        {"negative version", with([](DescriptorHeader& h) { h.version = -1; }), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFiles caseFiles;
        FakeBlocks caseBlocks;
        ClientDescriptors caseClients{ClientParts{caseFiles, caseBlocks, host_, scripts_}};
        caseFiles.Add("ORB\\A.ORB", DescriptorBytes(OpenHeader()));
        caseFiles.Add("ORB\\B.ORB", c.bytes);
        caseFiles.Add("ORB\\C.ORB", DescriptorBytes(OpenHeader()));
        caseFiles.Add("ORB\\D.ORB", DescriptorBytes(OpenHeader()));
        // D has valid bytes but cannot be opened. It is missing from both expected lists, so a
        // failed open must skip the file without ending the scan or spoiling A to C.
        caseFiles.unreadable["ORB\\D.ORB"] = 1;
        caseClients.ScanDescriptors("ORB\\");
        std::vector<std::string> paths;
        for (std::size_t i = 0; i < caseClients.Count(); ++i) {
            paths.emplace_back(caseClients.Path(i));
        }
        const std::vector<std::string> want =
            c.accepted ? std::vector<std::string>{"ORB\\A.ORB", "ORB\\B.ORB", "ORB\\C.ORB"}
                       : std::vector<std::string>{"ORB\\A.ORB", "ORB\\C.ORB"};
        EXPECT_EQ(paths, want);
        // The table is cut to the accepted clients: three records when B is accepted, two when it
        // is not.
        EXPECT_EQ(caseBlocks.SizeOf(caseClients.Table()), want.size() * kClientRecordSize);
    }
}

// Both results mean success: 1 while the clients found so far all carry kNoPeriodicCheck, -1 once
// one does not. The third scan adds only an exempt client, yet the one from folder B still counts.
TEST_F(ClientDescriptorsTest, ScanResultTellsWhetherAClientNeedsThePeriodicCheck) {
    Add("A\\X.ORB", Scripted(flags::kNoPeriodicCheck));
    EXPECT_EQ(clients_.ScanDescriptors("A\\"), 1);
    Add("B\\X.ORB", Scripted());
    EXPECT_EQ(clients_.ScanDescriptors("B\\"), -1);
    Add("C\\X.ORB", Scripted(flags::kNoPeriodicCheck));
    EXPECT_EQ(clients_.ScanDescriptors("C\\"), -1) << "the flag is never cleared";
}

// Records hold addresses into the path block, so when the block moves the addresses of the earlier
// clients must be moved with it. The first scan does not find Three.ORB, because subfolders are
// not searched.
TEST_F(ClientDescriptorsTest, PathsStayValidWhenTheSecondScanMovesThePathBlock) {
    Add("ORB\\One.orb", OpenHeader());
    Add("ORB\\Two.ORB", OpenHeader());
    Add("ORB\\Addon\\Three.ORB", OpenHeader());
    ASSERT_NE(clients_.ScanDescriptors("ORB\\"), 0);
    const Address firstBlock = clients_.PathBlock();
    ASSERT_NE(clients_.ScanDescriptors("ORB\\Addon\\"), 0);
    EXPECT_NE(clients_.PathBlock(), firstBlock) << "the fake moves a block that grows";
    ASSERT_EQ(clients_.Count(), 3U);
    EXPECT_EQ(clients_.Path(0), "ORB\\One.orb");
    EXPECT_EQ(clients_.Path(1), "ORB\\Two.ORB");
    EXPECT_EQ(clients_.Path(2), "ORB\\Addon\\Three.ORB");
    // Each sizeof includes the NUL: 12 + 12 + 20 = 44 bytes, so the third path starts at offset
    // 24.
    const std::size_t used =
        sizeof("ORB\\One.orb") + sizeof("ORB\\Two.ORB") + sizeof("ORB\\Addon\\Three.ORB");
    EXPECT_EQ(blocks_.SizeOf(clients_.PathBlock()), used) << "shrunk to what was written";
    EXPECT_EQ(RecordOf(2).path, clients_.PathBlock() + used - sizeof("ORB\\Addon\\Three.ORB"));
}

TEST_F(ClientDescriptorsTest, OutOfMemoryWhileGrowingKeepsTheOldTables) {
    Add("A\\1.ORB", OpenHeader());
    Add("A\\2.ORB", OpenHeader());
    Add("B\\3.ORB", OpenHeader());
    struct Case {
        const char* what;
        int allocationsLeft;
    };
    // The second scan grows the table first and the path block after it. With 0 allocations left
    // the table fails; with 1 the table succeeds and the path block fails, which must not leave a
    // half-added client.
    for (const Case c : {Case{"table", 0}, Case{"path block", 1}}) {
        SCOPED_TRACE(c.what);
        FakeBlocks caseBlocks;
        ClientDescriptors caseClients{ClientParts{files_, caseBlocks, host_, scripts_}};
        ASSERT_NE(caseClients.ScanDescriptors("A\\"), 0);
        // Set after the first scan, so the limit counts only what the second one asks for.
        caseBlocks.allocationsLeft = c.allocationsLeft;
        EXPECT_EQ(caseClients.ScanDescriptors("B\\"), 0);
        ASSERT_EQ(caseClients.Count(), 2U);
        EXPECT_EQ(caseClients.Path(0), "A\\1.ORB");
        EXPECT_EQ(caseClients.Path(1), "A\\2.ORB");
        // A negative value lifts the limit. The repeated scan then adds B's client once, which
        // shows that the failed attempt left nothing that gets in its way.
        caseBlocks.allocationsLeft = -1;
        EXPECT_NE(caseClients.ScanDescriptors("B\\"), 0);
        ASSERT_EQ(caseClients.Count(), 3U);
        EXPECT_EQ(caseClients.Path(2), "B\\3.ORB");
    }
}

TEST_F(ClientDescriptorsTest, OutOfMemoryOnTheFirstScanFreesWhatItAllocated) {
    Add("A\\1.ORB", OpenHeader());
    // Enough for the table but not for the path block, so the table has to be released again.
    blocks_.allocationsLeft = 1;
    EXPECT_EQ(clients_.ScanDescriptors("A\\"), 0);
    EXPECT_EQ(blocks_.Live(), 0U);
    EXPECT_EQ(clients_.Count(), 0U);
}

// A client is activated by the scan itself when its file carries either kActivateAtDiscovery or
// kPendingActivation. The plain one stays at state 0 although its conditions hold, because that
// takes an activation check.
TEST_F(ClientDescriptorsTest, DiscoveryActivatesMarkedClientsAndClearsTheMark) {
    Add("ORB\\Plain.ORB", Scripted());
    Add("ORB\\AtDiscovery.ORB", Scripted(flags::kActivateAtDiscovery));
    Add("ORB\\PendingInFile.ORB", Scripted(flags::kPendingActivation));
    clients_.ScanDescriptors("ORB\\");
    ASSERT_EQ(clients_.Count(), 3U);
    EXPECT_EQ(RecordOf(0).state, 0U);
    for (std::size_t i : {1U, 2U}) {
        const ClientRecord r = RecordOf(i);
        EXPECT_EQ(r.state, state::kBodyLoaded | state::kActive) << i;
        EXPECT_EQ(r.conditions.descriptorFlags & flags::kPendingActivation, 0U) << i;
    }
    ASSERT_EQ(scripts_.runs.size(), 2U);
    // The activation script is at offset 0, so its address is the body's own. The first run
    // belongs to client 1, and its bounds end one past the last of the 16 bytes.
    const ClientRecord r = RecordOf(1);
    EXPECT_EQ(scripts_.runs[0].script, r.body);
    EXPECT_EQ(scripts_.runs[0].bounds, (ScriptBounds{r.body, r.body + 16}));
}

TEST_F(ClientDescriptorsTest, LeavingAndReenteringReloadsTheBodyFromDisk) {
    DescriptorHeader h = Scripted();
    // Both ends of the range are inside: latitude 10 activates the client again below, and 11 is
    // the first value that deactivates it.
    h.conditions.latitudeMin = 0;
    h.conditions.latitudeMax = 10;
    // The header takes 68 bytes, so 32 bytes of padding lie in between. A load that started right
    // after the header would read zeros instead of the fill byte.
    h.conditions.bodyOffset = 100;  // a gap between header and body
    Add("ORB\\Box.ORB", h, Body(0x11));
    clients_.ScanDescriptors("ORB\\");
    SetLatitude(5);
    clients_.RunActivationCheck();
    ClientRecord r = RecordOf(0);
    ASSERT_EQ(r.state, state::kBodyLoaded | state::kActive);
    // Kept because leaving the area clears the body address in the record, and the deactivation
    // checks need the old one.
    const ScriptBounds first{r.body, r.body + 16};
    EXPECT_EQ(blocks_.Bytes(r.body, 16)[15], 0x11);

    // Replaces the file's bytes while the client is active. The loaded body keeps 0x11; only a new
    // load can bring 0x22 into memory.
    Add("ORB\\Box.ORB", h, Body(0x22, 16));
    SetLatitude(11);
    clients_.RunActivationCheck();
    r = RecordOf(0);
    EXPECT_EQ(r.state, 0U);
    EXPECT_EQ(r.body, 0U);
    ASSERT_EQ(scripts_.runs.size(), 2U);
    EXPECT_EQ(scripts_.runs[1].script, first.begin + 4) << "deactivation script";
    EXPECT_EQ(scripts_.stops, std::vector<ScriptBounds>{first}) << "before the body is freed";
    // No bytes at the old address means the block was freed.
    EXPECT_EQ(blocks_.Bytes(first.begin, 1), nullptr);

    SetLatitude(10);
    clients_.RunActivationCheck();
    r = RecordOf(0);
    ASSERT_EQ(r.state, state::kBodyLoaded | state::kActive);
    EXPECT_EQ(blocks_.Bytes(r.body, 16)[0], 0x22);
    EXPECT_EQ(files_.opens["ORB\\Box.ORB"], 3) << "scan, then two loads";
}

// The order is visible only in the script journal, so each run's address is mapped back to the
// client whose body holds it.
TEST_F(ClientDescriptorsTest, PendingClientsActivateFromTheLastToTheFirst) {
    for (const char* name : {"ORB\\A.ORB", "ORB\\B.ORB", "ORB\\C.ORB"}) {
        Add(name, Scripted());
    }
    Add("ORB\\Excluded.ORB", Scripted(flags::kExcluded));
    clients_.ScanDescriptors("ORB\\");
    clients_.RunActivationCheck();
    std::vector<int> order;
    for (const ScriptRun& run : scripts_.runs) {
        order.push_back(ClientOf(run.script));
    }
    EXPECT_EQ(order, (std::vector<int>{2, 1, 0}));
    EXPECT_EQ(RecordOf(3).state, 0U) << "the check never activates an excluded client";
    // The conditions still hold, and an active client must not have its activation script run a
    // second time.
    clients_.RunActivationCheck();
    EXPECT_EQ(scripts_.runs.size(), 3U) << "active clients stay active";
}

// Each case starts from conditions that hold for a block of zeros and changes one condition and at
// most one host value, so the outcome depends on that pair alone.
TEST_F(ClientDescriptorsTest, EachConditionAndMaskTest) {
    struct Case {
        const char* what;
        void (*describe)(DescriptorConditions&);
        void (*place)(FakeDataBlock&);
        bool holds;
    };
    // A mask is tested at the bit the host's index names: index 3 needs bit 0x08. Indexes above 4
    // fail whatever the mask, as 5 and 0xFFFF show against 0xFFFF. The altitude case holds because
    // only the low word of 0x00010005, which is 5, is compared with the maximum 5. For E the value
    // itself is the bit pattern, and one bit shared with the mask is enough.
    const Case cases[] = {
        {"latitude at its maximum", [](DescriptorConditions& c) { c.latitudeMax = 7; },
         [](FakeDataBlock& b) { b.Set<std::int32_t>(data::kUserLatitudeInt, 7); }, true},
        {"latitude above", [](DescriptorConditions& c) { c.latitudeMax = 7; },
         [](FakeDataBlock& b) { b.Set<std::int32_t>(data::kUserLatitudeInt, 8); }, false},
        {"longitude below, signed", [](DescriptorConditions& c) { c.longitudeMin = -5; },
         [](FakeDataBlock& b) { b.Set<std::int32_t>(data::kUserLongitudeInt, -6); }, false},
        {"altitude's low word", [](DescriptorConditions& c) { c.altitudeMax = 5; },
         [](FakeDataBlock& b) { b.Set<std::int32_t>(data::kUserAltitudeInt, 0x00010005); }, true},
        {"W high byte first", [](DescriptorConditions& c) { c.windowMin = c.windowMax = 0x0102; },
         [](FakeDataBlock& b) {
             // The two bytes form 0x0102. With minimum and maximum equal, the range accepts that
             // single value.
             b.Set<std::uint8_t>(data::kWindowHigh, 1);
             b.Set<std::uint8_t>(data::kWindowLow, 2);
         },
         true},
        {"W swapped", [](DescriptorConditions& c) { c.windowMin = c.windowMax = 0x0201; },
         [](FakeDataBlock& b) {
             // The same bytes again: a reader that took the low byte first would get 0x0201 and
             // wrongly pass.
             b.Set<std::uint8_t>(data::kWindowHigh, 1);
             b.Set<std::uint8_t>(data::kWindowLow, 2);
         },
         false},
        {"A index 3 in the mask", [](DescriptorConditions& c) { c.maskA = 0x08; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexA, 3); }, true},
        {"A index 2 not in the mask", [](DescriptorConditions& c) { c.maskA = 0x08; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexA, 2); }, false},
        {"B index 4", [](DescriptorConditions& c) { c.maskB = 0x10; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexB, 4); }, true},
        {"B index 5 matches nothing", [](DescriptorConditions& c) { c.maskB = 0xFFFF; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexB, 5); }, false},
        {"C index 0", [](DescriptorConditions& c) { c.maskC = 0x01; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexC, 0); }, true},
        {"C index 0 not in the mask", [](DescriptorConditions& c) { c.maskC = 0x1E; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexC, 0); }, false},
        {"D index 1", [](DescriptorConditions& c) { c.maskD = 0x02; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexD, 1); }, true},
        {"D index 0xFFFF matches nothing", [](DescriptorConditions& c) { c.maskD = 0xFFFF; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kMaskIndexD, 0xFFFF); }, false},
        // All four inputs 0: E = ((2 * 2) * 2) * 2 = 16.
        {"E of zeros", [](DescriptorConditions& c) { c.maskE = 0x0010; },
         [](FakeDataBlock& /*b*/) {}, true},
        {"E of zeros against other bits", [](DescriptorConditions& c) { c.maskE = 0xFFEF; },
         [](FakeDataBlock& /*b*/) {}, false},
        // d is added last, unshifted.
        {"E with d = 1", [](DescriptorConditions& c) { c.maskE = 0x0001; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kComposedD, 1); }, true},
        // a = 0xFFFE wraps to 0 in 16 bits, so E = 0 and no mask passes.
        {"E wraps to 0", [](DescriptorConditions& c) { c.maskE = 0xFFFF; },
         [](FakeDataBlock& b) { b.Set<std::uint16_t>(data::kComposedA, 0xFFFE); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeDataBlock block;
        c.place(block);
        // Starts from the open header, since a zeroed structure would have empty masks that no
        // index passes.
        DescriptorConditions conditions = OpenHeader().conditions;
        c.describe(conditions);
        const auto hostValues = ReadHostConditions(block.DataBlock());
        ASSERT_TRUE(hostValues.has_value());
        EXPECT_EQ(ConditionsHold(conditions, *hostValues), c.holds);
    }
}

TEST(ActivationConditions, ComposedValueIsSixteenBit) {
    // Computes (((a + 2) * 2 + b) * 2 + c) * 2 + d in 16 bits.
    EXPECT_EQ(ComposeE(0, 0, 0, 0), 16);
    EXPECT_EQ(ComposeE(1, 1, 1, 1), 31);  // ((3*2+1)*2+1)*2+1
    // 0x4002 * 8 is 0x20010, and the bits above the low 16 are dropped.
    EXPECT_EQ(ComposeE(0x4000, 0, 0, 0), 0x0010);
    EXPECT_EQ(ComposeE(0, 0xFFFF, 0, 0), 12);  // 2 * 2 + 0xFFFF wraps to 3
    // One byte short: the index at kMaskIndexD is 16 bits wide and only its first byte fits, so no
    // values are returned at all.
    EXPECT_FALSE(ReadHostConditions(std::vector<std::uint8_t>(data::kMaskIndexD + 1)).has_value());
}

// The client's conditions hold everywhere, so a check that looked at it would activate it. State 0
// shows that the check did nothing.
TEST_F(ClientDescriptorsTest, NoCheckWhileNoClientNeedsIt) {
    Add("ORB\\A.ORB", Scripted(flags::kNoPeriodicCheck));
    clients_.ScanDescriptors("ORB\\");
    clients_.RunActivationCheck();
    EXPECT_EQ(RecordOf(0).state, 0U);
}

TEST_F(ClientDescriptorsTest, ScriptOffsetsOutsideTheBodyAreNotRun) {
    DescriptorHeader h = Scripted(flags::kActivateAtDiscovery);
    h.conditions.activateScript = 16;  // one past the end
    // Added to a 32-bit body address this would wrap to the byte before the body, so the offset
    // itself has to be compared with the size.
    h.conditions.deactivateScript = 0xFFFFFFFF;
    h.conditions.switchOffScript = 15;  // the last byte: inside
    Add("ORB\\A.ORB", h);
    clients_.ScanDescriptors("ORB\\");
    EXPECT_EQ(RecordOf(0).state, state::kBodyLoaded | state::kActive)
        << "activated without its script";
    // Nothing has run up to here, so the single entry in the journal is the switch-off script.
    clients_.RunSwitchOffScripts();
    ASSERT_EQ(scripts_.runs.size(), 1U);
    EXPECT_EQ(scripts_.runs[0].script, RecordOf(0).body + 15);
    // Deactivation succeeds without its script too; the number of runs stays at 1.
    EXPECT_EQ(clients_.DeactivateClient(0), 1);
    EXPECT_EQ(scripts_.runs.size(), 1U);
}

TEST_F(ClientDescriptorsTest, BodyOffsetBeyondTheFileLeavesTheClientInactive) {
    DescriptorHeader h = Scripted();
    h.conditions.bodyOffset = 200;
    // Built by hand, because DescriptorBytes would pad the file up to offset 200 and so put the
    // body inside it. The file is just the 68-byte header, which is valid, so the scan accepts the
    // client and only loading fails.
    std::vector<std::uint8_t> bytes(kDescriptorHeaderSize);
    std::memcpy(bytes.data(), &h, sizeof(h));
    files_.Add("ORB\\A.ORB", bytes);
    // The bytes of A.ORB are already copied, so this affects only the second file. Its body starts
    // exactly at the file's end, which is allowed and gives zero bytes.
    h.conditions.bodyOffset = kDescriptorHeaderSize;  // an empty body
    Add("ORB\\Empty.ORB", h, {});
    clients_.ScanDescriptors("ORB\\");
    clients_.RunActivationCheck();
    EXPECT_EQ(RecordOf(0).state, 0U);
    EXPECT_EQ(RecordOf(0).body, 0U);
    EXPECT_EQ(RecordOf(1).state, state::kBodyLoaded | state::kActive);
    EXPECT_TRUE(scripts_.runs.empty()) << "no script starts in an empty body";
    clients_.RunActivationCheck();
    // One open comes from the scan and one from each of the two checks; a failed load does not bar
    // the client from later ones.
    EXPECT_EQ(files_.opens["ORB\\A.ORB"], 3) << "every check tries again";
    EXPECT_EQ(blocks_.Live(), 3U) << "table, paths and the one empty body";
}

TEST_F(ClientDescriptorsTest, SwitchOffScriptsRunForLoadedClientsNotExcluded) {
    Add("ORB\\Loaded.ORB", Scripted(flags::kActivateAtDiscovery));
    Add("ORB\\Excluded.ORB", Scripted(flags::kActivateAtDiscovery | flags::kExcluded));
    Add("ORB\\NotLoaded.ORB", Scripted(flags::kNoPeriodicCheck));
    clients_.ScanDescriptors("ORB\\");
    // Drops the activation runs of the scan, so that the journal holds only what the switch-off
    // call adds.
    scripts_.runs.clear();
    clients_.RunSwitchOffScripts();
    ASSERT_EQ(scripts_.runs.size(), 1U);
    EXPECT_EQ(scripts_.runs[0].script, RecordOf(0).body + 8);
}

TEST_F(ClientDescriptorsTest, UnloadRunsDeactivationScriptsAndFreesEverything) {
    Add("ORB\\A.ORB", Scripted(flags::kActivateAtDiscovery));
    Add("ORB\\B.ORB", Scripted());
    clients_.ScanDescriptors("ORB\\");
    // Read before the unload, which removes the records. B has no body loaded, so it must add
    // neither a run nor a stop.
    const ClientRecord a = RecordOf(0);
    scripts_.runs.clear();
    clients_.UnloadAllClients();
    ASSERT_EQ(scripts_.runs.size(), 1U);
    EXPECT_EQ(scripts_.runs[0].script, a.body + 4);
    EXPECT_EQ(scripts_.stops, std::vector<ScriptBounds>{(ScriptBounds{a.body, a.body + 16})});
    EXPECT_EQ(blocks_.Live(), 0U);
    EXPECT_EQ(clients_.Count(), 0U);
    // A scan after the unload starts afresh.
    EXPECT_NE(clients_.ScanDescriptors("ORB\\"), 0);
    // Index 1 for B shows that counting begins at 0 again instead of after the old clients.
    EXPECT_EQ(clients_.Path(1), "ORB\\B.ORB");
}

// The script of client 0 starts a second scan while the first is still activating that client. The
// new record makes the table grow and FakeBlocks then moves it, so a record address held across
// the script call would be stale and the active state would be lost.
TEST_F(ClientDescriptorsTest, AScriptThatScansKeepsItsOwnRecordRight) {
    Add("ORB\\A.ORB", Scripted(flags::kActivateAtDiscovery));
    Add("ORB\\More\\B.ORB", Scripted());
    scripts_.onRun = [this](Address, ScriptBounds) {
        // Limits the nested scan to the first run; afterwards the count is 2.
        if (clients_.Count() == 1) {
            clients_.ScanDescriptors("ORB\\More\\");
        }
    };
    clients_.ScanDescriptors("ORB\\");
    ASSERT_EQ(clients_.Count(), 2U);
    EXPECT_EQ(RecordOf(0).state, state::kBodyLoaded | state::kActive);
    EXPECT_EQ(RecordOf(1).state, 0U);
    EXPECT_EQ(clients_.Path(0), "ORB\\A.ORB");
}

TEST_F(ClientDescriptorsTest, QueryClientDescriptor) {
    // Body: u32 first item offset at 8, second item from 12.
    auto bodyWith = [](std::uint32_t first, std::size_t at = 8) {
        // The offset must be stored where the header's queryOffset points, so the AreaAtEnd file
        // passes 12 for both.
        std::vector<std::uint8_t> body(16, 0);
        std::memcpy(body.data() + at, &first, 4);
        return body;
    };
    DescriptorHeader h = Scripted(flags::kActivateAtDiscovery);
    h.conditions.queryOffset = 8;
    Add("ORB\\Query.ORB", h, bodyWith(4));
    Add("ORB\\ZeroItem.ORB", h, bodyWith(0));
    Add("ORB\\ItemOutside.ORB", h, bodyWith(16));
    h.conditions.queryOffset = 12;
    Add("ORB\\AreaAtEnd.ORB", h, bodyWith(4, 12));
    // Offset 0 means there is no query area, so the body's first bytes are not read as one.
    h.conditions.queryOffset = 0;
    Add("ORB\\NoArea.ORB", h);
    h.conditions.queryOffset = 8;
    // Without the discovery flag the body is not loaded by the scan.
    h.conditions.descriptorFlags = 0;
    Add("ORB\\NotLoaded.ORB", h, bodyWith(4));
    clients_.ScanDescriptors("ORB\\");

    struct Case {
        const char* path;
        std::uint32_t what;
        std::int32_t result;
        std::int64_t offset;  // from the body; -1 = out is the body address 0
    };
    // Value 1 asks for the body, 2 for the item whose offset is stored at queryOffset, 3 for what
    // follows that u32. In Query.ORB these are 0, 4 and 8 + 4 = 12. With the area at 12, its u32
    // just fits the 16 bytes but item 3 would start at 16, outside. A stored offset of 0 or 16
    // gives no item. An unloaded client still answers 1, with address 0. Paths match without
    // regard to case, but the extension is required.
    const Case cases[] = {
        {"orb\\query.orb", 1, 1, 0},       {"ORB\\Query.ORB", 2, 1, 4},
        {"ORB\\Query.ORB", 3, 1, 12},      {"ORB\\Query.ORB", 0, 0, 0},
        {"ORB\\Query.ORB", 4, 0, 0},       {"ORB\\ZeroItem.ORB", 2, 0, 0},
        {"ORB\\ItemOutside.ORB", 2, 0, 0}, {"ORB\\AreaAtEnd.ORB", 2, 1, 4},
        {"ORB\\AreaAtEnd.ORB", 3, 0, 0},   {"ORB\\NoArea.ORB", 2, 0, 0},
        {"ORB\\NoArea.ORB", 3, 0, 0},      {"ORB\\NotLoaded.ORB", 1, 1, -1},
        {"ORB\\NotLoaded.ORB", 2, 0, 0},   {"ORB\\NotLoaded.ORB", 3, 0, 0},
        {"ORB\\Query", 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " what " + std::to_string(c.what));
        // A marker that is no body address here, so a failed query that writes its output is
        // noticed.
        Address out = 0xAAAAAAAA;
        EXPECT_EQ(clients_.QueryClientDescriptor(c.path, c.what, out), c.result);
        if (c.result == 1) {
            Address body = 0;
            // The body address is known only after loading, so it is looked up by the same
            // case-blind path comparison.
            for (std::size_t i = 0; i < clients_.Count(); ++i) {
                if (aerolane::EqualsNoCase(clients_.Path(i), c.path)) {
                    body = RecordOf(i).body;
                }
            }
            EXPECT_EQ(out, c.offset < 0 ? 0U : body + static_cast<Address>(c.offset));
        } else {
            EXPECT_EQ(out, 0xAAAAAAAAU) << "left alone";
        }
    }
}

}  // namespace
