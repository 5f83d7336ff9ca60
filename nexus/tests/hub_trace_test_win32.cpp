// The hub finds the trace in the program that hosts it, by its export.
#include "nexus/core/hub_trace_win32.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> gNotes;

}  // namespace

// This test program offers the trace as the stand-in host's program does.
extern "C" __declspec(dllexport) void AerolaneHubTrace(std::uint32_t event, std::uint32_t first,
                                                       std::uint32_t second, const char* text) {
    gNotes.push_back(std::to_string(event) + " " + std::to_string(first) + " " +
                     std::to_string(second) + " " + (text != nullptr ? text : "-"));
}

namespace aerolane::nexus {
namespace {

TEST(HubTraceTest, NotesReachTheProgramsExport) {
    gNotes.clear();
    HostProgramTrace trace;
    trace.Note(HubTraceEvent::kClientActivated, 3, 0, "ORB\\A.ORB");
    trace.Note(HubTraceEvent::kModuleCalled, 0x1000, 2, nullptr);
    EXPECT_EQ(gNotes, (std::vector<std::string>{"1 3 0 ORB\\A.ORB", "7 4096 2 -"}));
}

}  // namespace
}  // namespace aerolane::nexus
