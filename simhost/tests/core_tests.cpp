// The host's pure logic: record lists, events, geometry, random numbers,
// scenery code lengths, model files and flight scripts.
#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "simhost/core/event_registry.h"
#include "simhost/core/flight_script.h"
#include "simhost/core/geometry.h"
#include "simhost/core/model_file.h"
#include "simhost/core/record_lists.h"
#include "simhost/core/scenery_code.h"

namespace aerolane::simhost {
namespace {

using aerolane::PositionRecord;

// --- Record lists -----------------------------------------------------------------

struct Element {
    // The id sits at offset 0, so the direct Find cases below use offset 0 to search by it.
    std::uint32_t id;
    std::uint32_t payload;
    // The element stores just the pointer, so a search by name has to follow it; that is what the
    // indirect flag of Find is for.
    const char* name;
};

// The fixture holds one list owned by the test and the RecordLists object that allocates for it.
// Tests change the list through lists_ and read it back through the raw fields of list_, so the
// layout modules see is checked too.
class RecordListsTest : public ::testing::Test {
protected:
    // The size must be set before the first Append, which refuses a list whose element size is 0.
    void SetUp() override { list_.elementSize = sizeof(Element); }
    // This also runs after tests that have already cleared or freed the list themselves.
    void TearDown() override { lists_.Free(&list_); }

    // Appends an element and fills it in. The payload is ten times the id, so a test can tell that
    // a whole element moved and not just its first field: id 3 travels with 30. Tests that keep
    // element pointers fetch them after their last Add.
    Element* Add(std::uint32_t id, const char* name = nullptr) {
        auto* e = static_cast<Element*>(lists_.Append(&list_));
        if (e != nullptr) {
            e->id = id;
            e->payload = id * 10;
            e->name = name;
        }
        return e;
    }
    // Reads the array straight from list_.elements, taking the elements to lie one after another
    // without gaps. An empty list gives an empty vector and the array pointer is not followed.
    std::vector<std::uint32_t> Ids() const {
        std::vector<std::uint32_t> ids;
        const auto* elements = reinterpret_cast<const Element*>(list_.elements);
        for (std::uint32_t i = 0; i < list_.count; ++i) {
            ids.push_back(elements[i].id);
        }
        return ids;
    }

    RecordLists lists_;
    RecordList list_{};
};

// One hundred elements make the array grow on the way. The second half is about stale data: after
// Clear, the next element may land where id 1 and payload 10 were, and still has to come back as
// zeros.
TEST_F(RecordListsTest, AppendGivesZeroFilledLastElementAlsoInReusedMemory) {
    for (std::uint32_t id = 1; id <= 100; ++id) {
        ASSERT_NE(Add(id), nullptr);
    }
    EXPECT_EQ(list_.count, 100U);
    EXPECT_EQ(Ids().back(), 100U);  // contents survive the array growing
    lists_.Clear(&list_);
    EXPECT_EQ(list_.count, 0U);
    // Append is called directly here because Add would overwrite the very fields that must be
    // zero.
    const auto* fresh = static_cast<const Element*>(lists_.Append(&list_));
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->id, 0U);
    EXPECT_EQ(fresh->payload, 0U);
    EXPECT_EQ(fresh->name, nullptr);
}

// The refusals cover a list without an element size, no list at all, and a list whose array was
// not allocated by this object.
TEST_F(RecordListsTest, AppendRefusesListsItCannotServe) {
    RecordList noSize{};
    EXPECT_EQ(lists_.Append(&noSize), nullptr);
    EXPECT_EQ(lists_.Append(nullptr), nullptr);
    // The array is real memory and the element size is valid, so the one thing left to refuse is
    // that lists_ did not allocate it. Growing or freeing such an array would corrupt somebody
    // else's memory.
    std::uint8_t foreign[64] = {};
    RecordList notOurs{};
    notOurs.elementSize = 8;
    notOurs.elements = foreign;
    EXPECT_EQ(lists_.Append(&notOurs), nullptr);
}

TEST_F(RecordListsTest, RemoveMovesLaterElementsForward) {
    for (std::uint32_t id = 1; id <= 4; ++id) {
        Add(id);
    }
    // The pointer is taken after the last Add and used across the removals, so the test relies on
    // Remove shifting elements within the same array.
    auto* elements = reinterpret_cast<Element*>(list_.elements);
    lists_.Remove(&list_, &elements[1]);
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{1, 3, 4}));
    // Index 1 now holds what was the third element, and its payload of 30 shows that the whole
    // element was moved.
    EXPECT_EQ(elements[1].payload, 30U);
    // Three elements are left, so index 2 is id 4 and there is nothing behind it to move.
    lists_.Remove(&list_, &elements[2]);  // the last one
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{1, 3}));
    // Not an element of the list: beyond the count, inside an element, outside.
    lists_.Remove(&list_, &elements[2]);
    // Four bytes into element 0 is its payload: inside the array, but not the start of an element.
    // Rounding the address down would wrongly remove id 1.
    lists_.Remove(&list_, reinterpret_cast<std::uint8_t*>(&elements[0]) + 4);
    Element outside{};
    lists_.Remove(&list_, &outside);
    EXPECT_EQ(Ids(), (std::vector<std::uint32_t>{1, 3}));
}

// Find compares length bytes at an offset in each element. With the indirect flag set, the field
// is a pointer and the bytes it points at are compared instead.
TEST_F(RecordListsTest, FindDirectAndIndirect) {
    Add(7, "ALPHA");
    Add(8, nullptr);
    Add(9, "BRAVO");
    const std::uint32_t eight = 8;
    const std::uint32_t six = 6;
    struct Case {
        std::uint32_t offset;
        const void* key;
        // For texts the length includes the terminating zero, 6 for "BRAVO", so a longer name that
        // merely starts with the key does not match.
        std::uint32_t length;
        std::uint32_t indirect;
        int expected;  // index, -1 = none
    };
    // The element with id 8 has a null name and lies before "BRAVO", so the indirect search must
    // step over a null pointer to reach index 2. In the last case the field would start 2 bytes
    // before the end of the element while the key needs 4.
    const Case cases[] = {
        {0, &eight, 4, 0, 1},
        {0, &six, 4, 0, -1},
        {offsetof(Element, name), "BRAVO", 6, 1, 2},
        {offsetof(Element, name), "ALPHA", 6, 1, 0},
        {offsetof(Element, name), "CHARLIE", 8, 1, -1},
        {sizeof(Element) - 2, &eight, 4, 0, -1},  // key runs past the element
    };
    const auto* elements = reinterpret_cast<const Element*>(list_.elements);
    for (const Case& c : cases) {
        const void* found = lists_.Find(&list_, c.offset, c.key, c.length, c.indirect);
        if (c.expected < 0) {
            EXPECT_EQ(found, nullptr) << "offset " << c.offset;
        } else {
            EXPECT_EQ(found, &elements[c.expected]) << "offset " << c.offset;
        }
    }
}

// The text is placed so that reading one byte past its terminator is an access violation. A
// comparison that reads the full key length first, as a block compare may, would crash the test
// and not just fail it.
TEST_F(RecordListsTest, FindReadsAnIndirectFieldOnlyUpToTheFirstDifference) {
    // "AB" ends right before a page nobody may read; the key is longer.
    SYSTEM_INFO system{};
    GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    auto* pages = static_cast<char*>(
        VirtualAlloc(nullptr, 2 * page, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE));
    ASSERT_NE(pages, nullptr);
    DWORD old = 0;
    // The second page stays reserved but cannot be read, so it acts as a tripwire directly behind
    // the first.
    ASSERT_TRUE(VirtualProtect(pages + page, page, PAGE_NOACCESS, &old));
    // "AB" with its terminator takes 3 bytes, which puts the zero on the last readable byte.
    char* shortName = pages + page - 3;
    std::memcpy(shortName, "AB", 3);
    Add(1, shortName);
    // The key is 16 letters and a terminator, 17 bytes. The first difference is at the third byte,
    // zero against 'C', and the search has to stop there.
    EXPECT_EQ(lists_.Find(&list_, offsetof(Element, name), "ABCDEFGHIJKLMNOP", 17, 1), nullptr);
    // The list element still holds the address of the released text, so no search by name may
    // follow this line.
    VirtualFree(pages, 0, MEM_RELEASE);
}

TEST_F(RecordListsTest, FreeReleasesTheArray) {
    Add(1);
    // Blocks counts the arrays currently allocated; one list with an element in it makes one.
    EXPECT_EQ(lists_.Blocks(), 1U);
    lists_.Free(&list_);
    EXPECT_EQ(list_.count, 0U);
    EXPECT_EQ(list_.elements, nullptr);
    EXPECT_EQ(lists_.Blocks(), 0U);
    // The element size has to survive Free, since Append would refuse the list without it.
    EXPECT_NE(Add(2), nullptr);  // usable again
}

// --- Events ----------------------------------------------------------------------

int gCalls[3];
// Event handlers take no argument, so they count in globals: slot 0 for CountA, slot 1 for CountB
// and slot 2 for RemovesB.
void SIMCALL CountA() {
    ++gCalls[0];
}
void SIMCALL CountB() {
    ++gCalls[1];
}
// Gives the handler below access to the registry under test. The test must set it before the first
// Fire.
EventRegistry* gRegistry = nullptr;
// Changes the handlers of event 1 while event 1 is being fired, both by removing one that has not
// had its turn and by adding a new one.
void SIMCALL RemovesB() {
    ++gCalls[2];
    gRegistry->Remove(1, CountB);
    gRegistry->Add(1, CountA);
}

// The first firing starts with RemovesB and CountB. RemovesB takes CountB out and puts CountA in,
// and neither of those two may run in that firing.
TEST(EventRegistryTest, HandlersChangedWhileFiringTakeEffectNextTime) {
    EventRegistry registry;
    gRegistry = &registry;
    // The counters are globals and would otherwise carry over when the test is repeated in the
    // same process.
    std::memset(gCalls, 0, sizeof gCalls);
    EXPECT_TRUE(registry.Add(1, RemovesB));
    EXPECT_TRUE(registry.Add(1, CountB));
    EXPECT_FALSE(registry.Add(1, nullptr));
    registry.Fire(1);
    EXPECT_EQ(gCalls[1], 0);  // removed before its turn
    EXPECT_EQ(gCalls[0], 0);  // added during the firing
    // RemovesB and the newly added CountA remain.
    EXPECT_EQ(registry.Count(1), 2U);
    registry.Fire(1);
    // RemovesB adds CountA once more during this second firing, and that addition must not run yet
    // either, so the count is 1 and not 2.
    EXPECT_EQ(gCalls[0], 1);
    // CountB went in the first firing, so there is nothing to remove. An event that never had a
    // handler answers the same way and counts 0.
    EXPECT_FALSE(registry.Remove(1, CountB));
    EXPECT_FALSE(registry.Remove(5, CountA));
    EXPECT_EQ(registry.Count(5), 0U);
}

// --- Geometry --------------------------------------------------------------------

constexpr double kTwo32 = 4294967296.0;
// One metre east at the equator in longitude units: 2^32 units for a full turn, divided by
// 40,000,000 metres.
constexpr double kLonPerMetre = 107.3741824;

PositionRecord At(double latUnits, double lonUnits) {
    PositionRecord p{};
    p.latitude = static_cast<std::int64_t>(latUnits * kTwo32);
    p.longitude = static_cast<std::int64_t>(lonUnits * kTwo32);
    return p;
}

// Bearings are 65536 to a full turn, clockwise from north, so east is 16384. Distances are whole
// metres, with halves rounded away from zero.
TEST(GeometryTest, DistanceAndBearingOnKnownPoints) {
    // Latitude runs to 10001750 units at 90 degrees, one unit per metre, which puts 60 degrees at
    // about 6667833.
    const double lat60 = 10001750.0 * 60.0 / 90.0;
    const double halfTurn = 2147483648.0;
    struct Case {
        const char* what;
        PositionRecord from, to;
        std::uint32_t bearing, distance;
    };
    // At 60 degrees the cosine is 0.5, so 2000 equator metres of longitude are 1000 on the ground.
    // Across 180 degrees the raw difference is nearly a full turn and has to wrap to the short
    // way. The last case lies evenly around the equator: a longitude scale taken at either end
    // would be about 1 metre short and give 99999.
    const Case cases[] = {
        {"same point", At(0, 0), At(0, 0), 0, 0},
        {"north", At(0, 0), At(1000, 0), 0, 1000},
        {"half a metre rounds up", At(0, 0), At(0.5, 0), 0, 1},
        {"just under half rounds down", At(0, 0), At(0.4999, 0), 0, 0},
        {"2.5 rounds away from zero", At(0, 0), At(2.5, 0), 0, 3},
        {"east", At(0, 0), At(0, 1000 * kLonPerMetre), 16384, 1000},
        {"south", At(500, 0), At(-500, 0), 32768, 1000},
        {"west", At(0, 0), At(0, -1000 * kLonPerMetre), 49152, 1000},
        {"north-east", At(0, 0), At(1000, 1000 * kLonPerMetre), 8192, 1414},
        {"east at 60 degrees", At(lat60, 0), At(lat60, 2000 * kLonPerMetre), 16384, 1000},
        {"east across 180 degrees", At(0, halfTurn - 500 * kLonPerMetre),
         At(0, -halfTurn + 500 * kLonPerMetre), 16384, 1000},
        {"100 km north-west", At(-35355.339, 0), At(35355.339, -70710.678 * kLonPerMetre), 57344,
         100000},
    };
    for (const Case& c : cases) {
        const DistanceBearing r = DistanceAndBearing(c.from, c.to);
        EXPECT_EQ(r.bearing, c.bearing) << c.what;
        EXPECT_EQ(r.distance, c.distance) << c.what;
    }
}

// Sine and cosine are scaled so that 1.0 is 32768, which needs more than 16 signed bits. An eighth
// turn gives 32768 * 0.70711 = 23170. The angle 0x14000 keeps just its low 16 bits, 0x4000, a
// quarter turn.
TEST(GeometryTest, SinCosAtQuarterTurns) {
    struct Case {
        std::uint32_t angle;
        std::int32_t sine, cosine;
    };
    const Case cases[] = {
        {0, 0, 32768},      {16384, 32768, 0},    {32768, 0, -32768},
        {49152, -32768, 0}, {8192, 23170, 23170}, {0x14000, 32768, 0},  // high bits ignored
    };
    for (const Case& c : cases) {
        // No case expects 99, so an output that was left unwritten shows up.
        std::int32_t s = 99;
        std::int32_t co = 99;
        SinCos(c.angle, &s, &co);
        EXPECT_EQ(s, c.sine) << c.angle;
        EXPECT_EQ(co, c.cosine) << c.angle;
    }
}

// Moves a base point east by a known distance and measures it again. At 60 degrees south the
// longitude step must be twice that at the equator for the distance to come back as 2500.
TEST(GeometryTest, EastToLongitudeInvertsTheDistance) {
    for (const double degrees : {0.0, 45.0, -60.0}) {
        PositionRecord base = At(10001750.0 * degrees / 90.0, 12345);
        const std::int64_t east = std::int64_t{2500} << 32;  // 2500 m
        PositionRecord to = base;
        to.longitude += EastToLongitude(east, base);
        const DistanceBearing r = DistanceAndBearing(base, to);
        EXPECT_EQ(r.distance, 2500U) << degrees;
        EXPECT_EQ(r.bearing, 16384U) << degrees;
    }
    // At the equator one metre must give exactly the scale constant in fixed point, rounded to
    // nearest and not cut off.
    EXPECT_EQ(EastToLongitude(std::int64_t{1} << 32, At(0, 0)),
              static_cast<std::int64_t>(std::llround(kLonPerMetre * kTwo32)));
}

// Two generators with the same seed run in step while a third with another seed must differ
// somewhere in 50 numbers. Seeding again must restart the sequence from its first number.
TEST(GeometryTest, Random16IsDeterministicPerSeed) {
    Random16 a(42);
    Random16 b(42);
    Random16 c(43);
    std::vector<std::uint32_t> first;
    bool differs = false;
    for (int i = 0; i < 50; ++i) {
        const std::uint32_t x = a.Next();
        first.push_back(x);
        EXPECT_EQ(x, b.Next());
        EXPECT_LE(x, 0xFFFFU);
        // Once a difference has been seen the short circuit stops drawing from c; one difference
        // is enough.
        differs = differs || x != c.Next();
    }
    EXPECT_TRUE(differs);
    a.Seed(42);
    EXPECT_EQ(a.Next(), first[0]);
}

// --- Scenery code and model files ------------------------------------------------

TEST(SceneryCodeTest, InstructionLengths) {
    struct Case {
        // Stored as two bytes, low byte first, at the start of the instruction.
        std::uint16_t opcode;
        const char* name;  // for 0x43
        std::size_t length;
    };
    // Opcode 0x43 carries a text from byte 12, and its length is rounded up to an even number:
    // "panel.bm" needs 12 + 8 + 1 = 21 and gives 22, "panel.bmp" needs exactly 22, and an empty
    // name needs 13 and gives 14. A length of 0 means the instruction cannot be stepped over.
    const Case cases[] = {
        {0x22, nullptr, 2}, {0x34, nullptr, 10},    {0x3B, nullptr, 4},      {0x18, nullptr, 24},
        {0x46, nullptr, 4}, {0x43, "panel.bm", 22}, {0x43, "panel.bmp", 22}, {0x43, "", 14},
        {0x02, nullptr, 2}, {0xB3, nullptr, 2},     {0xB4, nullptr, 0},      {0x00, nullptr, 0},
        {0x01, nullptr, 0},
    };
    for (const Case& c : cases) {
        // The zero fill also supplies the terminator of the name, which is copied without one.
        std::uint8_t code[64] = {};
        code[0] = static_cast<std::uint8_t>(c.opcode);
        code[1] = static_cast<std::uint8_t>(c.opcode >> 8);
        if (c.name != nullptr) {
            std::memcpy(code + 12, c.name, std::strlen(c.name));
        }
        EXPECT_EQ(InstructionLength(code), c.length) << c.opcode;
        // With length 0 the next instruction is the same address, so a loop that walks code has to
        // stop when it makes no progress.
        EXPECT_EQ(NextInstruction(code), code + c.length) << c.opcode;
    }
}

TEST(ModelFileTest, BuildAndParseRoundTrip) {
    ModelFile model;
    model.count = 5;
    model.tag = {'A', 'A', 'F', '5'};
    model.code = {0x34, 0, 1, 2, 3, 4, 5, 6, 7, 8, 0x22, 0};
    // The second argument leaves 1500 bytes free between header and code, which the size check
    // below counts.
    const auto bytes = BuildModelFile(model, 1500);
    ASSERT_EQ(bytes.size(), kModelHeaderSize + 1500 + model.code.size());
    std::string error;
    auto parsed = ParseModelFile(bytes, &error);
    ASSERT_TRUE(parsed) << error;
    EXPECT_EQ(parsed->count, 5U);
    EXPECT_EQ(parsed->tag, model.tag);
    EXPECT_EQ(parsed->code, model.code);
    // IsModelModule tells a model file that is really a DLL from this format, so it must say no
    // here.
    EXPECT_FALSE(IsModelModule(bytes));
}

TEST(ModelFileTest, RejectsMalformedFiles) {
    ModelFile model;
    model.code = {0x22, 0};
    const auto good = BuildModelFile(model);
    struct Case {
        const char* what;
        std::size_t size;     // bytes of `good` kept
        // Because 0 means no patch, byte 0 cannot be altered; the signature case changes byte 1
        // instead.
        std::size_t patchAt;  // 0 = no patch
        std::uint8_t patch;
    };
    // The patches hit the low bytes of little-endian header fields: version at 4, code offset at
    // 8, code length at 12. A length of 9 claims more than the 2 bytes of code that are there.
    const Case cases[] = {
        {"short header", 20, 0, 0},
        {"signature", good.size(), 1, 'X'},
        {"version", good.size(), 4, 3},
        {"code offset inside the header", good.size(), 8, 4},
        {"code length past the end", good.size(), 12, 9},
        {"truncated code", good.size() - 1, 0, 0},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> bytes(good.begin(),
                                        good.begin() + static_cast<std::ptrdiff_t>(c.size));
        if (c.patchAt != 0) {
            bytes[c.patchAt] = c.patch;
        }
        std::string error;
        EXPECT_FALSE(ParseModelFile(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
}

// A resource of 20 bytes has its code from byte 12 on. The file must keep the resource byte for
// byte and must not adjust the length field that disagrees.
TEST(ModelFileTest, CarriesAResourceWithTheCodeInsideItOrBesideIt) {
    // The resource's own length field (7) disagrees with the code length (6).
    const std::vector<std::uint8_t> resource = {12, 0, 0,    0, 7,    0, 0,    0, 0, 0,
                                                0,  0, 0x34, 0, 0x22, 0, 0x06, 0, 0, 0};
    struct Case {
        const char* what;
        // Offset of the code within the resource; without a value the code is stored on its own.
        std::optional<std::uint32_t> codeInResource;
        std::vector<std::uint8_t> code;
    };
    const Case cases[] = {
        {"code in the resource", 12U, {}},
        {"code beside the resource", std::nullopt, {0x22, 0, 0x06, 0}},
    };
    for (const Case& c : cases) {
        ModelFile model;
        model.tag = {'A', 'A', 'F', '5'};
        model.resource = resource;
        model.codeInResource = c.codeInResource;
        // Set in both cases, but it counts just for code inside the resource. Code beside it is
        // measured by its own bytes, so the second case reads back 4 and not 6.
        model.codeLength = 6;
        model.code = c.code;
        const auto bytes = BuildModelFile(model, 1500);
        std::string error;
        const auto parsed = ParseModelFile(bytes, &error);
        ASSERT_TRUE(parsed) << c.what << ": " << error;
        EXPECT_EQ(parsed->resource, resource) << c.what;
        EXPECT_EQ(parsed->codeInResource, c.codeInResource) << c.what;
        // For code inside the resource this expects an empty vector: the code is not stored a
        // second time.
        EXPECT_EQ(parsed->code, c.code) << c.what;
        EXPECT_EQ(parsed->codeLength, c.codeInResource ? 6U : c.code.size()) << c.what;
        // The author's bytes after the 32-byte header stay free.
        EXPECT_EQ(bytes[1420], 0) << c.what;
    }
}

TEST(ModelFileTest, RejectsAResourceOutsideTheFile) {
    ModelFile model;
    // Twelve bytes before the code and two bytes of code make 14 bytes.
    model.resource = {12, 0, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0x22, 0};
    model.codeInResource = 12;
    model.codeLength = 2;
    const auto good = BuildModelFile(model);
    struct Case {
        const char* what;
        std::size_t patchAt;
        std::uint32_t value;
    };
    // The fields patched are the code length at 12, the resource offset at 24 and its size at 28.
    // Size 15 is one more than the file holds, and code of 3 bytes from offset 12 would end at 15,
    // one past the resource.
    const Case cases[] = {
        {"resource offset inside the header", 24, 28},
        {"resource size 0", 28, 0},
        {"resource past the end", 28, 15},
        {"code running past the resource", 12, 3},
    };
    for (const Case& c : cases) {
        auto bytes = good;
        aerolane::StoreLEUnchecked(bytes.data() + c.patchAt, c.value);
        std::string error;
        EXPECT_FALSE(ParseModelFile(bytes, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
    }
    std::string error;
    // The unpatched file parses, which ties each refusal above to its patch.
    EXPECT_TRUE(ParseModelFile(good, &error)) << error;
}

// --- Flight scripts --------------------------------------------------------------

TEST(FlightScriptTest, ParsesChangesInFrameOrder) {
    // The lines are out of order on purpose of the check: frame 20 comes before 0 and has to be
    // sorted behind it. The two changes at frame 10 must keep the order they were written in.
    const char* text =
        "# take-off run\n"
        "\n"
        "20 altitude 350.5\n"
        "0 position 47.25 -8.5\n"
        "10 heading 270\n"
        "10 ground 1\n"
        "30 poke 0x0264 2 1\n"
        "40 command 40101\n"
        "50 elevation 12\n"
        "60 end\n";
    std::string error;
    auto changes = ParseFlightScript(text, &error);
    ASSERT_TRUE(changes) << error;
    using Kind = FlightChange::Kind;
    const std::vector<std::pair<std::uint64_t, Kind>> expected = {
        {0, Kind::kPosition}, {10, Kind::kHeading}, {10, Kind::kGround},    {20, Kind::kAltitude},
        {30, Kind::kPoke},    {40, Kind::kCommand}, {50, Kind::kElevation}, {60, Kind::kEnd},
    };
    ASSERT_EQ(changes->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ((*changes)[i].frame, expected[i].first) << i;
        EXPECT_EQ((*changes)[i].kind, expected[i].second) << i;
    }
    EXPECT_DOUBLE_EQ((*changes)[0].first, 47.25);
    EXPECT_DOUBLE_EQ((*changes)[0].second, -8.5);
    // For a poke, offset, width and value are the place in the data block, the number of bytes and
    // what to write; 0x0264 is read as hexadecimal.
    EXPECT_EQ((*changes)[4].offset, 0x264U);
    EXPECT_EQ((*changes)[4].width, 2U);
    EXPECT_EQ((*changes)[4].value, 1U);
    EXPECT_EQ((*changes)[5].value, 40101U);
}

TEST(FlightScriptTest, ParsesTheHostsOwnMoves) {
    const char* text =
        "0 fill 0xDEADBEEF\n"
        "2 menubar other\n"
        "3 menubar first\n"
        "4 subclass add\n"
        "5 subclass remove\n"
        "6 init Nexus\n";
    std::string error;
    auto changes = ParseFlightScript(text, &error);
    ASSERT_TRUE(changes) << error;
    using Kind = FlightChange::Kind;
    // Commands that choose between two words store the choice in value: other and add are 1, first
    // and remove are 0. The init command carries its module in name and leaves value at 0.
    struct Expected {
        Kind kind;
        std::uint64_t value;
        const char* name;
    };
    const Expected expected[] = {
        {Kind::kFill, 0xDEADBEEF, ""}, {Kind::kMenuBar, 1, ""},  {Kind::kMenuBar, 0, ""},
        {Kind::kSubclass, 1, ""},      {Kind::kSubclass, 0, ""}, {Kind::kInit, 0, "Nexus"},
    };
    ASSERT_EQ(changes->size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ((*changes)[i].kind, expected[i].kind) << i;
        EXPECT_EQ((*changes)[i].value, expected[i].value) << i;
        EXPECT_EQ((*changes)[i].name, expected[i].name) << i;
    }
}

TEST(FlightScriptTest, CallsTakeNumbersAndQuotedTexts) {
    // The backslashes are doubled for C++: the script itself holds \" and \n as two characters
    // each, and the parser turns them into a quote and a line break.
    const char* text =
        "4 call 0x1954 14 \"A \\\"box\\\"\" \"two\\nlines\" 0 0x80000004\n"
        "5 call 7 0\n"
        "6 progress 40\n"
        "7 progress close\n"
        "8 pause 250\n"
        "9 call 1 2 \"# not a comment\"  \"\"\n";
    std::string error;
    auto changes = ParseFlightScript(text, &error);
    ASSERT_TRUE(changes) << error;
    ASSERT_EQ(changes->size(), 6U);
    using Kind = FlightChange::Kind;
    const FlightChange& box = (*changes)[0];
    EXPECT_EQ(box.kind, Kind::kCall);
    // A call reuses the fields of a poke: offset holds the module id and width the service number.
    EXPECT_EQ(box.offset, 0x1954U);
    EXPECT_EQ(box.width, 14U);
    ASSERT_EQ(box.arguments.size(), 4U);
    EXPECT_TRUE(box.arguments[0].isText);
    EXPECT_EQ(box.arguments[0].text, "A \"box\"");
    EXPECT_EQ(box.arguments[1].text, "two\nlines");
    EXPECT_FALSE(box.arguments[3].isText);
    // The number has its top bit set, so arguments must be kept as unsigned 32-bit values.
    EXPECT_EQ(box.arguments[3].value, 0x80000004U);
    EXPECT_TRUE((*changes)[1].arguments.empty());
    EXPECT_EQ((*changes)[2].kind, Kind::kProgress);
    EXPECT_EQ((*changes)[2].arguments.at(0).value, 40U);
    // The word close is expressed by the absence of an argument, which sets it apart from a
    // position of 0.
    EXPECT_TRUE((*changes)[3].arguments.empty()) << "close";
    EXPECT_EQ((*changes)[4].value, 250U);
    // A # inside quotes does not start a comment, two spaces count as one separator, and an empty
    // quoted text is still an argument, told from a number by isText.
    ASSERT_EQ((*changes)[5].arguments.size(), 2U);
    EXPECT_EQ((*changes)[5].arguments[0].text, "# not a comment");
    EXPECT_TRUE((*changes)[5].arguments[1].isText);
    EXPECT_EQ((*changes)[5].arguments[1].text, "");
}

// What a client's activation check and waits read, as data block writes.
TEST(FlightScriptTest, ClientConditionCommandsWriteTheirFields) {
    using Write = FlightChange::Write;
    struct Case {
        const char* line;
        FlightChange::Kind kind;
        const char* name;
        // Each write is an offset, a width in bytes and a value, in the order in which they are
        // applied.
        std::vector<Write> writes;
    };
    using Kind = FlightChange::Kind;
    // A window value is split with its high byte first: 0x0102 gives 1 at 0x0238 and 2 at 0x0239.
    // Negative numbers become two's complement, so -5 is 0xFFFFFFFB. For units the fraction half
    // of each coordinate is zeroed before the integer half, 4 bytes further on, is set. The letter
    // of a mask may be lower case and is reported in upper case.
    const Case cases[] = {
        {"3 window 0x0102", Kind::kWindow, "window", {{0x0238, 1, 1}, {0x0239, 1, 2}}},
        {"3 window 65535", Kind::kWindow, "window", {{0x0238, 1, 255}, {0x0239, 1, 255}}},
        {"3 mask A 1", Kind::kMask, "mask A", {{0x1172, 2, 1}}},
        {"3 mask b 4", Kind::kMask, "mask B", {{0x0B60, 2, 4}}},
        {"3 mask C 0", Kind::kMask, "mask C", {{0x0248, 2, 0}}},
        {"3 mask D 7", Kind::kMask, "mask D", {{0x1190, 2, 7}}},
        {"3 composed 1 2 3 4",
         Kind::kComposed,
         "composed",
         {{0x118C, 2, 1}, {0x1188, 2, 2}, {0x1184, 2, 3}, {0x1180, 2, 4}}},
        {"3 takeoff", Kind::kTakeoff, "takeoff", {{0x0365, 1, 0}, {0x0366, 1, 0}}},
        {"3 landing", Kind::kLanding, "landing", {{0x0365, 1, 0x0F}, {0x0366, 1, 1}}},
        {"3 region 2", Kind::kRegion, "region", {{0x0832, 2, 2}}},
        {"3 speed -5", Kind::kSpeed, "speed", {{0x02B8, 4, 0xFFFFFFFB}}},
        {"3 units 5057000 -2147483648",
         Kind::kUnits,
         "units",
         {{0x0560, 4, 0}, {0x0564, 4, 5057000}, {0x0568, 4, 0}, {0x056C, 4, 0x80000000}}},
    };
    for (const Case& c : cases) {
        std::string error;
        auto changes = ParseFlightScript(c.line, &error);
        ASSERT_TRUE(changes) << c.line << ": " << error;
        ASSERT_EQ(changes->size(), 1U) << c.line;
        const FlightChange& change = changes->front();
        EXPECT_EQ(change.frame, 3U) << c.line;
        EXPECT_EQ(change.kind, c.kind) << c.line;
        EXPECT_EQ(change.name, c.name) << c.line;
        EXPECT_EQ(change.writes, c.writes) << c.line;
    }
}

TEST(FlightScriptTest, ReportsTheLineOfAnError) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"x position 1 2", "line 1: frame number expected"},
        {"\n5 fly 1", "line 2: unknown command 'fly'"},
        {"5 position 91 0",
         "line 1: latitude (-90..90) and longitude (-180..180) in degrees expected"},
        {"5 altitude", "line 1: 'altitude' takes 1 argument(s)"},
        {"5 ground 2", "line 1: 0 or 1 expected"},
        {"5 poke 0x10 3 1", "line 1: width 1, 2 or 4 expected"},
        {"5 poke 0x10 1 256", "line 1: value that fits the width expected"},
        {"5 heading north", "line 1: number expected"},
        {"5", "line 1: command expected"},
        {"5 fill 0xA5A5A5A5", "line 1: 'fill' applies at frame 0 only"},
        {"0 fill 0x100000000", "line 1: 32-bit fill pattern expected"},
        {"5 menubar second", "line 1: other or first expected"},
        {"5 subclass on", "line 1: add or remove expected"},
        {"5 init", "line 1: 'init' takes 1 argument(s)"},
        {"5 call 0x1954", "line 1: call needs a module and a service"},
        {"5 call 0x1954 256", "line 1: call needs a module id and a service number up to 255"},
        {"5 call 0x1954 14 title",
         "line 1: call argument 'title' is neither a number nor a \"text\""},
        {"5 call 0x1954 14 \"open", "line 1: a quoted text is not closed"},
        {"5 pause 600001", "line 1: pause needs milliseconds up to 600000"},
        {"5 progress half", "line 1: progress needs a position up to 65535 or 'close'"},
        {"5 window 65536", "line 1: window value 0..65535 expected"},
        {"5 mask E 1", "line 1: mask A, B, C or D and an index 0..65535 expected"},
        {"5 mask A", "line 1: 'mask' takes 2 argument(s)"},
        {"5 composed 1 2 3 x", "line 1: four values 0..65535 expected (a b c d)"},
        {"5 takeoff now", "line 1: 'takeoff' takes 0 argument(s)"},
        {"5 region 70000", "line 1: region code 0..65535 expected"},
        {"5 speed 2147483648", "line 1: 32-bit signed speed expected"},
        {"5 units 1 -2147483649",
         "line 1: latitude and longitude integer parts (32-bit signed) expected"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ParseFlightScript(c.text, &error)) << c.text;
        // The whole message is compared, so rewording an error in the parser means changing this
        // table as well.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
}  // namespace aerolane::simhost
