// The host's log: entries as the JSON and text sinks write them, the watch
// over the record lists, and positions in degrees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "common/units.h"
#include "simhost/core/geometry.h"
#include "simhost/core/host_event.h"
#include "simhost/core/log_sinks.h"
#include "simhost/core/record_lists.h"
#include "simhost/core/record_watch.h"

namespace aerolane::simhost {
namespace {

// Takes the event by value, so callers can pass a temporary or a moved one. Take empties it into
// an entry, and the frame is set afterwards on that entry.
LogEntry At(std::uint64_t frame, Event event) {
    LogEntry entry = std::move(event).Take();
    entry.frame = frame;
    return entry;
}

// --- JSON sink ----------------------------------------------------------------------

TEST(JsonLogLineTest, FrameAndEventLeadThenFieldsInOrderWithTheirTypes) {
    Event event("sample", "ignored by the JSON log");
    // The argument's type chooses how a field is written, hence the explicit std::int32_t and
    // std::uint64_t. The two 64-bit limits would lose digits if they went through a double.
    event.Set("flag", true)
        .Set("small", std::int32_t{-5})
        .Set("raw", std::numeric_limits<std::int64_t>::min())
        .Set("big", std::numeric_limits<std::uint64_t>::max())
        .Set("ratio", 0.5)
        .Set("name", "a\"b\n")
        .Set("titles", std::vector<std::string>{"&Flight", "&VEXO"})
        .SetAddress("at", std::uint64_t{0x40A000})
        .SetAddress("wide", std::uint64_t{0x1'0000'0000});
    // The whole line is compared, so field order counts. Addresses come out as strings of fixed
    // width: 0x40A000 is padded to eight digits, while 0x1'0000'0000 needs nine and gets sixteen.
    EXPECT_EQ(JsonLogLine(At(7, std::move(event))),
              R"({"frame":7,"event":"sample","flag":true,"small":-5,)"
              R"("raw":-9223372036854775808,"big":18446744073709551615,"ratio":0.5,)"
              R"("name":"a\"b\n","titles":["&Flight","&VEXO"],"at":"0x0040A000",)"
              R"("wide":"0x0000000100000000"})");
}

TEST(JsonLogLineTest, TextsThatAreNotUtf8StillMakeAJsonLine) {
    // A module's text in its code page: "caf\xE9" is Windows-1252, not UTF-8.
    const struct {
        std::string text;
        std::string parsed;
    } cases[] = {
        {"caf\xE9", "caf\xEF\xBF\xBD"},                    // the lone byte becomes U+FFFD
        {"caf\xC3\xA9", "caf\xC3\xA9"},                    // UTF-8 stays as it is
        {std::string("a\0b", 3), std::string("a\0b", 3)},  // escaped, not cut
    };
    for (const auto& c : cases) {
        // The line is parsed back, not compared as text, so the test leaves open which escapes the
        // sink uses. Parse throws on malformed JSON, which fails the test too.
        const std::string line = JsonLogLine(At(1, Event("text_shown", "").Set("text", c.text)));
        const auto parsed = nlohmann::json::parse(line);
        EXPECT_EQ(parsed.at("text").get<std::string>(), c.parsed) << line;
    }
}

// --- Text sink ----------------------------------------------------------------------

TEST(TextLogSinkTest, FramedLinesAndABareSummary) {
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    TextLogSink sink(file);
    sink.Write(At(3, Event("menu_command", "menu command 40101 reached the simulator")));
    sink.Write(At(123456, Event("module_init", "module X: init")));
    // The run's end is the one entry without a frame prefix, although it carries frame 8. Its own
    // line break is kept and one more is added at the end.
    sink.Write(At(8, Event(kRunEndEvent, "8 frames, 0 sounds\nrun FAILED: 1 fault(s)")));
    sink.Flush();
    // A stream open for both must be repositioned between writing and reading; this also goes back
    // to the first line.
    std::rewind(file);
    std::string written;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        written += buffer;
    }
    std::fclose(file);
    // Frames are right-aligned in six columns: 3 gets five spaces before it, 123456 fills the
    // width.
    EXPECT_EQ(written,
              "[     3] menu command 40101 reached the simulator\n"
              "[123456] module X: init\n"
              "8 frames, 0 sounds\nrun FAILED: 1 fault(s)\n");
}

// --- Record watch -------------------------------------------------------------------

struct Entry {
    std::uint32_t key;
    std::uint32_t model;
    std::uint32_t flags;
};

class RecordWatchTest : public ::testing::Test {
protected:
    // An element size must be set before the first Append. The two sizes differ so that Look can
    // check that a change carries the size of its own list.
    void SetUp() override {
        objects_.elementSize = sizeof(Entry);
        movers_.elementSize = 136;
    }
    // Also runs after a test that freed objects_ itself, so Free must accept a list that is
    // already freed.
    void TearDown() override {
        lists_.Free(&objects_);
        lists_.Free(&movers_);
    }
    void Add(RecordList& list, std::uint32_t key) {
        auto* element = static_cast<std::uint8_t*>(lists_.Append(&list));
        ASSERT_NE(element, nullptr);
        // The key is the first four bytes of a record. Copying just these works for both lists,
        // whatever their element size.
        std::memcpy(element, &key, 4);
    }
    void Remove(RecordList& list, std::uint32_t key) {
        for (std::uint32_t i = 0; i < list.count; ++i) {
            // Steps in bytes because the size is known only at run time. Of several equal keys the
            // first is removed.
            std::uint8_t* element = list.elements + std::size_t{i} * list.elementSize;
            if (std::memcmp(element, &key, 4) == 0) {
                lists_.Remove(&list, element);
                return;
            }
        }
        FAIL() << "no record " << key;
    }
    // The changes since the last look, as "+key@index/count" and
    // "-key@index/count", with "o" or "m" for the list.
    std::vector<std::string> Look() {
        std::vector<std::string> result;
        // Update compares the keys with those of the previous call, so each Look uses up the
        // changes it returns.
        for (const RecordChange& c : watch_.Update(lists_.Keys())) {
            result.push_back(std::string(c.list == &objects_ ? "o" : "m") + (c.added ? "+" : "-") +
                             std::to_string(c.key) + "@" + std::to_string(c.index) + "/" +
                             std::to_string(c.count));
            EXPECT_EQ(c.elementSize, c.list == &objects_ ? 12U : 136U);
        }
        return result;
    }

    RecordLists lists_;
    RecordWatch watch_;
    RecordList objects_{};
    RecordList movers_{};
};

using Changes = std::vector<std::string>;

TEST_F(RecordWatchTest, RecordsAreNamedByListAndKeyWhereverTheyMove) {
    EXPECT_EQ(Look(), Changes{});
    Add(objects_, 100);
    Add(objects_, 200);
    Add(movers_, 200);
    // The count is that of the list at the time of the look, so key 100 shows 2 although it was
    // added first. Key 200 is in both lists and is told for each.
    EXPECT_EQ(Look(), (Changes{"o+100@0/2", "o+200@1/2", "m+200@0/1"}));
    EXPECT_EQ(Look(), Changes{}) << "nothing changed";

    // The later record moves up: only the removed one is told.
    Add(objects_, 300);
    Remove(objects_, 100);
    // Key 100 is told with its old index 0 but the new count 2. Key 200 moved from index 1 to 0
    // without a word, and 300 ended up at 1.
    EXPECT_EQ(Look(), (Changes{"o-100@0/2", "o+300@1/2"}));

    // Growing past the first array moves every element elsewhere.
    for (std::uint32_t key = 1; key <= 8; ++key) {
        Add(objects_, key);
    }
    const Changes grown = Look();
    ASSERT_EQ(grown.size(), 8U);
    // Keys 200 and 300 hold indexes 0 and 1, so key 1 lands at 2 of 10 records.
    EXPECT_EQ(grown.front(), "o+1@2/10");

    // A record filled after its append is told once it holds its key.
    auto* late = static_cast<Entry*>(lists_.Append(&movers_));
    ASSERT_NE(late, nullptr);
    late->key = 300;
    EXPECT_EQ(Look(), (Changes{"m+300@1/2"}));
}

TEST_F(RecordWatchTest, EqualKeysCountOnceEachAndAFreedListLosesEverything) {
    Add(objects_, 7);
    Add(objects_, 7);
    Add(movers_, 9);
    EXPECT_EQ(Look(), (Changes{"o+7@0/2", "o+7@1/2", "m+9@0/1"}));
    Remove(objects_, 7);
    // The first 7 was removed and the second moved to index 0. Equal keys can't be told apart, so
    // the one left counts as the old index 0 and the loss is told at index 1.
    EXPECT_EQ(Look(), (Changes{"o-7@1/1"}));

    lists_.Free(&objects_);
    lists_.Clear(&movers_);
    // The change in the cleared list, which is still known, comes before that of the freed one.
    EXPECT_EQ(Look(), (Changes{"m-9@0/0", "o-7@0/0"}));
    EXPECT_TRUE(lists_.Keys().size() == 1 && lists_.Keys()[0].keys.empty())
        << "a cleared list keeps its array, a freed one is gone";
}

TEST(RecordListsKeysTest, ShortElementsGiveTheBytesTheyHave) {
    RecordLists lists;
    RecordList list{};
    list.elementSize = 2;
    auto* element = static_cast<std::uint8_t*>(lists.Append(&list));
    ASSERT_NE(element, nullptr);
    element[0] = 0x34;
    element[1] = 0x12;
    ASSERT_EQ(lists.Keys().size(), 1U);
    // The bytes are read low byte first, 0x34 then 0x12, and the two that a 2-byte element lacks
    // count as zero.
    EXPECT_EQ(lists.Keys()[0].keys, std::vector<std::uint32_t>{0x1234});
    lists.Free(&list);
    EXPECT_TRUE(lists.Keys().empty());
}

// --- Positions in degrees --------------------------------------------------------------

TEST(PositionDegreesTest, FixedPointToDegreesAndMetres) {
    // 2^32, the scale of the fixed-point fields. Latitude and altitude have 32 fraction bits;
    // longitude divides the full circle into 2^64, hence the factor applied twice below.
    const double kFixed = 4294967296.0;
    PositionRecord p{};
    p.latitude = static_cast<std::int64_t>(aerolane::DegreesToLatitudeUnits(47.5) * kFixed);
    p.longitude = static_cast<std::int64_t>(-8.5 / 360.0 * kFixed * kFixed);
    p.altitude = static_cast<std::int64_t>(-12.25 * kFixed);
    // Angles divide the circle into 2^32: 0xC0000000 is three quarters. Heading is unsigned and
    // stays 270, while pitch is signed, so minus a quarter gives -90.
    p.heading = 0xC0000000U;  // 270 degrees
    p.pitch = -0x40000000;    // -90
    p.bank = 0x20000000;      // 45
    const PositionDegrees d = ToDegrees(p);
    EXPECT_NEAR(d.latitude, 47.5, 1e-9);
    EXPECT_NEAR(d.longitude, -8.5, 1e-9);
    EXPECT_DOUBLE_EQ(d.altitude, -12.25);
    EXPECT_DOUBLE_EQ(d.heading, 270.0);
    EXPECT_DOUBLE_EQ(d.pitch, -90.0);
    EXPECT_DOUBLE_EQ(d.bank, 45.0);
}

}  // namespace
}  // namespace aerolane::simhost
