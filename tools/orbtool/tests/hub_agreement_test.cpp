// check says what the hub does: the same files through the hub's own scan,
// body load and script interpreter.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/client_seeds.h"
#include "nexus/core/client_descriptors.h"
#include "nexus/tests/client_fakes.h"
#include "nexus/tests/script_fakes.h"
#include "samples/generator/sample_client.h"
#include "tools/orbtool/core/assembler.h"
#include "tools/orbtool/core/checker.h"

namespace aerolane::orbtool {
namespace {

namespace nt = nexus::testing;

// Looks for a part of the message, so a caller can ask for the fixed words of a finding without
// the offset that follows them.
bool Mentions(const CheckReport& report, std::string_view text) {
    return std::any_of(report.findings.begin(), report.findings.end(),
                       [&](const Finding& f) { return f.message.find(text) != std::string::npos; });
}

// Whether the hub's scan keeps the file and can load its body, and whether
// it ran the activation script.
struct HubVerdict {
    bool accepted = false;
    bool activationRan = false;
};

// Puts the file into a fake ORB directory, lets the hub scan it and activates the one client that
// may result. The fake script runner only has to record the runs, from which the verdict is read
// afterwards.
HubVerdict ScanAndActivate(const std::vector<std::uint8_t>& file) {
    nt::FakeFiles files;
    nt::FakeBlocks blocks;
    nt::FakeDataBlock host;
    nt::FakeScripts scripts;
    nexus::ClientDescriptors clients{nexus::ClientParts{files, blocks, host, scripts}};
    files.Add("ORB\\X.ORB", file);
    clients.ScanDescriptors("ORB\\");
    HubVerdict verdict;
    // The count is tested first, so client 0 is activated only when the scan kept exactly one.
    verdict.accepted = clients.Count() == 1 && clients.ActivateClient(0) == 1;
    const std::optional<nexus::ClientRecord> record = clients.Record(0);
    // A refused file may leave no record, hence the test before the search.
    verdict.activationRan =
        record && std::any_of(scripts.runs.begin(), scripts.runs.end(), [&](const auto& run) {
            // Runs are recorded by address, while the header holds an offset into the body, so the
            // body's load address is added before comparing.
            return run.script == record->body + record->conditions.activateScript;
        });
    return verdict;
}

// Compares acceptance for every file, but the activation script only for files the hub accepted,
// since nothing is run from the others.
void ExpectSameVerdict(const std::vector<std::uint8_t>& file, const std::string& what) {
    const CheckReport report = Check(file);
    const HubVerdict hub = ScanAndActivate(file);
    EXPECT_EQ(report.fileAccepted, hub.accepted) << what;
    if (hub.accepted) {
        // Bit 0x04 of the byte at offset 40 asks for the activation script. The size test keeps
        // the read inside the file. The hub should run the script exactly when the bit is set and
        // check has no finding about where that script starts.
        const bool flagged = file.size() > 40 && (file[40] & 0x04) != 0;
        EXPECT_EQ(flagged && !Mentions(report, "the activation script starts"), hub.activationRan)
            << what;
    }
}

TEST(HubAgreement, TheScanAndTheBodyLoadOnTheCorpusAndMutations) {
    std::size_t n = 0;
    for (const std::vector<std::uint8_t>& seed : fuzz::ClientSeeds()) {
        for (const std::vector<std::uint8_t>& file : fuzz::ClientSeedFiles(seed)) {
            // The counter goes up for every file, taken or not, because it stands on the left of
            // the ||. Of the files below 68 bytes one in 97 is taken, and of the longer ones all.
            // The number in the message therefore counts from 1.
            if (n++ % 97 == 0 || file.size() >= 68) {  // the short scraps are all alike
                ExpectSameVerdict(file, "corpus file " + std::to_string(n));
            }
        }
    }
    const std::vector<std::uint8_t> sample = samples::SampleClientDescriptor();
    ExpectSameVerdict(sample, "sample");
    // The fixed seed makes every run draw the same mutations, so a round number in a failure can
    // be found again.
    std::mt19937 random(5);
    // Offsets 0 to 67 are the header, the part that the scan and the body load judge.
    std::uniform_int_distribution<std::size_t> where(0, 67);
    std::uniform_int_distribution<int> value(0, 255);
    for (int round = 0; round < 300; ++round) {
        std::vector<std::uint8_t> bytes = sample;
        bytes[where(random)] = static_cast<std::uint8_t>(value(random));
        // The | 1 makes the new length odd and never zero: a draw of 0 gives 1 and a draw of 68
        // gives 69. If the full length is even and is drawn itself, the file grows by one zero
        // byte.
        bytes.resize(std::uniform_int_distribution<std::size_t>(0, bytes.size())(random) | 1);
        ExpectSameVerdict(bytes, "mutation " + std::to_string(round));
    }
}

// One instruction before a marker (add_object) in the activation script:
// the interpreter runs the marker exactly when check refuses nothing.
TEST(HubAgreement, TheInterpreterRefusesWhatCheckRefuses) {
    // The label start ends the head, so the instruction under test sits at body offset 0, where
    // the interpreter is started below.
    constexpr std::string_view kHead =
        "flags activate_script\nactivate @start\nswitch_off @start\n.body\nstart:\n";
    // The label tail has to stay last: its four bytes hold no NUL and end the body. A text there
    // never ends, and a structure of more than four bytes runs out of the body. The labels obj, v
    // and p give the good cases enough room.
    constexpr std::string_view kTail =
        "marker:\n    add_object object=@obj\n    end\nobj:\n    .zeros 64\nv:\n    .i32 0\n"
        "p:\n    .zeros 40\ntail:\n    .bytes 61 62 63 64\n";
    // The bytes 0A 08 02 00 are opcode 0x080A with length 2, less than the 4 bytes of opcode and
    // length themselves. F8 FF as a signed word is -8, which would lead backwards.
    const struct {
        const char* line;
        bool runs;
    } cases[] = {
        {"set variable=@v value=1", true},
        {"set variable=4000 value=1", false},
        {"set variable=-4 value=1", false},
        {".insn 0x080A 00 00 00 00", false},
        {".insn 0x0999 00 00", true},
        {".bytes 0A 08 02 00", false},
        {".bytes 0A 08 F8 FF", false},
        {"wait n=3", true},
        {"wait_area jump=4000", true},
        {"jump jump=4000", false},
        {"jump jump=@marker", true},
        {"queue_message seconds=1 text=@tail", false},
        {"queue_message seconds=1", true},
        {"show_message text=4000 result=@v", false},
        {"add_object object=@tail", false},
        {"set_object_var32 object=@obj index=2 value=1", true},
        {"set_object_var32 object=@obj index=0x200 value=1", false},
        {"call_service slot=@v service=1 parameter=4000 result=@v", false},
        {"start_thread start=4000", false},
        {"run_script script=@marker", true},
        {"start_thread start=@marker", true},
        {"region_table count=1", false},
        {"region_table count=1\n.region code=1", true},
        {"switch variable=@v count=1 default=@marker", false},
        {"switch variable=@v count=1 default=@marker\n.case value=5 jump=@marker", true},
        {"copy_user_position position=@tail", false},
        {"copy_user_position position=@p", true},
        {"load_module name=@tail slot=@v", false},
    };
    for (const auto& c : cases) {
        const std::string text = std::string(kHead) + "    " + c.line + "\n" + std::string(kTail);
        const AssembleResult assembled = Assemble(text);
        // Has to stop the test here, because the next line steps 68 bytes into the result.
        ASSERT_TRUE(assembled.Ok()) << c.line << ": " << FormatError("x", assembled.errors[0]);
        // Drops the 68-byte header. The interpreter works on the body alone, and the labels are
        // offsets from its start.
        const std::vector<std::uint8_t> body(assembled.bytes.begin() + 68, assembled.bytes.end());

        nt::ScriptBench bench;
        bench.arena.Write(nt::ScriptBench::kBody, body);
        // The two addresses bound the body, and the interpreter gets them to tell inside from
        // outside.
        bench.body = {nt::ScriptBench::kBody,
                      static_cast<nexus::Address>(nt::ScriptBench::kBody + body.size())};
        bench.scripts.RunScript(nt::ScriptBench::kBody, bench.body);
        // The marker's add_object leaves a journal entry that begins with "scene add". Without one
        // the script stopped before the marker.
        const bool ran =
            std::any_of(bench.journal.begin(), bench.journal.end(),
                        [](const std::string& j) { return j.starts_with("scene add"); });

        // First the interpreter is held against the table, then check against the interpreter.
        // Only kCheckRefused counts as a refusal, so an instruction with a mere warning, such as
        // the unknown opcode 0x0999, still has to run on to the marker.
        EXPECT_EQ(ran, c.runs) << c.line;
        EXPECT_EQ(Check(assembled.bytes).ExitCode() != kCheckRefused, ran) << c.line;
    }
}

}  // namespace
}  // namespace aerolane::orbtool
