// The dialog on the real registry (in-memory files): what Install, Assign
// and Done leave in Aircraft.REG, the station files and Areas.REG.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/registry/converted_registry.h"
#include "planewright/registry/registry_layout.h"
#include "planewright/tests/module_fakes.h"
#include "planewright/tests/registry_fake_storage.h"
#include "planewright/ui/converter_commands.h"
#include "planewright/ui/converter_controls.h"
#include "planewright/ui/converter_dialog.h"
#include "planewright/ui/converter_texts.h"
#include "planewright/ui/registry_parts.h"

namespace aerolane::planewright {
namespace {

using testing::ModuleFakeAircraft;
using testing::ModuleFakeHost;
using testing::ModuleFakeWindow;
using testing::ModuleFakeWork;
using testing::RegistryFakeStorage;

// Each test gets its own registry over in-memory files, with a fake host, aircraft list and
// conversion work around it. The constructor runs the converter's start once, and OpenWith then
// plays a whole session up to Done. What a test checks after OpenWith is therefore what Done left
// behind, not the dialog's passing state.
class ModuleRegistryPartsTest : public ::testing::Test {
protected:
    ModuleRegistryPartsTest() {
        // An area's code is its region number times 256 plus its place there, so Delta, the first
        // area of Region2, is 2 * 256 + 1 = 513. The assign test depends on this layout.
        host_.areas =
            PrivateProfile::Parse("[Region1]\nName=E\nArea1=A\n[Region2]\nName=W\nArea1=Delta\n");
        for (const char* title : {"Alpha", "Bravo", "Charlie"}) {
            AircraftRecord record;
            record.title = title;
            aircraft_.records.push_back(record);
        }
        StartConverter(Parts(), 0);
    }

    ConverterCommandParts Parts() { return {host_, aircraft_, converted_, work_, state_}; }

    // Opens the converter; `inDialog` runs on the dialog between its start
    // and Done.
    void OpenWith(const std::function<void(ModuleFakeWindow&, ConverterDialog&)>& inDialog) {
        // The callback captures `inDialog` by reference, so it is only good while OpenWith runs;
        // each call puts a fresh one in its place before opening.
        host_.onDialog = [&] {
            ModuleFakeWindow window;
            ConverterDialog dialog({window, host_, aircraft_, converted_, work_, state_});
            dialog.Start();
            inDialog(window, dialog);
            // Done goes through the same Command path as the buttons the tests press, so every
            // session ends in the save decision even when `inDialog` does nothing.
            dialog.Command(kDoneId, 0);
        };
        OpenConverter(Parts(), 0);
    }

    // The order of these members matters: registry_ is built on storage_, and converted_ on
    // registry_ and host_, so each must be declared after what it is built from.
    RegistryFakeStorage storage_;
    ConvertedRegistry registry_{storage_};
    ModuleFakeHost host_;
    ModuleFakeAircraft aircraft_;
    RegistryConvertedAircraft converted_{registry_, host_};
    ModuleFakeWork work_;
    ModuleState state_;
};

TEST_F(ModuleRegistryPartsTest, ThreeMediumLinersAreWrittenOnDoneWithTheirStations) {
    ASSERT_TRUE(state_.registryUsable);
    OpenWith([](ModuleFakeWindow& window, ConverterDialog& dialog) {
        window.SelectAll(kAircraftListId);
        dialog.Command(kInstallId, 0);
    });
    // Station names are two digits of class and four of slot: class 2 with slots 1 to 3 gives
    // 020001 to 020003.
    for (const char* path : {"ORB\\Common\\020001.STA", "ORB\\Common\\020002.STA",
                             "ORB\\Common\\020003.STA", kAreaIndexPath}) {
        EXPECT_TRUE(storage_.files.contains(path)) << path;
    }
    const std::vector<std::uint8_t> file = storage_.File(kRegistryPath);
    // The exact size shows that no blank or half-filled record was saved beside the three.
    ASSERT_EQ(file.size(), kRegistryHeaderSize + 3 * kConvertedRecordSize);
    const RegistryHeader header = DecodeRegistryHeader(file);
    EXPECT_EQ(header.count[2], 3U);
    EXPECT_EQ(header.highestSlot[2], 3U);
    const std::vector<ConvertedRecord> records = DecodeConvertedRecords(file);
    for (std::size_t i = 0; i < records.size(); ++i) {
        EXPECT_EQ(records[i].slot, i + 1);
        EXPECT_EQ(records[i].serial, i + 1);
    }
    ASSERT_EQ(host_.messages.size(), 1U);
    EXPECT_EQ(host_.messages[0].text, kRestartText);
}

TEST_F(ModuleRegistryPartsTest, AFailedConversionIsBackOnReopenAndAnAssignIsKept) {
    work_.failConvert = {"Bravo"};
    OpenWith([](ModuleFakeWindow& window, ConverterDialog& dialog) {
        window.SelectAll(kAircraftListId);
        dialog.Command(kInstallId, 0);
        // The failed aircraft leaves the list together with the converted ones; only the next
        // opening offers it again.
        EXPECT_EQ(window.ListCount(kAircraftListId), 0);
    });
    OpenWith([](ModuleFakeWindow& window, ConverterDialog& dialog) {
        EXPECT_EQ(window.Texts(kAircraftListId), std::vector<std::string>{"Bravo"});
        EXPECT_EQ(window.Texts(kConvertedListId),
                  (std::vector<std::string>{"ML - Alpha", "ML - Charlie"}));
        window.SelectComboText("Delta");
        window.Select(kConvertedListId, "ML - Charlie");
        window.Focus(kConvertedListId, "ML - Charlie");
        dialog.Command(kAssignId, 0);
        EXPECT_EQ(window.Text(kAreaTextId), "Delta");
    });
    // The records are decoded from the stored file, so the check covers the save and not just the
    // list in memory. Bravo left no record, which puts Charlie at index 1.
    const std::vector<ConvertedRecord> records =
        DecodeConvertedRecords(storage_.File(kRegistryPath));
    ASSERT_EQ(records.size(), 2U);
    EXPECT_EQ(records[1].title, "Charlie");
    EXPECT_EQ(records[1].areaCode, 513);
}

TEST_F(ModuleRegistryPartsTest, DoneWithoutChangeLeavesTheFilesAlone) {
    // The fixture's start has already opened the registry, and opening one without a file creates
    // it. Clearing the log leaves only what the session itself writes.
    storage_.written.clear();
    OpenWith([](ModuleFakeWindow&, ConverterDialog&) {});
    EXPECT_TRUE(storage_.written.empty());
    EXPECT_TRUE(host_.messages.empty());
}

TEST_F(ModuleRegistryPartsTest, AFailedSaveClearsChangedAndIsNotTold) {
    storage_.failing.insert(kRegistryPath);
    OpenWith([](ModuleFakeWindow& window, ConverterDialog& dialog) {
        window.Select(kAircraftListId, "Alpha");
        dialog.Command(kInstallId, 0);
    });
    // SaveAll on its own keeps the changed flag when the registry file cannot be replaced, so this
    // checks the dialog's path and not the registry's: after Done the flag is down all the same.
    EXPECT_FALSE(registry_.Changed());
    ASSERT_EQ(host_.messages.size(), 1U);  // only the restart question
    EXPECT_EQ(host_.messages[0].text, kRestartText);
}

TEST_F(ModuleRegistryPartsTest, SerialFailuresAreToldAndSkipTheAircraft) {
    struct Case {
        std::uint32_t serialOfOld;
        int oldCount;
        const char* text;
    };
    // Serial 300 lies above the 255 a class can number, so the scan gives up on the registry. In
    // the second case serials 1 to 255 are all taken, so the scan succeeds but finds no room.
    for (const Case& c :
         {Case{300, 1, kRegistryScanFailedText},
          Case{0, 255, "\n\n\n\nNo room for other aeroplanes in the selected class!"}}) {
        std::vector<ConvertedRecord> old;
        for (int i = 0; i < c.oldCount; ++i) {
            ConvertedRecord record;
            record.classNumber = 2;
            // A serialOfOld of 0 means that the old records are numbered 1, 2, 3 and so on.
            record.serial = c.serialOfOld != 0 ? c.serialOfOld : static_cast<std::uint32_t>(i + 1);
            record.slot = record.serial;
            record.title = "Old " + std::to_string(i);
            old.push_back(record);
        }
        const std::vector<std::uint8_t> file = EncodeRegistryFile(RegistryHeader{}, old);
        // The file is swapped underneath a registry that has already started, so the case only
        // works because opening the converter loads the records again. The header stays all zero,
        // as the outcome hangs on the records and not on the counters.
        storage_.files[kRegistryPath] = file;
        host_.messages.clear();
        work_.calls.clear();
        OpenWith([](ModuleFakeWindow& window, ConverterDialog& dialog) {
            window.Select(kAircraftListId, "Alpha");
            dialog.Command(kInstallId, 0);
        });
        // The serial is sought before any conversion work starts, so a failure must leave the work
        // untouched.
        EXPECT_TRUE(work_.calls.empty());
        ASSERT_FALSE(host_.messages.empty());
        EXPECT_EQ(host_.messages[0].title, kErrorTitleText);
        EXPECT_EQ(host_.messages[0].text, c.text);
    }
}

}  // namespace
}  // namespace aerolane::planewright
