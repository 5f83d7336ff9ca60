// End to end: the subcommands that change a file (set, delete, delete-ils)
// and the raw data export, on the small sample airport, each result checked
// by reading the file again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "samples/generator/airport_generator.h"
#include "samples/generator/sample_simulator.h"
#include "tools/stfile/tests/stfile_fixture.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using aerolane::samples::AirportDescription;
using aerolane::samples::GeneratedKind;
using aerolane::stfile::testing::Slurp;
using aerolane::stfile::testing::StfileTest;
using aerolane::stfile::testing::ToolRun;
using aerolane::tracksmith::CTracksmithDoc;
using aerolane::tracksmith::TrafficObject;

// A file's bytes and its inode: a save replaces the inode even when it writes
// the same bytes, so equal identities mean the file was not written.
struct FileIdentity {
    std::string bytes;
    ino_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A failed stat is reported but does not stop the test, and the zeroed `st` then gives inode 0.
// The bytes alone would miss a save that writes identical content.
FileIdentity IdentityOf(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
    return {Slurp(path), st.st_ino};
}

// Expects an undamaged file, yet returns the document even when that fails. Callers that write
// `*ReadBack(...)` in one expression may use its objects only until that expression ends, because
// the temporary pointer then frees the document.
std::unique_ptr<CTracksmithDoc> ReadBack(const fs::path& path) {
    auto doc = std::make_unique<CTracksmithDoc>();
    const auto result = aerolane::tracksmith::ReadAirportFile(path, *doc);
    EXPECT_TRUE(result.Opened() && !result.damaged) << path << ": " << result.firstDamage;
    return doc;
}

// Matches the ordinal stored in the object instead of counting nodes. Gives null when the list has
// no such ordinal; some callers dereference the result at once, so they must pass an address known
// to exist.
const TrafficObject* ObjectAt(const CTracksmithDoc& doc, int list, std::uint32_t ordinal) {
    for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
        if (o->Ordinal() == ordinal) {
            return o;
        }
    }
    return nullptr;
}

// An empty `part` is found in every text, so an expected line or reason must not be empty.
bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// Shares one generated airport between the helpers: Sample fills airport_ and file_, First and
// Address pick an object out of airport_, and Run passes file_ to the tool. Sample therefore has
// to come before First and, unless the test sets file_ itself, before Run.
class EditTest : public StfileTest {
protected:
    // The small sample airport as LIPZ.st; `tweak` changes its description.
    fs::path Sample(const std::function<void(AirportDescription&)>& tweak = {}) {
        AirportDescription description = aerolane::samples::SmallAirport(7);
        if (tweak) {
            // The tweak has to run before the generation, as only the description decides what the
            // file holds.
            tweak(description);
        }
        airport_ = aerolane::samples::GenerateAirport(description);
        file_ = Put("LIPZ.st", airport_.bytes);
        return file_;
    }

    // "LIST:N" of the first generated object of this kind.
    const aerolane::samples::GeneratedObject& First(GeneratedKind kind) const {
        // The reference points into airport_.objects, so another call of Sample would leave it
        // dangling.
        for (const auto& object : airport_.objects) {
            if (object.kind == kind) {
                return object;
            }
        }
        // The failure is recorded, and the first object stands in so that a reference can still be
        // returned; this needs at least one object in the sample.
        ADD_FAILURE() << "the sample has no object of kind " << static_cast<int>(kind);
        return airport_.objects.front();
    }
    // Gives the LIST:N form the tool expects, such as "3:0" for ordinal 0 in list 3.
    static std::string Address(const aerolane::samples::GeneratedObject& object) {
        return std::to_string(object.list) + ":" + std::to_string(object.ordinal);
    }

    // The file always comes right after the command. `rest` is passed on as it is, so an argument
    // with spaces must bring its own quotes, as 'name=Venezia Nuova' does.
    ToolRun Run(const std::string& command, const std::string& rest) {
        return Stfile(command + " " + file_.string() + " " + rest);
    }

    // The state before any edit. The tool changes only the file on disk, so tests can compare a
    // result with these objects or write airport_.bytes again to start afresh.
    aerolane::samples::GeneratedAirport airport_;
    fs::path file_;
};

TEST_F(EditTest, SetStoresWhatTheDialogsStoreAndTellsEachChange) {
    // With every eligible track generated, the edit of the approach below can also show the change
    // from generated to manual.
    Sample([](AirportDescription& d) { d.generatedShare = 1.0; });
    const auto& track = First(GeneratedKind::kApproach);
    const auto& statik = First(GeneratedKind::kStatic);
    // Picks a density other than the present one, since setting the same value would count as no
    // change. The mask is what the file should then hold: 4 for dense, 1 for sparse. The mixed
    // case of the two words is deliberate input for the name lookup.
    const std::string otherDensity = statik.density == 1 ? "dense" : "Sparse";
    const std::uint32_t otherMask = statik.density == 1 ? 4 : 1;
    using Check = std::function<void(const CTracksmithDoc&)>;
    // `lines` are fragments that must occur in the output, in any order; `check` looks at the
    // document read back from disk.
    const struct {
        const char* name;
        std::string arguments;
        std::vector<std::string> lines;
        Check check;
    } cases[] = {
        {"name",
         "airport 'name=Venezia Nuova'",
         {"name: \"Venezia Tessera (small)\" -> \"Venezia Nuova\""},
         [](const CTracksmithDoc& doc) { EXPECT_STREQ(doc.Header().name, "Venezia Nuova"); }},
        {"position and delay",
         "airport 'latitude=45 0 0 n' 'longitude=12 30 15 W' channel_delay=5",
         {"channel_delay: 2 -> 5", "-> 45 0 0 N", "-> 12 30 15 W"},
         [](const CTracksmithDoc& doc) {
             EXPECT_EQ(doc.Header().latitude, 5000895);
             // 12 30 15 is 12.50417 degrees; times 2^32 / 360 that is about 149180519.2. West
             // makes it negative, and the stored value is the next whole number below.
             EXPECT_EQ(doc.Header().longitude, -149180520);
             // Given in minutes and stored in seconds: 5 * 60 = 300.
             EXPECT_EQ(doc.Header().channelDelay, 300U);
         }},
        {"track, generated",
         Address(track) + " classes=EX,sl cog_height=1.5 pitch=-2",
         {Address(track) + " classes: ", "-> EX,SL", Address(track) + " cog_height: ", "-> 1.5",
          "-> -2", Address(track) + " generated -> manual"},
         [&track](const CTracksmithDoc& doc) {
             const TrafficObject* o = ObjectAt(doc, track.list, track.ordinal);
             ASSERT_NE(o, nullptr);
             EXPECT_EQ(o->ClassWord(), 0x0003) << "bit 15 cleared: a manual track now";
             // 16 fractional bits: 1.5 * 65536 = 98304.
             EXPECT_EQ(o->CogHeight(), 98304);
             // -2 degrees times 2^32 / 360 is about -23860929.4; the fraction is dropped.
             EXPECT_EQ(o->Pitch(), -23860929);
             // Only the edited track may lose its generated mark, and every object was generated
             // before.
             EXPECT_EQ(doc.GeneratedCount(), static_cast<int>(doc.TotalCount()) - 1);
         }},
        {"class names holding commas",
         Address(track) + " 'classes=glider, balloon, ultralight, Ground'",
         {"-> GL,GR"},
         [&track](const CTracksmithDoc& doc) {
             // The commas inside "glider, balloon, ultralight" belong to a single class name, so
             // the four words give two classes and two set bits.
             EXPECT_EQ(ObjectAt(doc, track.list, track.ordinal)->ClassWord(), 0x4100);
         }},
        {"static density",
         Address(statik) + " density=" + otherDensity,
         {Address(statik) + " density: "},
         [&statik, otherMask](const CTracksmithDoc& doc) {
             const TrafficObject* o = ObjectAt(doc, statik.list, statik.ordinal);
             // The density mask is the 32-bit value at byte 4 of a static's data.
             EXPECT_EQ(aerolane::LoadLE<std::uint32_t>(o->Data(), 4), otherMask);
         }},
    };
    for (const auto& c : cases) {
        // Puts the original bytes back, so that no case sees the edits of the one before and the
        // old values in the expected lines hold.
        Put("LIPZ.st", airport_.bytes);
        const ToolRun run = Run("set", c.arguments);
        ASSERT_EQ(run.exitCode, 0) << c.name << ": " << run.err;
        for (const std::string& line : c.lines) {
            EXPECT_TRUE(Contains(run.out, line)) << c.name << ": " << line << " in\n" << run.out;
        }
        c.check(*ReadBack(file_));
    }
}

TEST_F(EditTest, ValuesTheDialogRefusesLeaveTheFileUntouched) {
    Sample();
    const std::string track = Address(First(GeneratedKind::kApproach));
    // Every case names a field that can be edited but gives a value outside what it accepts. That
    // is exit code 2 with the reason on stderr, unlike the usage errors of the next test, which
    // give 4.
    const struct {
        std::string arguments;
        const char* reason;
    } cases[] = {
        {"airport 'latitude=90 0 0 N'", "between 0 and 89"},
        {"airport 'longitude=12 60 0 E'", "between 0 and 59"},
        {"airport 'latitude=4x 0 0 S'", "integer between 0 and 89"},
        {"airport channel_delay=31", "between 0 and 30"},
        {"airport name=" + std::string(32, 'x'), "at most 31"},
        {"airport name=\xE6\x97\xA5", "Windows-1252"},
        {track + " cog_height=1,5", "number between"},
        {track + " pitch=179.5", "between -180 and 179"},
        {track + " classes=", "No class is checked"},
    };
    // Taken once for all cases: a write in one of them would also show in those after it.
    const FileIdentity before = IdentityOf(file_);
    for (const auto& c : cases) {
        const ToolRun run = Run("set", c.arguments);
        EXPECT_EQ(run.exitCode, 2) << c.arguments << ": " << run.err;
        EXPECT_TRUE(Contains(run.err, c.reason)) << c.arguments << ": " << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
        EXPECT_EQ(IdentityOf(file_), before) << c.arguments;
    }
}

TEST_F(EditTest, UsageErrorsExitFourAndChangeNothing) {
    Sample();
    const std::string track = Address(First(GeneratedKind::kApproach));
    const std::string out = (folder_ / "x.rtr").string();
    // The mistakes here lie in the request itself: a missing or repeated assignment, a field the
    // object does not have in this mode, an unknown name, or an address without an object. List 32
    // is one past the last, 31.
    const struct {
        const char* command;
        std::string rest;
    } cases[] = {
        {"set", "airport"},
        {"set", "airport name"},
        {"set", "airport name=a name=b"},
        {"set", "airport altitude=3"},
        {"set", "airport special_ids=1"},  // only in internal mode
        {"set", "airport 'latitude=45 0 0 E'"},
        {"set", "airport 'latitude=45 0 N'"},
        {"set", track + " id=4100"},  // only with special IDs
        {"set", track + " density=dense"},
        {"set", track + " duration=1"},
        {"set", track + " classes=EX,XX"},
        {"set", track + " classes=EX,"},
        {"set", track + " airline=Nobody"},
        {"set", "32:0 pitch=1"},
        {"set", "0:99 pitch=1"},
        {"set", "0 pitch=1"},
        {"delete", "-1:0"},
        {"export-raw", "0:99 " + out},
    };
    const FileIdentity before = IdentityOf(file_);
    for (const auto& c : cases) {
        const ToolRun run = Run(c.command, c.rest);
        EXPECT_EQ(run.exitCode, 4) << c.command << " " << c.rest << ": " << run.err;
        EXPECT_FALSE(run.err.empty()) << c.rest;
        EXPECT_EQ(IdentityOf(file_), before) << c.rest;
    }
    // The failed export must not leave an output file behind either.
    EXPECT_FALSE(fs::exists(out));
}

TEST_F(EditTest, AirlinesAreLookedUpInTheAreasBesideTheFile) {
    // No track starts with an airline, which the first expected line, "none -> Laguna Air (258)",
    // depends on.
    Sample([](AirportDescription& d) { d.areaShare = 0.0; });
    const auto& track = First(GeneratedKind::kApproach);
    const std::string address = Address(track);
    EXPECT_EQ(Run("set", address + " 'airline=Laguna Air'").exitCode, 4)
        << "no Areas.CFG: the list holds only none";

    const std::string areas = aerolane::samples::SampleAreasConfig();
    Put("AREAS.cfg", std::vector<std::uint8_t>(areas.begin(), areas.end()));  // any case
    // The order matters, because the file is not reset between cases: each line starts with the
    // airline that the case before it stored. Names match in any case, and a code from the list
    // works as well.
    const struct {
        const char* value;
        std::uint16_t code;
        const char* line;
    } cases[] = {
        {"'laguna AIR'", 258, "airline: none -> Laguna Air (258)"},
        {"513", 513, "airline: Laguna Air (258) -> Bay State Airways (513)"},
        {"none", 0, "airline: Bay State Airways (513) -> none"},
    };
    for (const auto& c : cases) {
        const ToolRun run = Run("set", address + " airline=" + c.value);
        ASSERT_EQ(run.exitCode, 0) << c.value << ": " << run.err;
        EXPECT_TRUE(Contains(run.out, address + " " + c.line)) << run.out;
        EXPECT_EQ(ObjectAt(*ReadBack(file_), track.list, track.ordinal)->AreaCode(), c.code);
    }
    EXPECT_EQ(Run("set", address + " airline=999").exitCode, 4) << "a code the list lacks";
}

TEST_F(EditTest, SpecialIdsAreEditedOnlyInInternalMode) {
    Sample([](AirportDescription& d) { d.specialIds = true; });
    const auto& track = First(GeneratedKind::kApproach);
    const std::string address = Address(track);
    // Taken before the settings file exists, so the first run shows the refusal outside internal
    // mode.
    const FileIdentity before = IdentityOf(file_);
    const ToolRun refused = Run("set", address + " id=4100");
    EXPECT_EQ(refused.exitCode, 2) << refused.err;
    EXPECT_TRUE(Contains(refused.err, "Unsupported data format!")) << refused.err;
    EXPECT_EQ(IdentityOf(file_), before);

    const std::string tempo = "[Defaults]\r\nInternal=1\r\n";
    // Written beside the airport file, this switches every later run in the test to internal mode;
    // the refusal above has to be checked first.
    Put("Tempo.INI", std::vector<std::uint8_t>(tempo.begin(), tempo.end()));
    EXPECT_EQ(Run("set", address + " airline=none").exitCode, 4) << "no airline in this form";
    EXPECT_EQ(Run("set", address + " classes=EX,CO").exitCode, 4) << "one radio only";
    const ToolRun edited = Run("set", address + " classes=commuter id=4100");
    ASSERT_EQ(edited.exitCode, 0) << edited.err;
    EXPECT_TRUE(Contains(edited.out, address + " id: ")) << edited.out;
    // Commuter is the second radio: code 1, with identifier 4100 - 4096.
    EXPECT_EQ(ObjectAt(*ReadBack(file_), track.list, track.ordinal)->ClassWord(), 0x1004);

    const ToolRun cleared = Run("set", "airport special_ids=0");
    ASSERT_EQ(cleared.exitCode, 0) << cleared.err;
    EXPECT_TRUE(Contains(cleared.out, "special_ids: 1 -> 0")) << cleared.out;
    EXPECT_FALSE(ReadBack(file_)->UsesSpecialIds());
}

TEST_F(EditTest, NothingChangedLeavesTheFileUnwritten) {
    // Without generated tracks delete-ils has nothing to remove.
    Sample([](AirportDescription& d) { d.generatedShare = 0.0; });
    const FileIdentity before = IdentityOf(file_);
    // Both values are the ones the sample already has, so the request is valid but changes
    // nothing.
    const ToolRun same = Run("set", "airport 'name=Venezia Tessera (small)' channel_delay=2");
    EXPECT_EQ(same.exitCode, 0) << same.err;
    EXPECT_TRUE(Contains(same.out, "nothing changed")) << same.out;
    const ToolRun none = Run("delete-ils", "");
    EXPECT_EQ(none.exitCode, 0) << none.err;
    EXPECT_TRUE(Contains(none.out, "no generated objects")) << none.out;
    EXPECT_EQ(IdentityOf(file_), before);
}

TEST_F(EditTest, DamagedFilesAreNotEditedAndOthersAreNoAirport) {
    aerolane::tracksmith::testing::FileBuilder builder;
    builder.Header().runwaySlots[0] = aerolane::tracksmith::testing::Slot(9);
    const auto at = builder.AddList(
        0, {aerolane::tracksmith::testing::Track(1), aerolane::tracksmith::testing::Track(2)});
    builder.SetNext(at[1], at[0]);  // a loop: the list is cut
    const fs::path damaged = Put("bad.st", builder.Bytes());
    // Nothing can be read from an empty file, so it counts as no airport (2), while the cut list
    // above is a readable but damaged one (1).
    const fs::path empty = Put("empty.st", {});
    for (const char* command :
         {"set %s airport channel_delay=1", "delete %s 0:0", "delete-ils %s"}) {
        for (const auto& [path, exitCode] : {std::pair{damaged, 1}, std::pair{empty, 2}}) {
            const FileIdentity before = IdentityOf(path);
            std::string arguments = command;
            // Each command needs its %s: without it find returns npos, and replace throws.
            arguments.replace(arguments.find("%s"), 2, path.string());
            const ToolRun run = Stfile(arguments);
            EXPECT_EQ(run.exitCode, exitCode) << arguments << ": " << run.err;
            // Only the damaged file can be helped by a rewrite, so only its message has to name
            // that command.
            if (exitCode == 1) {
                EXPECT_TRUE(Contains(run.err, "stfile rewrite")) << run.err;
            }
            EXPECT_EQ(IdentityOf(path), before) << arguments;
        }
    }
}

TEST_F(EditTest, DeleteRemovesOneObjectButNeverTheLast) {
    Sample();
    const auto& statik = First(GeneratedKind::kStatic);
    const int countBefore = ReadBack(file_)->Count(statik.list);
    const ToolRun run = Run("delete", Address(statik));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(run.out.rfind("removed " + Address(statik) + " (Statics", 0), 0U) << run.out;
    EXPECT_EQ(ReadBack(file_)->Count(statik.list), countBefore - 1);

    aerolane::tracksmith::testing::FileBuilder one;
    one.Header().runwaySlots[0] = aerolane::tracksmith::testing::Slot(9);
    one.AddList(0, {aerolane::tracksmith::testing::Track(1)});
    // Pointing file_ at the new file makes Run and IdentityOf work on it from here on.
    file_ = Put("LONE.st", one.Bytes());
    const FileIdentity before = IdentityOf(file_);
    const ToolRun last = Run("delete", "0:0");
    EXPECT_EQ(last.exitCode, 2) << last.err;
    EXPECT_TRUE(Contains(last.err, "0:0 is the last object of the file; delete the file instead"))
        << last.err;
    EXPECT_EQ(IdentityOf(file_), before);
}

TEST_F(EditTest, DeleteIlsRemovesEveryGeneratedTrack) {
    // A mix of generated and manual tracks is needed to show that only the former go. The two
    // assertions below stop the test if the sample holds just one kind.
    Sample([](AirportDescription& d) { d.generatedShare = 0.5; });
    int generated = 0;
    for (const auto& object : airport_.objects) {
        generated += object.generated ? 1 : 0;
    }
    ASSERT_GT(generated, 0);
    ASSERT_LT(generated, static_cast<int>(airport_.objects.size()));
    const ToolRun run = Run("delete-ils", "");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // One output line for each removed object, and no others.
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), generated) << run.out;
    for (const auto& object : airport_.objects) {
        // The addresses are those from before the deletion, even where earlier objects of the same
        // list went too. The " (" at the end keeps 0:1 from matching a line about 0:12.
        EXPECT_EQ(Contains(run.out, "removed " + Address(object) + " ("), object.generated)
            << Address(object) << " in\n"
            << run.out;
    }
    const auto doc = ReadBack(file_);
    EXPECT_EQ(doc->GeneratedCount(), 0);
    EXPECT_EQ(doc->TotalCount(), static_cast<int>(airport_.objects.size()) - generated);
}

TEST_F(EditTest, ExportRawWritesTheHeadAndTheData) {
    Sample();
    const auto& track = First(GeneratedKind::kTakeoff);
    const fs::path out = folder_ / "track.RTR";
    const ToolRun run = Run("export-raw", Address(track) + " " + out.string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string raw = Slurp(out);
    // A head of 32 bytes, then the object's data. The assertion also guards the fixed offsets read
    // below and the comparison of the data.
    ASSERT_EQ(raw.size(), 32 + track.dataSize);
    // Only a view: `raw` must outlive it.
    const auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(raw.data()),  // NOLINT
                                 raw.size());
    EXPECT_EQ(aerolane::LoadLE<std::uint16_t>(bytes, 2), track.list);
    EXPECT_EQ(aerolane::LoadLE<std::uint32_t>(bytes, 4), track.ordinal);
    EXPECT_EQ(aerolane::LoadLE<std::uint32_t>(bytes, 16), track.dataSize);
    EXPECT_EQ(aerolane::LoadLE<std::uint16_t>(bytes, 20), track.classWord);
    const auto doc = ReadBack(file_);
    const TrafficObject* o = ObjectAt(*doc, track.list, track.ordinal);
    // The three-iterator form does not check the second range's length; it relies on the size
    // asserted above.
    EXPECT_TRUE(std::equal(o->Data().begin(), o->Data().end(), bytes.begin() + 32));

    // The folder "no" does not exist, so the output cannot be created and the exit code is the one
    // for a failed write.
    const ToolRun failed =
        Run("export-raw", Address(track) + " " + (folder_ / "no" / "x.RTR").string());
    EXPECT_EQ(failed.exitCode, 3) << failed.err;
    EXPECT_FALSE(failed.err.empty());
}

}  // namespace
