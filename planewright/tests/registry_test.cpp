/*
 * Tests ConvertedRegistry from opening through numbering, counting and area assignment to saving
 * and reset, mostly on in-memory storage and at the end on a real folder. The registry is opened,
 * then its list loaded, and only then changed; changes stay in memory until a save writes the
 * registry file, the station files and the area index in that order. Slots are kept dense within a
 * class by shifting, while serials stay with their aircraft. The write and delete logs of the fake
 * storage show what reached the files.
 */
#include "planewright/registry/converted_registry.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "planewright/registry/area_index.h"
#include "planewright/registry/folder_registry_storage.h"
#include "planewright/registry/simulator_folder.h"
#include "planewright/tests/registry_fake_storage.h"

namespace aerolane::planewright {
namespace {

using testing::RegistryFakeStorage;

// Without a title the record gets one made of class and serial, such as "Aircraft 2/1", which
// keeps titles distinct as long as the serials are.
ConvertedRecord Rec(std::uint32_t classNumber, std::uint32_t slot, std::uint32_t serial,
                    std::string title = {}) {
    ConvertedRecord record;
    record.classNumber = classNumber;
    record.slot = slot;
    record.serial = serial;
    record.title = title.empty()
                       ? "Aircraft " + std::to_string(classNumber) + "/" + std::to_string(serial)
                       : std::move(title);
    return record;
}

// A registry file holding these records, loaded into a registry.
class RegistryWithRecords {
public:
    // The header defaults to all zero and need not fit the records; tests that look at the
    // counters pass their own.
    explicit RegistryWithRecords(const std::vector<ConvertedRecord>& records,
                                 const RegistryHeader& header = {}) {
        storage.files[kRegistryPath] = EncodeRegistryFile(header, records);
        EXPECT_TRUE(registry.Open());
        EXPECT_TRUE(registry.LoadConvertedList());
        // Forgets anything logged during setup, so `written` holds only what the test causes.
        storage.written.clear();
    }
    RegistryFakeStorage storage;
    // Declared after `storage`, which it is built on.
    ConvertedRegistry registry{storage};
};

std::vector<std::uint32_t> Slots(const ConvertedRegistry& registry) {
    std::vector<std::uint32_t> slots;
    for (const ConvertedRecord& record : registry.Records()) {
        slots.push_back(record.slot);
    }
    return slots;
}

TEST(Registry, OpenCreatesAZeroHeaderWhenTheFileIsMissing) {
    RegistryFakeStorage storage;
    ConvertedRegistry registry(storage);
    EXPECT_TRUE(registry.Open());
    // An empty registry is a header alone: 120 zero bytes and no record.
    EXPECT_EQ(storage.File(kRegistryPath), std::vector<std::uint8_t>(120, 0));
    EXPECT_TRUE(registry.LoadConvertedList());
    EXPECT_TRUE(registry.Records().empty());
    EXPECT_FALSE(registry.Changed());

    RegistryFakeStorage readOnly;
    // The file is missing and cannot be created either, so Open fails, and loading the list fails
    // after it.
    readOnly.failing.insert(kRegistryPath);
    ConvertedRegistry unusable(readOnly);
    EXPECT_FALSE(unusable.Open());
    EXPECT_FALSE(unusable.Usable());
    EXPECT_FALSE(unusable.LoadConvertedList());
}

// A registry that is there but cannot be read is not begun anew over its
// records: the registry is unusable instead.
TEST(Registry, OpenLeavesARegistryItCannotReadAlone) {
    RegistryFakeStorage storage;
    storage.files[kRegistryPath] = EncodeRegistryFile({}, {Rec(2, 1, 1)});
    const std::vector<std::uint8_t> before = storage.files[kRegistryPath];
    // The file exists but Read returns nothing for it, the same answer as for a missing file. Open
    // has to tell the two apart, or it would write a zero header over the records.
    storage.unreadable.insert(kRegistryPath);
    ConvertedRegistry registry(storage);
    EXPECT_FALSE(registry.Open());
    EXPECT_FALSE(registry.Usable());
    EXPECT_TRUE(storage.written.empty());
    EXPECT_EQ(storage.files[kRegistryPath], before);
}

TEST(Registry, OpenReadsTheHeaderAndLoadReadsTheRecordsAndLabels) {
    RegistryHeader header;
    header.count[2] = 2;
    header.highestSlot[2] = 3;
    // The header counts two aircraft of class 2 while the file holds one, and both come back as
    // stored: opening does not correct the counters from the records.
    RegistryWithRecords r({Rec(2, 1, 1, "Jet"), Rec(10, 1, 1, "Freighter")}, header);
    EXPECT_EQ(r.registry.Header(), header);
    EXPECT_EQ(r.registry.Labels(), (std::vector<std::string>{"ML - Jet", "CA - Freighter"}));
    ASSERT_NE(r.registry.FindByTitle("Freighter"), nullptr);
    EXPECT_EQ(r.registry.FindByTitle("Freighter")->classNumber, 10U);
    EXPECT_EQ(r.registry.FindByTitle("Freight"), nullptr);  // whole titles only

    // Load replaces the list; a file that went away fails and leaves it empty.
    EXPECT_TRUE(r.registry.LoadConvertedList());
    EXPECT_EQ(r.registry.Records().size(), 2U);
    r.storage.files.erase(kRegistryPath);
    EXPECT_FALSE(r.registry.LoadConvertedList());
    EXPECT_TRUE(r.registry.Records().empty());
}

TEST(Registry, OpenTakesWhatAShortFileHolds) {
    RegistryHeader header;
    header.count[0] = 5;
    header.highestSlot[0] = 6;
    const RegistryHeaderBytes bytes = EncodeRegistryHeader(header);
    RegistryFakeStorage storage;
    // 64 bytes hold the 15 counts (60 bytes) and the first highestSlot entry, so entry 0 is read
    // in full and entry 1 is zero.
    storage.files[kRegistryPath].assign(bytes.begin(), bytes.begin() + 64);
    ConvertedRegistry registry(storage);
    EXPECT_TRUE(registry.Open());
    EXPECT_EQ(registry.Header().count[0], 5U);
    EXPECT_EQ(registry.Header().highestSlot[0], 6U);
    EXPECT_EQ(registry.Header().highestSlot[1], 0U);
    EXPECT_TRUE(registry.LoadConvertedList());
    EXPECT_TRUE(registry.Records().empty());
    EXPECT_TRUE(storage.written.empty());  // an existing file is left as it is
}

// The serial is found by looking at the records, as the header here is all zero. Every record is
// checked for a serial of 1 to 255 first, whatever its class: a serial 0 in class 7 stops a
// request for class 2. Only then does the class matter, where serials 1, 2 and 4 give 3. Failures
// return -1 with the reason.
TEST(Registry, NextFreeSerialTakesTheSmallestUnusedOfTheClass) {
    std::vector<ConvertedRecord> full;
    // Fills class 4 with all 255 serials; the same list must still leave serial 1 free in class 3.
    for (std::uint32_t s = 1; s <= 255; ++s) {
        full.push_back(Rec(4, s, s));
    }
    struct Case {
        const char* name;
        std::vector<ConvertedRecord> records;
        int classNumber;
        SerialResult expected;
    };
    const std::vector<Case> cases = {
        {"gap", {Rec(2, 1, 1), Rec(2, 2, 2), Rec(2, 3, 4)}, 2, {3, SerialError::kNone}},
        {"empty class", {Rec(2, 1, 1), Rec(2, 2, 2), Rec(2, 3, 4)}, 5, {1, SerialError::kNone}},
        {"other classes ignored", {Rec(1, 1, 1), Rec(3, 1, 2)}, 3, {1, SerialError::kNone}},
        {"after the last", {Rec(0, 2, 2), Rec(0, 1, 1)}, 0, {3, SerialError::kNone}},
        {"full class", full, 4, {-1, SerialError::kClassFull}},
        {"full class, other class free", full, 3, {1, SerialError::kNone}},
        {"serial 0 in any class",
         {Rec(2, 1, 1), Rec(7, 1, 0)},
         2,
         {-1, SerialError::kRegistryDamaged}},
        {"serial 256", {Rec(2, 1, 256)}, 5, {-1, SerialError::kRegistryDamaged}},
    };
    for (const Case& c : cases) {
        RegistryWithRecords r(c.records);
        const SerialResult result = r.registry.NextFreeSerial(c.classNumber);
        EXPECT_EQ(result.serial, c.expected.serial) << c.name;
        EXPECT_EQ(result.error, c.expected.error) << c.name;
    }
}

// An insert raises the slots of the class that are at or above the place, so inserting at 1 turns
// 1, 2 into 2, 3. A removal lowers only those above it: removing 1 turns 1, 2 into 1, 1, because
// the record being removed is still in the list and keeps its slot. Class 3 must not move at all.
TEST(Registry, ShiftsMoveOnlyTheClassesSlotsAtOrAfterThePlace) {
    struct Case {
        const char* name;
        bool insert;
        int slot;
        std::vector<std::uint32_t> expected;
    };
    // Class 2 holds slots 1 and 2; class 3 holds 1 and 2; the zeroed record
    // that Install appends first has slot 0.
    const std::vector<Case> cases = {
        {"insert at 1", true, 1, {2, 3, 1, 2, 0}},  {"insert at 2", true, 2, {1, 3, 1, 2, 0}},
        {"insert after", true, 3, {1, 2, 1, 2, 0}}, {"remove 1", false, 1, {1, 1, 1, 2, 0}},
        {"remove 2", false, 2, {1, 2, 1, 2, 0}},    {"remove 0", false, 0, {0, 1, 1, 2, 0}},
    };
    for (const Case& c : cases) {
        RegistryWithRecords r({Rec(2, 1, 1), Rec(2, 2, 2), Rec(3, 1, 1), Rec(3, 2, 2)});
        // The blank record is of class 0, so shifts of class 2 pass it by.
        r.registry.Append();
        if (c.insert) {
            r.registry.ShiftForInsert(2, c.slot);
        } else {
            r.registry.ShiftForRemoval(2, c.slot);
        }
        std::vector<std::uint32_t> expected = c.expected;
        EXPECT_EQ(Slots(r.registry), expected) << c.name;
    }
}

TEST(Registry, CountsFollowConversionsAndRemovalsAndMarkChanged) {
    RegistryWithRecords r({});
    r.storage.files[StationFilePath(2, 3)] = {24};
    // The first call raises the highest slot to 3; the second, with slot 1, adds to the count but
    // must not bring the highest slot down.
    r.registry.CountConversion(2, 3);
    r.registry.CountConversion(2, 1);
    EXPECT_TRUE(r.registry.Changed());
    EXPECT_EQ(r.registry.Header().count[2], 2U);
    EXPECT_EQ(r.registry.Header().highestSlot[2], 3U);

    r.registry.ForgetStation(2, 3);
    r.registry.ForgetStation(2, 1);
    // One call more than there were conversions: the unsigned count has to stop at 0 and not wrap
    // round.
    r.registry.ForgetStation(2, 1);
    EXPECT_EQ(r.registry.Header().count[2], 0U);
    EXPECT_EQ(r.registry.Header().highestSlot[2], 3U);  // never lowered
    // Forgetting a station deletes its file at once, without waiting for a save.
    EXPECT_FALSE(r.storage.files.contains(StationFilePath(2, 3)));
    EXPECT_EQ(r.storage.deleted.front(), "ORB\\Common\\020003.STA");

    // Out-of-range classes leave the counters alone.
    r.registry.CountConversion(15, 1);
    r.registry.ForgetStation(-1, 1);
    EXPECT_EQ(r.registry.Header(), (RegistryHeader{{}, {0, 0, 3}}));
}

// Install and Remove as the dialog runs them: serial and slot from
// NextFreeSerial, ShiftForInsert before the record is filled, and
// ShiftForRemoval after an object has left its library.
TEST(Registry, NumberingKeepsSlotsWithoutGapsAndSerialsStable) {
    RegistryWithRecords r({});
    // The freed serial also serves as the slot. The new record is still blank while ShiftForInsert
    // runs, so the shift leaves it alone; filled in earlier, it would be pushed from its own place
    // to the next.
    const auto install = [&](const std::string& title) {
        const SerialResult id = r.registry.NextFreeSerial(2);
        ASSERT_TRUE(id.Ok());
        ConvertedRecord& record = r.registry.Append();
        r.registry.CountConversion(2, id.serial);
        r.registry.ShiftForInsert(2, id.serial);
        AircraftRecord aircraft;
        aircraft.title = title;
        record = MakeConvertedRecord(aircraft, 2, id.serial, kNoAreaCode);
    };
    // The title must be in the list, as the result of FindByTitle is used unchecked. The record is
    // copied because its slot is needed before and during the changes to the list. The station
    // file goes first, while the slot still names it.
    const auto remove = [&](const std::string& title) {
        const ConvertedRecord record = *r.registry.FindByTitle(title);
        r.registry.ForgetStation(2, static_cast<int>(record.slot));
        r.registry.ShiftForRemoval(2, static_cast<int>(record.slot));
        ASSERT_TRUE(r.registry.RemoveByTitle(title));
    };
    install("A");
    install("B");
    install("C");
    EXPECT_EQ(Slots(r.registry), (std::vector<std::uint32_t>{1, 2, 3}));
    remove("B");
    // C drops from slot 3 to 2 to close the gap but keeps serial 3, which is why slot and serial
    // can differ from here on.
    EXPECT_EQ(Slots(r.registry), (std::vector<std::uint32_t>{1, 2}));
    EXPECT_EQ(r.registry.FindByTitle("C")->serial, 3U);
    install("D");  // takes the freed serial 2 and slot 2; C moves to 3
    EXPECT_EQ(r.registry.FindByTitle("D")->serial, 2U);
    EXPECT_EQ(r.registry.FindByTitle("D")->slot, 2U);
    EXPECT_EQ(r.registry.FindByTitle("C")->slot, 3U);
    EXPECT_EQ(r.registry.FindByTitle("C")->serial, 3U);
    EXPECT_EQ(r.registry.Header().count[2], 3U);
    // Three installs, one removal and another install give 3 - 1 + 1 = 3; the highest slot never
    // went beyond the third.
    EXPECT_EQ(r.registry.Header().highestSlot[2], 3U);
}

TEST(Registry, SaveWritesRegistryStationFilesAndAreaIndex) {
    ConvertedRecord a = Rec(3, 1, 1, "Heavy");
    ConvertedRecord b = Rec(1, 1, 1, "Small");
    b.areaCode = 257;
    ConvertedRecord c = Rec(3, 2, 2, "Heavy Two");
    c.airA = 0x1234;
    c.flagsLow = 256;
    RegistryWithRecords r({});
    r.registry.Append() = a;
    r.registry.Append() = b;
    r.registry.Append() = c;
    r.registry.CountConversion(3, 1);
    r.registry.CountConversion(1, 1);
    r.registry.CountConversion(3, 2);

    ASSERT_EQ(r.registry.SaveIfChanged(), SaveStatus::kSaved);
    EXPECT_FALSE(r.registry.Changed());
    // The registry comes first, then one station file per record in list order, not sorted by
    // class, and the area index last.
    EXPECT_EQ(r.storage.written,
              (std::vector<std::string>{kRegistryPath, "ORB\\Common\\030001.STA",
                                        "ORB\\Common\\010001.STA", "ORB\\Common\\030002.STA",
                                        kAreaIndexPath}));
    EXPECT_EQ(r.storage.File(kRegistryPath), EncodeRegistryFile(r.registry.Header(), {a, b, c}));
    // Heavy Two's station file starts with its length and repeats airA and the flags of the
    // record.
    const auto station = r.storage.File("ORB\\Common\\030002.STA");
    ASSERT_EQ(station.size(), 24U);
    EXPECT_EQ(LoadLE<std::uint32_t>(station, 0), 24U);
    EXPECT_EQ(LoadLE<std::uint32_t>(station, 4), 0x1234U);
    EXPECT_EQ(LoadLE<std::uint32_t>(station, 12), 256U);
    const auto groups = ParseAreaIndex(r.storage.File(kAreaIndexPath), nullptr);
    ASSERT_TRUE(groups);
    // Both class 3 aircraft have no area and share the first group; class 1 follows because 257
    // sorts after 0.
    EXPECT_EQ(*groups, (std::vector<AreaGroup>{{3, 0, {1, 2}}, {1, 257, {1}}}));

    // Reopened, the same list comes back.
    ConvertedRegistry reopened(r.storage);
    EXPECT_TRUE(reopened.Open());
    EXPECT_TRUE(reopened.LoadConvertedList());
    EXPECT_EQ(reopened.Records(), r.registry.Records());
    EXPECT_EQ(reopened.Header(), r.registry.Header());
}

TEST(Registry, DoneWithoutChangeWritesNothing) {
    RegistryWithRecords r({Rec(2, 1, 1)});
    // Looking up a title or a free serial must not count as a change.
    r.registry.FindByTitle("Aircraft 2/1");
    r.registry.NextFreeSerial(2);
    // nullopt means that there was nothing to save, as opposed to a save that failed.
    EXPECT_EQ(r.registry.SaveIfChanged(), std::nullopt);
    EXPECT_TRUE(r.storage.written.empty());
    EXPECT_TRUE(r.storage.deleted.empty());

    // Assign marks changed only when it finds the aircraft.
    EXPECT_FALSE(r.registry.AssignArea("Nothing", 513));
    EXPECT_FALSE(r.registry.Changed());
    EXPECT_TRUE(r.registry.AssignArea("Aircraft 2/1", 513));
    EXPECT_EQ(r.registry.Records()[0].areaCode, 513);
    EXPECT_EQ(r.registry.SaveIfChanged(), SaveStatus::kSaved);
}

TEST(Registry, FailedSavesStopWhereTheyFailAndKeepChanged) {
    struct Case {
        const char* failing;
        SaveStatus status;
        std::vector<std::string> written;
    };
    // A failing registry file stops the save before anything is written. A failing station file is
    // passed over: the other station and the index are still written and the status is kSaved. A
    // failing index is reported, though the files before it have been replaced by then.
    const std::vector<Case> cases = {
        {kRegistryPath, SaveStatus::kRegistryFailed, {}},
        {"ORB\\Common\\020001.STA",
         SaveStatus::kSaved,
         {kRegistryPath, "ORB\\Common\\020002.STA", kAreaIndexPath}},
        {kAreaIndexPath,
         SaveStatus::kAreaIndexFailed,
         {kRegistryPath, "ORB\\Common\\020001.STA", "ORB\\Common\\020002.STA"}},
    };
    for (const Case& c : cases) {
        RegistryWithRecords r({Rec(2, 1, 1), Rec(2, 2, 2)});
        const auto before = r.storage.File(kRegistryPath);
        // Raises the flag so that the last check can tell a cleared flag from one that was never
        // set.
        r.registry.MarkChanged();
        // The failure is set up only after the registry has been opened and loaded, so that it
        // strikes the save alone.
        r.storage.failing.insert(c.failing);
        EXPECT_EQ(r.registry.SaveAll(), c.status) << c.failing;
        EXPECT_EQ(r.storage.written, c.written) << c.failing;
        // The flag comes down only with kSaved, so after a reported failure a later SaveIfChanged
        // would try again.
        EXPECT_EQ(r.registry.Changed(), c.status != SaveStatus::kSaved) << c.failing;
    }
}

TEST(Registry, ResetLeavesEmptyFilesAndNoStationFile) {
    RegistryHeader header;
    header.count[3] = 1;
    RegistryWithRecords r({Rec(3, 1, 1)}, header);
    // The names probe which files count as station files: the extension is matched without regard
    // to case and the name need not be a number, but "LIPZ.st" and "Areas.CFG" have other
    // extensions and stay.
    for (const char* name : {"030001.STA", "030002.sta", "AB1234.STA", "LIPZ.st", "Areas.CFG"}) {
        r.storage.files[std::string("ORB\\Common\\") + name] = {1};
    }
    // A station file in another folder, which the reset must not touch.
    r.storage.files["ORB\\Aerlan\\000001.STA"] = {1};
    r.registry.Reset();

    EXPECT_EQ(r.storage.File(kRegistryPath), std::vector<std::uint8_t>(120, 0));
    // An index without aircraft is just its end group: two words of 0xFFFF and a count of 0.
    EXPECT_EQ(r.storage.File(kAreaIndexPath),
              (std::vector<std::uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0}));
    EXPECT_EQ(r.registry.Header(), RegistryHeader{});
    EXPECT_TRUE(r.registry.Records().empty());
    std::vector<std::string> left;
    for (const auto& [path, bytes] : r.storage.files) {
        left.push_back(path);
    }
    // The map keeps its paths sorted, so the expected list is in that order too.
    EXPECT_EQ(left, (std::vector<std::string>{"ORB\\Aerlan\\000001.STA", kRegistryPath,
                                              "ORB\\Common\\Areas.CFG", kAreaIndexPath,
                                              "ORB\\Common\\LIPZ.st"}));
}

// The folder binding on a real folder: Windows spellings mapped, files
// replaced whole, read-only station files deleted by the reset.
class RegistryFolder : public ::testing::Test {
protected:
    void SetUp() override {
        // One folder per test: CTest runs the cases of this program side by side.
        root_ = std::filesystem::path(::testing::TempDir()) /
                (std::string("planewright_registry_") +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what an aborted run may have left behind, as TearDown would not have run then.
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_ / "ORB" / "Common");
    }
    void TearDown() override { std::filesystem::remove_all(root_); }

    // A file that is missing or cannot be opened reads as empty, so it shows up as a failed
    // comparison and not as an exception.
    std::vector<std::uint8_t> Read(const std::filesystem::path& path) const {
        std::ifstream in(root_ / path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    std::filesystem::path root_;
};

TEST_F(RegistryFolder, SavesAndResetsOnDisk) {
    FolderRegistryStorage storage(root_);
    ConvertedRegistry registry(storage);
    ASSERT_TRUE(registry.Open());
    EXPECT_EQ(Read("ORB/Common/Aircraft.REG"), std::vector<std::uint8_t>(120, 0));
    ASSERT_TRUE(registry.LoadConvertedList());
    registry.Append() = Rec(3, 2, 2, "Heavy");
    registry.CountConversion(3, 2);
    ASSERT_EQ(registry.SaveAll(), SaveStatus::kSaved);
    EXPECT_EQ(Read("ORB/Common/Aircraft.REG").size(), 120U + 156U);
    EXPECT_EQ(Read("ORB/Common/030002.STA").size(), 24U);
    // One group with its three words takes 6 bytes, its single slot 2, and the end group another
    // 6.
    EXPECT_EQ(Read("ORB/Common/Areas.REG").size(), 6U + 2U + 6U);

    // Takes the write permission away, which on Windows marks the file read-only and makes a plain
    // delete fail.
    std::filesystem::permissions(root_ / "ORB/Common/030002.STA",
                                 std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);
    registry.Reset();
    EXPECT_FALSE(std::filesystem::exists(root_ / "ORB/Common/030002.STA"));
    EXPECT_EQ(Read("ORB/Common/Aircraft.REG"), std::vector<std::uint8_t>(120, 0));
    EXPECT_EQ(Read("ORB/Common/Areas.REG").size(), 6U);
    // Nothing but the two files is left: no temporary file of the saves.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(root_ / "ORB/Common")) {
        names.push_back(entry.path().filename().string());
    }
    // A directory is listed in no particular order, so the names are sorted before the comparison.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Aircraft.REG", "Areas.REG"}));
}

TEST_F(RegistryFolder, WithoutItsFolderTheRegistryIsUnusable) {
    // With ORB gone there is neither a file to read nor a folder to create one in, so Open has to
    // fail.
    std::filesystem::remove_all(root_ / "ORB");
    FolderRegistryStorage storage(root_);
    ConvertedRegistry registry(storage);
    EXPECT_FALSE(registry.Open());
}

TEST(RegistrySimulatorPath, MapsWindowsSpellings) {
    struct Case {
        const char* path;
        const char* mapped;
    };
    // Backslashes separate the parts, and trailing dots and spaces are dropped from each part as
    // Windows does: "model." becomes "model" and "Name " becomes "Name". Parts that are just "."
    // or ".." are kept, since trimming their dots would leave nothing. A backslash at the end adds
    // no empty part.
    for (const Case c :
         {Case{"ORB\\Common\\Aircraft.REG", "m/ORB/Common/Aircraft.REG"},
          Case{"Aircraft\\B737\\model.\\model.cfg", "m/Aircraft/B737/model/model.cfg"},
          Case{"Aircraft\\B737\\texture.\\", "m/Aircraft/B737/texture"},
          Case{"Aircraft\\.\\aircraft.cfg", "m/Aircraft/./aircraft.cfg"},
          Case{"Aircraft\\..\\x.air", "m/Aircraft/../x.air"},
          Case{"Aircraft\\Name \\a", "m/Aircraft/Name/a"}}) {
        // generic_string uses forward slashes on every platform, so one table of expected paths
        // serves them all.
        EXPECT_EQ(MapSimulatorPath("m", c.path).generic_string(), c.mapped) << c.path;
    }
}

}  // namespace
}  // namespace aerolane::planewright
