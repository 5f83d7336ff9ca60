// What check reports and its exit code, for whole files and for scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "samples/generator/sample_client.h"
#include "tools/orbtool/core/assembler.h"
#include "tools/orbtool/core/checker.h"

namespace aerolane::orbtool {
namespace {

// Puts each finding on a line of its own. With no findings the text is empty, which the script
// cases below rely on when they compare it with "".
std::string Report(const CheckReport& report) {
    std::string text;
    for (const Finding& f : report.findings) {
        text += FormatFinding(f) + "\n";
    }
    return text;
}

// Assembles the test source into the file bytes that Check takes. EXPECT is used because ASSERT
// needs a function returning void; a source that does not assemble marks the test as failed and
// the run goes on with whatever bytes there are.
std::vector<std::uint8_t> Bytes(const std::string& text) {
    const AssembleResult result = Assemble(text);
    EXPECT_TRUE(result.Ok()) << (result.Ok() ? "" : FormatError("x", result.errors[0]));
    return result.bytes;
}

TEST(Check, TheSampleClientIsAccepted) {
    const CheckReport report = Check(samples::SampleClientDescriptor());
    EXPECT_EQ(report.ExitCode(), kCheckAccepted) << Report(report);
    EXPECT_TRUE(report.fileAccepted);
}

TEST(Check, FilesTheScanOrTheBodyLoadRefuse) {
    const struct {
        const char* what;
        std::string text;
        const char* reason;
    } cases[] = {
        {"short", ".raw\n.zeros 17", "fewer than the 68-byte header"},
        {"signature", "signature \"VexoOR\"\n.body\n.bytes 40 03 04 00", "signature"},
        {"newer", "version 0x00020001\n.body\n.bytes 40 03 04 00", "newer than 0x00020000"},
        {"body offset", "body_offset 200\n.body\n.bytes 40 03 04 00", "past the file's end"},
    };
    // The reason is looked for as well as the exit code, so a file refused on some other ground
    // does not pass. In "short", for instance, .raw and .zeros 17 give 17 bytes, under the 68 of a
    // header.
    for (const auto& c : cases) {
        const CheckReport report = Check(Bytes(c.text));
        EXPECT_EQ(report.ExitCode(), kCheckRefused) << c.what;
        EXPECT_FALSE(report.fileAccepted) << c.what;
        EXPECT_NE(Report(report).find(c.reason), std::string::npos) << c.what << "\n"
                                                                    << Report(report);
    }
}

TEST(Check, ScriptsByWhatTheHubWouldDo) {
    // Goes before every body below, so each body has to define both start and off. Most put the
    // two labels on the same instruction, which makes activation and switch-off run the same
    // script.
    const std::string head = "flags activate_script\nactivate @start\nswitch_off @off\n.body\n";
    const struct {
        // In "length too short" the 4 payload bytes and the 4 bytes of opcode and length make 8,
        // below the 12 that set needs. In "switch-off outside" the one end instruction takes 4
        // bytes, so off lands at offset 4, just past the last byte.
        const char* what;
        std::string body;
        int exit;
        const char* reason;  // "" = no finding
    } cases[] = {
        {"fine", "start:\noff:\n    end\n", kCheckAccepted, ""},
        {"unknown opcode", "start:\noff:\n    .insn 0x0999\n    end\n", kCheckWarnings,
         "unknown opcode 0x0999, skipped"},
        {"loops for ever", "start:\noff:\n    yield\n    jump jump=@start\n", kCheckWarnings,
         "can never reach its end"},
        {"a thread that never ends",
         "start:\noff:\n    start_thread start=@t\n    end\nt:\n"
         "    yield\n    jump jump=@t\n",
         kCheckWarnings, "the script of start_thread start"},
        {"a thread waiting for ever is fine",
         "start:\noff:\n    start_thread start=@t\n    end\nt:\n    wait_area jump=@e\ne:\n"
         "    end\n",
         kCheckAccepted, ""},
        {"runs off the body", "start:\noff:\n    yield\n", kCheckRefused, "outside the body"},
        {"jump out", "start:\noff:\n    jump jump=400\n", kCheckRefused, "outside the body"},
        {"length too short", "start:\noff:\n    .insn 0x080A 00 00 00 00\n    end\n", kCheckRefused,
         "set has the length 8, below its 12 bytes"},
        {"text runs off", "start:\noff:\n    queue_message text=@t\n    end\nt:\n    .bytes 41\n",
         kCheckRefused, "does not end inside the body"},
        {"menu handler",
         "start:\noff:\n    add_menu_item parent=@v text=@t handler=900 result=@v\n"
         "    end\nv:\n    .i32 0\nt:\n    .text \"x\"\n",
         kCheckRefused, "add_menu_item handler (body offset 900) starts outside the body"},
        {"a nested script outside, then on",
         "start:\noff:\n    run_script script=900\n    yield\n    jump jump=@start\n",
         kCheckRefused, "can never reach its end"},
        {"switch-off outside", "start:\n    end\noff:\n", kCheckRefused,
         "the switch-off script starts at body offset 4"},
        {"motion unknown opcode",
         "start:\noff:\n    add_object object=@o\n    end\no:\n    .object motion=@m\nm:\n"
         ".motion\n    .insn 0x0999\n",
         kCheckRefused, "unknown motion opcode 0x0999"},
    };
    // An empty reason demands that there is no finding at all, warnings included. Any other reason
    // only has to occur somewhere in the report, so further findings do not fail the case. That
    // matters for the nested script, where the refusal comes from script=900 while the text looked
    // for is about the loop after it.
    for (const auto& c : cases) {
        const CheckReport report = Check(Bytes(head + c.body));
        EXPECT_EQ(report.ExitCode(), c.exit) << c.what << "\n" << Report(report);
        if (*c.reason == '\0') {
            EXPECT_EQ(Report(report), "") << c.what;
        } else {
            EXPECT_NE(Report(report).find(c.reason), std::string::npos) << c.what << "\n"
                                                                        << Report(report);
        }
    }
}

TEST(Check, AnExcludedClientRunsNoSwitchOffScript) {
    // Offset 4000 lies far outside the 4-byte body and would be refused if the switch-off script
    // counted. Acceptance shows that the excluded flag keeps check from looking at it.
    const CheckReport report = Check(Bytes("flags excluded\nswitch_off 4000\n.body\n    end\n"));
    EXPECT_EQ(report.ExitCode(), kCheckAccepted) << Report(report);
}

}  // namespace
}  // namespace aerolane::orbtool
