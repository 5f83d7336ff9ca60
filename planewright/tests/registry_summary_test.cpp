/*
 * Checks the registry summary, which compares Aircraft.REG, the station files and the area index
 * with each other and prints the result as text and JSON. Every case starts from a small registry
 * saved by the real ConvertedRegistry into fake storage. One test expects full agreement; the
 * other damages a single thing per case and looks for the matching problem. Leftover files count
 * as notes, which do not break the agreement.
 */
#include "planewright/registry/registry_summary.h"

#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "planewright/registry/converted_registry.h"
#include "planewright/tests/registry_fake_storage.h"

namespace aerolane::planewright {
namespace {

using testing::RegistryFakeStorage;

// airA is derived from the serial, so aircraft with different serials get different station
// contents and a mixed-up file would show.
ConvertedRecord Rec(std::uint32_t classNumber, std::uint32_t slot, std::uint32_t serial,
                    const std::string& title, AreaCode area = kNoAreaCode) {
    ConvertedRecord record;
    record.classNumber = classNumber;
    record.slot = slot;
    record.serial = serial;
    record.title = title;
    record.areaCode = area;
    record.airA = 0x100 + serial;
    record.flagsLow = 256;
    return record;
}

// Three aircraft saved the way the dialog's Done saves them.
RegistryFakeStorage SavedStorage() {
    RegistryFakeStorage storage;
    ConvertedRegistry registry(storage);
    EXPECT_TRUE(registry.Open());
    EXPECT_TRUE(registry.LoadConvertedList());
    // Jet B has slot 2 but serial 3. Slots must run without gaps while serials need only be unique
    // in their class, so this still counts as agreeing.
    for (const ConvertedRecord& r :
         {Rec(2, 1, 1, "Jet A", 513), Rec(2, 2, 3, "Jet B"), Rec(10, 1, 1, "Freighter", 257)}) {
        // Append hands back the new record in the list to be filled in. CountConversion must
        // follow for each one, or the header's counts would not fit the records and the summary
        // would report it.
        registry.Append() = r;
        registry.CountConversion(static_cast<int>(r.classNumber), static_cast<int>(r.slot));
    }
    EXPECT_EQ(registry.SaveAll(), SaveStatus::kSaved);
    return storage;
}

TEST(RegistrySummary, SavedFilesAgreeAndAreListed) {
    RegistryFakeStorage storage = SavedStorage();
    const RegistrySummary summary = SummarizeRegistry(storage);
    EXPECT_TRUE(summary.problems.empty()) << ::testing::PrintToString(summary.problems);
    EXPECT_TRUE(summary.notes.empty());
    ASSERT_EQ(summary.records.size(), 3U);
    ASSERT_EQ(summary.stationFiles.size(), 3U);
    // Station files come in name order: 020001, 020002 and then 100001 for the freighter.
    EXPECT_EQ(summary.stationFiles[0].name, "020001.STA");
    EXPECT_TRUE(summary.stationFiles[0].matches);

    const std::string text = FormatRegistryText(summary);
    // Area code 513 prints as 2/1, region 2 and area 1, since 513 = 2 * 256 + 1. Jet B has no area
    // and lands in 0/0, so the two jets form separate groups although they share a class.
    for (const char* part : {"3 aircraft", "Jet B", "area 2/1 class 2: slots 1",
                             "area 0/0 class 2: slots 2", "100001.STA", "the files agree"}) {
        EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
    }

    const auto json = nlohmann::json::parse(FormatRegistryJson(summary));
    EXPECT_TRUE(json["agree"].get<bool>());
    EXPECT_EQ(json["registry"]["aircraft"].size(), 3U);
    EXPECT_EQ(json["registry"]["aircraft"][0]["areaCode"], 513);
    EXPECT_EQ(json["registry"]["aircraft"][0]["region"], 2);
    EXPECT_EQ(json["registry"]["aircraft"][1]["serial"], 3);
    EXPECT_EQ(json["registry"]["aircraft"][2]["abbreviation"], "CA");
    EXPECT_EQ(json["registry"]["classes"][0]["count"], 2);
    // Three groups come from three different pairs of class and area: 2 without an area, 10 in 257
    // and 2 in 513.
    EXPECT_EQ(json["areaIndex"]["groups"].size(), 3U);
    // The record number counts from 1: the third station file belongs to the third record.
    EXPECT_EQ(json["stationFiles"][2]["record"], 3);
}

TEST(RegistrySummary, DisagreementsAreReported) {
    struct Case {
        const char* name;
        std::function<void(RegistryFakeStorage&)> damage;
        const char* problem;  // nullptr: only a note
    };
    // Decodes the registry file, lets the case change it and writes it back. Station files and
    // area index stay as they were saved, so one change may cause several problems at once; an
    // altered slot, for instance, also disagrees with the index.
    const auto rewrite =
        [](RegistryFakeStorage& storage,
           const std::function<void(RegistryHeader&, std::vector<ConvertedRecord>&)>& change) {
            const auto bytes = storage.File(kRegistryPath);
            RegistryHeader header = DecodeRegistryHeader(bytes);
            std::vector<ConvertedRecord> records = DecodeConvertedRecords(bytes);
            change(header, records);
            storage.files[kRegistryPath] = EncodeRegistryFile(header, records);
        };
    // Each text is a fragment of the expected message. The short record keeps the header, one
    // whole record and 40 bytes of the next, hence "40 of 156". The stale index still holds 513
    // after the record has moved to 514. The differing station has one bit flipped in byte 4, the
    // low byte of airA.
    const std::vector<Case> cases = {
        {"no registry", [](RegistryFakeStorage& s) { s.files.erase(kRegistryPath); },
         "no registry file"},
        {"short record",
         [](RegistryFakeStorage& s) { s.files[kRegistryPath].resize(120 + 156 + 40); },
         "cut short (40 of 156"},
        {"count",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto& h, auto&) { h.count[2] = 3; }); },
         "class 2: the header counts 3"},
        {"highest slot",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto& h, auto&) { h.highestSlot[2] = 1; }); },
         "class 2: highest slot 1"},
        {"slot gap",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto&, auto& r) { r[1].slot = 3; }); },
         "slots are not 1 to 2"},
        {"serial repeated",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto&, auto& r) { r[1].serial = 1; }); },
         "repeats serial 1"},
        {"serial out of range",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto&, auto& r) { r[1].serial = 0; }); },
         "has serial 0"},
        {"class out of range",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto&, auto& r) { r[2].classNumber = 20; }); },
         "has class 20"},
        {"title repeated",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto&, auto& r) { r[2].title = "Jet A"; }); },
         "repeats a title"},
        {"no index", [](RegistryFakeStorage& s) { s.files.erase(kAreaIndexPath); },
         "no area index"},
        {"index damaged", [](RegistryFakeStorage& s) { s.files[kAreaIndexPath].pop_back(); },
         "the area index is damaged"},
        {"index stale",
         [&](RegistryFakeStorage& s) { rewrite(s, [](auto&, auto& r) { r[0].areaCode = 514; }); },
         "does not match the registry"},
        {"station missing",
         [](RegistryFakeStorage& s) { s.files.erase("ORB\\Common\\020002.STA"); },
         "has no station file ORB\\Common\\020002.STA"},
        {"station differs",
         [](RegistryFakeStorage& s) { s.files["ORB\\Common\\020002.STA"][4] ^= 1; },
         "station file 020002.STA does not hold"},
        {"leftover station",
         [](RegistryFakeStorage& s) { s.files["ORB\\Common\\020003.STA"] = {24}; }, nullptr},
    };
    for (const Case& c : cases) {
        // Fresh storage for every case, so that no damage carries over to the next.
        RegistryFakeStorage storage = SavedStorage();
        c.damage(storage);
        const RegistrySummary summary = SummarizeRegistry(storage);
        const std::string text = FormatRegistryText(summary);
        // The leftover 020003.STA belongs to no record; it must give exactly one note and no
        // problem.
        if (c.problem == nullptr) {
            EXPECT_TRUE(summary.problems.empty()) << c.name << "\n" << text;
            EXPECT_EQ(summary.notes.size(), 1U) << c.name;
            continue;
        }
        // Finding the fragment in any one problem is enough, because a single damage can set off
        // others.
        const bool found = std::any_of(
            summary.problems.begin(), summary.problems.end(),
            [&](const std::string& p) { return p.find(c.problem) != std::string::npos; });
        EXPECT_TRUE(found) << c.name << "\n" << text;
        EXPECT_FALSE(nlohmann::json::parse(FormatRegistryJson(summary))["agree"].get<bool>())
            << c.name;
    }
}

}  // namespace
}  // namespace aerolane::planewright
