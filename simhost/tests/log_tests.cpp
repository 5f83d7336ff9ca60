// The host's log: entries as the JSON and text sinks write them, and
// positions in degrees.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

#include "common/units.h"
#include "simhost/core/geometry.h"
#include "simhost/core/host_event.h"
#include "simhost/core/log_sinks.h"

namespace aerolane::simhost {
namespace {

LogEntry At(std::uint64_t frame, Event event) {
    LogEntry entry = std::move(event).Take();
    entry.frame = frame;
    return entry;
}

// --- JSON sink ----------------------------------------------------------------------

TEST(JsonLogLineTest, FrameAndEventLeadThenFieldsInOrderWithTheirTypes) {
    Event event("sample", "ignored by the JSON log");
    event.Set("flag", true)
        .Set("small", std::int32_t{-5})
        .Set("raw", std::numeric_limits<std::int64_t>::min())
        .Set("big", std::numeric_limits<std::uint64_t>::max())
        .Set("ratio", 0.5)
        .Set("name", "a\"b\n")
        .Set("titles", std::vector<std::string>{"&Flight", "&VEXO"})
        .SetAddress("at", std::uint64_t{0x40A000})
        .SetAddress("wide", std::uint64_t{0x1'0000'0000});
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
    sink.Write(At(8, Event(kRunEndEvent, "8 frames, 0 sounds\nrun FAILED: 1 fault(s)")));
    sink.Flush();
    std::rewind(file);
    std::string written;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, file) != nullptr) {
        written += buffer;
    }
    std::fclose(file);
    EXPECT_EQ(written,
              "[     3] menu command 40101 reached the simulator\n"
              "[123456] module X: init\n"
              "8 frames, 0 sounds\nrun FAILED: 1 fault(s)\n");
}

// --- Positions in degrees --------------------------------------------------------------

TEST(PositionDegreesTest, FixedPointToDegreesAndMetres) {
    const double kFixed = 4294967296.0;
    PositionRecord p{};
    p.latitude = static_cast<std::int64_t>(aerolane::DegreesToLatitudeUnits(47.5) * kFixed);
    p.longitude = static_cast<std::int64_t>(-8.5 / 360.0 * kFixed * kFixed);
    p.altitude = static_cast<std::int64_t>(-12.25 * kFixed);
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
