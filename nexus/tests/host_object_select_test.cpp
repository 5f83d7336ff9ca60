/*
 * Drives SelectHostObjectByName through a table of cases against a recording fake of the host's
 * objects. Each case checks the result, the previous name written to the caller's buffer and the
 * exact order of host calls. The previous name has to be read before the selection, as afterwards
 * the host reports the new one.
 */
#include "nexus/scene/host_object_select.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/ascii_case.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;

// Selection ignores case; GetName reports the spelling the host knows.
class FakeObjects final : public HostObjects {
public:
    // Stores the host's own spelling, so selecting "learjet" makes "Learjet" current. An unknown
    // name leaves the current one in place.
    void SelectByName(const char* name) override {
        calls.push_back(std::string("select ") + name);
        for (const std::string& known : names) {
            if (aerolane::EqualsNoCase(known, name)) {
                current = known;
            }
        }
    }
    void GetName(const void* /*object*/, char* buffer, std::uint32_t size) override {
        calls.push_back("name");
        // strncpy adds no terminator when the name fills the buffer, so the last byte is set by
        // hand; size must be at least 1.
        std::strncpy(buffer, current.c_str(), size);
        buffer[size - 1] = '\0';
    }
    std::vector<std::string> names{"Cessna", "Learjet"};
    std::string current = "Cessna";
    std::vector<std::string> calls;
};

TEST(SelectHostObjectByName, ReportsThePreviousNameAndTheOutcome) {
    struct Case {
        const char* what;
        std::uint32_t named;  // u32 at host object + 8
        bool withPrevious;
        std::uint32_t size;
        const char* name;
        const char* previous;
        std::int32_t result;
        std::vector<std::string> calls;
    };
    // The result is 1 when the name read back equals the requested one exactly. "learjet" gives 0
    // although Learjet is now selected, and "Boeing" gives 0 because Cessna is read back. The
    // 4-byte case still gives 1, so the comparison does not depend on the caller's buffer size.
    const Case cases[] = {
        {"unnamed object reports UNKNOWN",
         0,
         true,
         32,
         "Learjet",
         "UNKNOWN",
         1,
         {"select Learjet", "name"}},
        {"named object reports its name",
         1,
         true,
         32,
         "Learjet",
         "Cessna",
         1,
         {"name", "select Learjet", "name"}},
        {"no buffer, no previous name", 1, false, 0, "Learjet", "", 1, {"select Learjet", "name"}},
        {"a different spelling is not the same name",
         1,
         true,
         32,
         "learjet",
         "Cessna",
         0,
         {"name", "select learjet", "name"}},
        {"unknown name", 0, true, 32, "Boeing", "UNKNOWN", 0, {"select Boeing", "name"}},
        {"short buffer is not overrun", 0, true, 4, "Cessna", "UNK", 1, {"select Cessna", "name"}},
    };
    for (const Case& c : cases) {
        std::vector<std::uint8_t> block(data::kDataBlockSize);
        aerolane::StoreLE<std::uint32_t>(block, data::kHostObjectNamed, c.named);
        FakeObjects host;
        char previous[40];
        // The filler shows writes past c.size, which is at most 32 of the 40 bytes; the final zero
        // keeps the string comparison inside the array.
        std::memset(previous, 'x', sizeof(previous));
        previous[sizeof(previous) - 1] = '\0';
        const std::int32_t result = SelectHostObjectByName(
            block, host, c.name, c.withPrevious ? previous : nullptr, c.size);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(host.calls, c.calls) << c.what;
        if (c.withPrevious) {
            EXPECT_STREQ(previous, c.previous) << c.what;
            EXPECT_EQ(previous[c.size], 'x') << c.what;  // nothing past the buffer
        }
    }
}

}  // namespace
}  // namespace aerolane::nexus
