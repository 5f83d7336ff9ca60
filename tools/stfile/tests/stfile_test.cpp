// End to end: runs the stfile program on small files and looks at its exit
// code, output and the files it writes.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "common/version.h"
#include "tools/stfile/tests/stfile_fixture.h"
#include "tracksmith/document/tests/test_files.h"

namespace {

namespace fs = std::filesystem;
using aerolane::stfile::testing::Slurp;
using aerolane::stfile::testing::StfileTest;
using aerolane::stfile::testing::ToolRun;
using aerolane::tracksmith::testing::FileBuilder;
using aerolane::tracksmith::testing::Slot;
using aerolane::tracksmith::testing::Static;
using aerolane::tracksmith::testing::Track;

std::vector<std::uint8_t> GoodFile() {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(36, 1);
    file.Header().runwaySlots[1] = Slot(255);
    file.Header().flags |= aerolane::AF_MANUAL_OBJECTS | aerolane::AF_GENERATED_OBJECTS;
    file.AddList(0, {Track(1, 0x8001), Track(2)});
    file.AddList(2, {Static(3)});
    return file.Bytes();
}

std::vector<std::uint8_t> DamagedFile() {
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    const auto at = file.AddList(0, {Track(1), Track(2)});
    file.SetNext(at[1], at[0]);
    return file.Bytes();
}

TEST_F(StfileTest, CheckExitCodesTellIntactDamagedAndNotAnAirport) {
    const struct {
        const char* name;
        fs::path path;
        int exitCode;
    } cases[] = {
        {"intact", Put("good.st", GoodFile()), 0},
        {"damaged", Put("bad.st", DamagedFile()), 1},
        {"empty", Put("empty.st", {}), 2},
        {"missing", folder_ / "missing.st", 2},
        {"folder", folder_, 2},
        {"named pipe", Fifo("fifo.st"), 2},  // used to wait for a writer
    };
    for (const auto& c : cases) {
        const ToolRun run = Stfile("check " + c.path.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        if (c.exitCode != 0) {
            EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
        }
    }
}

TEST_F(StfileTest, DumpPrintsTheHeaderAndEveryList) {
    const ToolRun run = Stfile("dump " + Put("_lipz_north.st", GoodFile()).string());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const auto json = nlohmann::json::parse(run.out);
    EXPECT_EQ(json["icao"], "LIPZ");
    EXPECT_EQ(json["name"], "Test Field");
    EXPECT_EQ(json["latitude"], 4000000);
    EXPECT_EQ(json["slots"].size(), 16U);
    EXPECT_EQ(json["slots"][0], Slot(36, 1));
    EXPECT_EQ(json["counts"].size(), 32U);
    EXPECT_EQ(json["counts"][0], 2);
    EXPECT_EQ(json["generated_count"], 1);
    EXPECT_EQ(json["manual_count"], 2);
    EXPECT_EQ(json["damaged"], false);
    EXPECT_EQ(json["channel_delay"], 30);
    ASSERT_EQ(json["lists"].size(), 2U);
    const auto& runway = json["lists"][0];
    EXPECT_EQ(runway["index"], 0);
    EXPECT_EQ(runway["kind"], "approach");
    EXPECT_EQ(runway["name"], "36L - Approach");
    ASSERT_EQ(runway["objects"].size(), 2U);
    EXPECT_EQ(runway["objects"][0]["class_word"], 0x8001);
    EXPECT_EQ(runway["objects"][1]["ordinal"], 1);
    EXPECT_EQ(runway["objects"][1]["first_block"], 0x807);
    EXPECT_EQ(json["lists"][1]["kind"], "static");
    EXPECT_EQ(json["lists"][1]["objects"][0]["data_size"], 44);

    const ToolRun damaged = Stfile("dump " + Put("bad.st", DamagedFile()).string());
    EXPECT_EQ(damaged.exitCode, 1);
    EXPECT_EQ(nlohmann::json::parse(damaged.out)["damaged"], true);
}

TEST_F(StfileTest, DumpTakesFileNamesThatAreNotUtf8) {
    // "_\xE0\xFFz_1.st" in Windows-1252: the id is upper-cased as that code
    // page does (\xFF becomes \x9F, Y with diaeresis) and shown in it.
    const fs::path path = Put("_\xE0\xFFz_1.st", GoodFile());
    const ToolRun run = Stfile("dump '" + path.string() + "'");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(nlohmann::json::parse(run.out)["icao"], "\u00C0\u0178Z");
}

TEST_F(StfileTest, UsageErrorsExitFourAndHelpZero) {
    const struct {
        const char* arguments;
        int exitCode;
    } cases[] = {
        {"", 4},
        {"bogus", 4},
        {"check", 4},
        {"check a.st b.st", 4},
        {"render --zoom x a.st b.png", 4},
        {"--help", 0},
        {"dump --help", 0},
    };
    for (const auto& c : cases) {
        const ToolRun run = Stfile(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments << ": " << run.err;
    }
}

TEST_F(StfileTest, VersionPrintsTheProjectVersionAndExitsZero) {
    const ToolRun run = Stfile("--version");
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(run.out, aerolane::VersionLine("stfile") + "\n");
}

TEST_F(StfileTest, RewriteWritesTheEditorsFormAndKeepsTheTargetOnFailure) {
    const fs::path in = Put("in.st", GoodFile());
    const fs::path out = folder_ / "out.st";
    ASSERT_EQ(Stfile("rewrite " + in.string() + " " + out.string()).exitCode, 0);
    const fs::path again = folder_ / "again.st";
    ASSERT_EQ(Stfile("rewrite " + out.string() + " " + again.string()).exitCode, 0);
    EXPECT_EQ(Slurp(out), Slurp(again));
    EXPECT_EQ(Stfile("check " + out.string()).exitCode, 0);

    const ToolRun bad = Stfile("rewrite " + Put("empty.st", {}).string() + " " + out.string());
    EXPECT_EQ(bad.exitCode, 2);
    EXPECT_EQ(Slurp(out), Slurp(again)) << "nothing written for an unreadable input";
    EXPECT_EQ(Stfile("rewrite " + in.string() + " " + (folder_ / "no" / "x.st").string()).exitCode,
              3);
}

#if defined(__SANITIZE_ADDRESS__)
#define STFILE_UNDER_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define STFILE_UNDER_ASAN 1
#endif
#endif

TEST_F(StfileTest, OutOfMemoryWhileReadingIsToldAndNothingIsWritten) {
#ifdef STFILE_UNDER_ASAN
    GTEST_SKIP() << "the sanitizer's shadow memory does not fit under a data limit";
#else
    // One intact track, then a record whose data (sparse on disk) is larger
    // than the memory the program may take.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.AddList(0, {Track(1)});
    constexpr std::uint32_t kHuge = 256U << 20;
    const std::uint32_t at = file.AddRecord(aerolane::tracksmith::testing::TestRecord{});
    file.Header().listHeads[1] = at;
    file.Header().counts[1] = 1;
    std::vector<std::uint8_t> bytes = file.Bytes();
    aerolane::StoreLEUnchecked<std::uint32_t>(bytes.data() + at + 4, kHuge);
    const fs::path in = Put("huge.st", bytes);
    fs::resize_file(in, bytes.size() + kHuge);
    const fs::path out = Put("out.st", GoodFile());
    const std::string limit = "prlimit --data=" + std::to_string(128U << 20) + " ";

    for (const char* command : {"rewrite", "check", "dump"}) {
        const std::string arguments = std::string(command) + " " + in.string() +
                                      (std::string(command) == "rewrite" ? " " + out.string() : "");
        const ToolRun run = Stfile(arguments, limit);
        EXPECT_EQ(run.exitCode, 4) << command << ": " << run.err;
        EXPECT_NE(run.err.find("out of memory after 1 objects"), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << command << ": no JSON or verdict of a part of the file";
    }
    EXPECT_EQ(Slurp(out), [] {
        const std::vector<std::uint8_t> good = GoodFile();
        return std::string(good.begin(), good.end());
    }()) << "the target keeps its bytes";
#endif
}

TEST_F(StfileTest, RenderDrawsTheMapAndTellsDamageAndWriteFailures) {
    const fs::path good = Put("good.st", GoodFile());
    const fs::path bad = Put("bad.st", DamagedFile());
    const struct {
        const char* name;
        std::string arguments;
        fs::path picture;
        int exitCode;
    } cases[] = {
        {"intact", good.string(), folder_ / "good.png", 0},
        {"damaged", bad.string(), folder_ / "bad.svg", 1},
        {"empty", Put("empty.st", {}).string(), folder_ / "empty.png", 2},
        {"unwritable", good.string(), folder_ / "no" / "x.png", 3},
    };
    for (const auto& c : cases) {
        const ToolRun run = Stfile("render --size 64x48 " + c.arguments + " " + c.picture.string());
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_EQ(fs::exists(c.picture), c.exitCode <= 1) << c.name;
    }
    EXPECT_EQ(Slurp(folder_ / "good.png").substr(1, 3), "PNG");
    EXPECT_NE(Stfile("render " + good.string() + " " + (folder_ / "x.bmp").string()).exitCode, 0);
    EXPECT_FALSE(fs::exists(folder_ / "x.bmp"));
}

}  // namespace
