// The converter dialog's logic on a model of its controls: start, commands,
// Install, Remove and Assign.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "planewright/tests/module_fakes.h"
#include "planewright/ui/converter_controls.h"
#include "planewright/ui/converter_dialog.h"
#include "planewright/ui/converter_texts.h"

namespace aerolane::planewright {
namespace {

using testing::ModuleFakeAircraft;
using testing::ModuleFakeConverted;
using testing::ModuleFakeHost;
using testing::ModuleFakeRecord;
using testing::ModuleFakeWindow;
using testing::ModuleFakeWork;

// Three rules of the area list are packed in here. Region2 has no Area2, so reading stops there
// and Area3 stays out. Region3 has an empty name, so its Area1 stays out as well. What remains is
// Alitalia, Lufthansa and Delta, with the codes 0x101, 0x102 and 0x201: the region number times
// 256 plus the area number.
constexpr const char* kAreas =
    "[Region1]\r\nName=Europe\r\nArea1=Alitalia\r\nArea2=Lufthansa\r\n"
    "[Region2]\r\nName=America\r\nArea1=Delta\r\n\r\nArea3=Unreached\r\n"
    "[Region3]\r\nName=\r\nArea1=Never\r\n";

// airA gets a recognisable value so that the Install test can tell that it was copied from the
// aircraft into the new record.
AircraftRecord Aircraft(const std::string& title) {
    AircraftRecord record;
    record.title = title;
    record.airA = 0x1234;
    return record;
}

// Each test sets up the fakes first, starts the dialog, changes the model of the controls and then
// sends the command a user would cause. Changing the model alone tells the dialog nothing.
class ConverterDialogTest : public ::testing::Test {
protected:
    // The fake registry reports a full class through the host, so it needs the pointer before a
    // test can fill a class. The titles are deliberately out of alphabetical order, which lets the
    // list checks prove the sorting.
    ConverterDialogTest() {
        host_.areas = PrivateProfile::Parse(kAreas);
        converted_.host = &host_;
        for (const char* title :
             {"Boeing 737-400", "Learjet 45", "Cessna Skylane", "Airbus A321"}) {
            aircraft_.records.push_back(Aircraft(title));
        }
    }

    // Built on first use, so a test can still change the stored records, the state or the fakes'
    // results before the dialog sees them. Later calls return the same dialog.
    ConverterDialog& Dialog() {
        if (!dialog_) {
            dialog_.emplace(
                ConverterDialogParts{window_, host_, aircraft_, converted_, work_, state_});
        }
        return *dialog_;
    }
    void Start() { Dialog().Start(); }
    void Press(int control) { Dialog().Command(control, 0); }
    void SelectionChanged(int list) { Dialog().Command(list, kSelectionChanged); }

    // Only the texts, for tests that care about which messages came and in what order, not about
    // titles and flags.
    std::vector<std::string> MessageTexts() const {
        std::vector<std::string> texts;
        for (const auto& message : host_.messages) {
            texts.push_back(message.text);
        }
        return texts;
    }

    // Members are destroyed in reverse order, so dialog_ stays last: it goes away before the fakes
    // and the state it was built on.
    ModuleFakeWindow window_;
    ModuleFakeHost host_;
    ModuleFakeAircraft aircraft_;
    ModuleFakeConverted converted_;
    ModuleFakeWork work_;
    ModuleState state_;
    std::optional<ConverterDialog> dialog_;
};

TEST_F(ConverterDialogTest, StartFillsBothListsSortedAndTheAreasByRegionAndArea) {
    // The fields are class, slot, serial, area code, airA and title. Area code 0x0101 is region 1,
    // area 1, which is why the area text further down reads Alitalia.
    converted_.stored = {{2, 1, 1, 0x0101, 0, "Learjet 45"}};
    Start();

    EXPECT_EQ(window_.Texts(kConvertedListId), std::vector<std::string>{"ML - Learjet 45"});
    // The Learjet is missing here because it is already converted; the scan leaves out converted
    // titles outside internal mode.
    EXPECT_EQ(window_.Texts(kAircraftListId),
              (std::vector<std::string>{"Airbus A321", "Boeing 737-400", "Cessna Skylane"}));
    EXPECT_TRUE(window_.IsChecked(kDefaultClassRadioId));
    std::vector<std::pair<std::string, std::uint32_t>> combo;
    for (const auto& item : window_.ComboItems()) {
        combo.emplace_back(item.text, item.data);
    }
    // The entry for no area starts with a space, which sorts ahead of the letters and so keeps it
    // at index 0. Lufthansa comes after Delta although its code is lower, since the combo sorts by
    // text.
    EXPECT_EQ(combo,
              (std::vector<std::pair<std::string, std::uint32_t>>{
                  {" ---", 0}, {"Alitalia", 0x101}, {"Delta", 0x201}, {"Lufthansa", 0x102}}));
    EXPECT_EQ(window_.ComboSelection(), 0);
    // Nothing was focused by the test: the model's caret starts at 0, so the first converted
    // aircraft counts as focused and its area is shown.
    EXPECT_EQ(window_.Text(kAreaTextId), "Alitalia");
    EXPECT_TRUE(host_.messages.empty());
    for (int control : {kInstallId, kRemoveId, kAssignId}) {
        EXPECT_FALSE(window_.Enabled(control)) << control;
    }
}

TEST_F(ConverterDialogTest, InternalModeShowsTheLibraryAndIdFieldsAndListsConvertedAircraft) {
    const std::vector<int> fields = {kLibraryLabelId, kLibraryNameId, kExplicitIdLabelId,
                                     kExplicitIdId};
    converted_.stored = {{2, 1, 1, 0, 0, "Learjet 45"}};
    // Both passes use the same aircraft and stored record but a new window, because a window keeps
    // what was shown in the pass before.
    for (bool internal : {false, true}) {
        SCOPED_TRACE(internal);
        ModuleFakeWindow window;
        ModuleState state;
        state.internalMode = internal;
        ConverterDialog dialog({window, host_, aircraft_, converted_, work_, state});
        dialog.Start();
        for (int control : fields) {
            EXPECT_EQ(window.Shown(control), internal) << control;
        }
        // Four aircraft exist and one is converted. The normal list drops that one and shows 3,
        // internal mode keeps it and shows 4.
        EXPECT_EQ(window.ListCount(kAircraftListId), internal ? 4 : 3);
    }
}

// The two failures differ in what is already visible. A failed load stops before the scan, so no
// aircraft is listed; an incomplete scan still lists the 4 titles it found and stops after that.
TEST_F(ConverterDialogTest, StartStopsAtAFailedLoadOrScan) {
    struct Case {
        bool loads;
        bool scanCompletes;
        const char* message;
        int aircraftListed;
    };
    for (const Case& c : {Case{false, true, kRegistryScanFailedText, 0},
                          Case{true, false, kAircraftScanFailedText, 4}}) {
        ModuleFakeWindow window;
        ModuleFakeHost host;
        // The areas are supplied here too, so that the empty combo checked below comes from the
        // early stop and not from a lack of areas.
        host.areas = PrivateProfile::Parse(kAreas);
        // Both results are set on each pass, because converted_ and aircraft_ are shared and would
        // otherwise carry the failure of the first case into the second.
        converted_.loadResult = c.loads;
        aircraft_.complete = c.scanCompletes;
        ConverterDialog dialog({window, host, aircraft_, converted_, work_, state_});
        dialog.Start();
        ASSERT_EQ(host.messages.size(), 1U);
        EXPECT_EQ(host.messages[0].title, kErrorTitleText);
        EXPECT_EQ(host.messages[0].text, c.message);
        EXPECT_EQ(host.messages[0].flags, kMessageOk);
        EXPECT_EQ(window.ListCount(kAircraftListId), c.aircraftListed);
        // What follows the scan did not run.
        EXPECT_FALSE(window.IsChecked(kDefaultClassRadioId));
        EXPECT_EQ(window.ComboCount(), 0);
    }
}

TEST_F(ConverterDialogTest, SelectionChangesEnableTheButtonsAndShowTheFocusedArea) {
    converted_.stored = {{2, 1, 1, 0, 0, "Learjet 45"}, {1, 1, 1, 0x201, 0, "Cessna Skylane"}};
    Start();
    // Selecting only changes the model. The buttons follow when the selection notification is
    // sent, so each selection here is paired with one.
    window_.Select(kAircraftListId, "Airbus A321");
    SelectionChanged(kAircraftListId);
    EXPECT_TRUE(window_.Enabled(kInstallId));
    EXPECT_FALSE(window_.Enabled(kRemoveId));

    window_.Select(kConvertedListId, "SL - Cessna Skylane");
    // Selection and focus are separate in the model. The list holds the Learjet at 0 and the
    // Cessna at 1, and the caret starts at 0, so without this line the Learjet, which has no area,
    // would be the focused one.
    window_.Focus(kConvertedListId, "SL - Cessna Skylane");
    SelectionChanged(kConvertedListId);
    EXPECT_TRUE(window_.Enabled(kRemoveId));
    EXPECT_TRUE(window_.Enabled(kAssignId));
    EXPECT_EQ(window_.Text(kAreaTextId), "Delta");

    // A click notification (0) on a list changes nothing.
    window_.Deselect(kAircraftListId, 0);
    Press(kAircraftListId);
    // Install stays enabled although nothing is selected any more, which shows that the buttons
    // are worked out on a selection change and not on a click.
    EXPECT_TRUE(window_.Enabled(kInstallId));
}

TEST_F(ConverterDialogTest, DoneEndsWithOneHelpOpensTheHelpAndOtherIdsDoNothing) {
    Start();
    for (int control : {2, 1019, kAreaComboId}) {
        Press(control);
    }
    EXPECT_FALSE(window_.Ended());
    Press(kHelpId);
    EXPECT_EQ(host_.helpCalls, 1);
    Press(kDoneId);
    // Ended() is an optional, and an empty one does not equal 1, so this checks both that the
    // dialog ended and the result it ended with.
    EXPECT_EQ(window_.Ended(), 1);
}

TEST_F(ConverterDialogTest, InstallingThreeMediumLinersGivesSlotsOneToThree) {
    Start();
    for (const char* title : {"Airbus A321", "Boeing 737-400", "Cessna Skylane"}) {
        window_.Select(kAircraftListId, title);
    }
    // No class is checked and no area chosen by the test, so the defaults from Start apply: the
    // default radio button, which gives class 2, and the combo's first entry with code 0.
    Press(kInstallId);

    // Each log entry reads title, class, id. The ids count up because each finished conversion
    // occupies its serial before the next one asks for a free number.
    EXPECT_EQ(work_.calls,
              (std::vector<std::string>{"convert Airbus A321 2 1", "convert Boeing 737-400 2 2",
                                        "convert Cessna Skylane 2 3"}));
    EXPECT_EQ(window_.Texts(kConvertedListId),
              (std::vector<std::string>{"ML - Airbus A321", "ML - Boeing 737-400",
                                        "ML - Cessna Skylane"}));
    EXPECT_EQ(window_.Texts(kAircraftListId), std::vector<std::string>{"Learjet 45"});
    // An ASSERT and not an EXPECT, because the loop below indexes three records and must not run
    // with fewer.
    ASSERT_EQ(converted_.records.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        const ModuleFakeRecord& record = converted_.records[static_cast<std::size_t>(i)];
        EXPECT_EQ(record.classNumber, 2);
        EXPECT_EQ(record.slot, i + 1);
        EXPECT_EQ(record.serial, i + 1);
        EXPECT_EQ(record.areaCode, 0);
        EXPECT_EQ(record.airA, 0x1234U);
    }
    EXPECT_EQ(converted_.counts[2], 3);
    EXPECT_TRUE(converted_.changed);
    EXPECT_TRUE(state_.convertedThisRun);
    EXPECT_FALSE(window_.Enabled(kInstallId));
    // Each aircraft counts for three steps, so three aircraft give a maximum of 9 and the bar
    // moves 0, 3, 6, 9.
    EXPECT_EQ(window_.ProgressMaximum(), 9);
    EXPECT_EQ(window_.Progress(), (std::vector<int>{0, 3, 6, 9}));
    // During the work the progress bar takes the place of Done. The two lines after this check
    // that both are back to normal afterwards.
    EXPECT_TRUE(window_.ProgressShownWithoutDone());
    EXPECT_FALSE(window_.Shown(kProgressId));
    EXPECT_TRUE(window_.Shown(kDoneId));
}

TEST_F(ConverterDialogTest, InstallTakesTheCheckedClassAndTheChosenArea) {
    Start();
    // Checking one class radio clears the others in the model, so the default set by Start no
    // longer applies. This button stands for class 14.
    window_.Check(1018);
    window_.SelectComboText("Delta");
    window_.Select(kAircraftListId, "Learjet 45");
    Press(kInstallId);
    ASSERT_EQ(converted_.records.size(), 1U);
    EXPECT_EQ(converted_.records[0].classNumber, 14);
    // 513 is 0x201, which is 2 * 256 + 1: region 2, area 1, the code stored with Delta in the
    // combo.
    EXPECT_EQ(converted_.records[0].areaCode, 513);
    EXPECT_EQ(window_.Texts(kConvertedListId), std::vector<std::string>{"GR - Learjet 45"});
}

// The failed aircraft leaves the simulator list without appearing among the converted ones, and
// the record added for it is taken back. The run goes on with the next selected aircraft.
TEST_F(ConverterDialogTest, AFailedConversionLeavesTheListAndNoRecord) {
    work_.failConvert = {"Boeing 737-400"};
    Start();
    window_.Select(kAircraftListId, "Boeing 737-400");
    window_.Select(kAircraftListId, "Learjet 45");
    Press(kInstallId);
    EXPECT_EQ(window_.Texts(kAircraftListId),
              (std::vector<std::string>{"Airbus A321", "Cessna Skylane"}));
    EXPECT_EQ(window_.Texts(kConvertedListId), std::vector<std::string>{"ML - Learjet 45"});
    ASSERT_EQ(converted_.records.size(), 1U);
    EXPECT_EQ(converted_.records[0].title, "Learjet 45");
    // The failed one took no serial: the next one got 1.
    EXPECT_EQ(converted_.records[0].serial, 1);
}

TEST_F(ConverterDialogTest, InstallWorksInBatchesOfTenUntilTheSelectionIsEmpty) {
    aircraft_.records.clear();
    for (int i = 0; i < 23; ++i) {
        // Numbers from 100 to 122 all have three digits, so the list's text order is also the
        // numeric order. With 0 to 22, Plane 10 would sort before Plane 2.
        aircraft_.records.push_back(Aircraft("Plane " + std::to_string(100 + i)));
    }
    Start();
    window_.SelectAll(kAircraftListId);
    Press(kInstallId);
    EXPECT_EQ(window_.ListCount(kAircraftListId), 0);
    EXPECT_EQ(window_.ListCount(kConvertedListId), 23);
    // 23 aircraft at three steps each make 69. The maximum covers the whole selection and not one
    // batch of ten.
    EXPECT_EQ(window_.ProgressMaximum(), 69);
    EXPECT_EQ(window_.Progress().back(), 69);
    // Serials follow the list's order across the batches.
    EXPECT_EQ(work_.calls[10], "convert Plane 110 2 11");
    EXPECT_EQ(work_.calls[22], "convert Plane 122 2 23");
}

// There are two ways to get no place for an aircraft: no free serial in the class, or a registry
// that cannot add a record. In both cases nothing is converted, yet the aircraft leaves the
// simulator list, which drops from 4 to 3.
TEST_F(ConverterDialogTest, AFullClassOrNoRecordSkipsTheAircraft) {
    // Serials run from 1 to 255, so this takes every number of class 2 and the search for a free
    // one returns -1.
    for (int serial = 1; serial <= 255; ++serial) {
        converted_.stored.push_back({2, serial, serial, 0, 0, "Old " + std::to_string(serial)});
    }
    Start();
    window_.Select(kAircraftListId, "Learjet 45");
    Press(kInstallId);
    EXPECT_TRUE(work_.calls.empty());
    EXPECT_EQ(window_.ListCount(kAircraftListId), 3);
    EXPECT_EQ(host_.messages.size(), 1U);  // the registry's own message

    // A second dialog reloads the now empty stored list on Start, so serials are free again and
    // only the refused Append can stop the conversion.
    converted_.stored.clear();
    converted_.appendResult = false;
    ModuleFakeWindow window;
    ConverterDialog dialog({window, host_, aircraft_, converted_, work_, state_});
    dialog.Start();
    window.Select(kAircraftListId, "Learjet 45");
    dialog.Command(kInstallId, 0);
    EXPECT_TRUE(work_.calls.empty());
    EXPECT_EQ(window.ListCount(kAircraftListId), 3);
}

// First two installs with an explicit id, then one with a library name and the id field empty. A
// named library still gets a record, but no list entry, no count and no mark that something was
// converted.
TEST_F(ConverterDialogTest, InternalModeIdsCountUpAndANamedLibraryAddsNoEntry) {
    state_.internalMode = true;
    Start();
    // The id applies to the first aircraft of the run, and the next one gets the id after it: 7,
    // then 8.
    window_.SetText(kExplicitIdId, "7");
    window_.Select(kAircraftListId, "Airbus A321");
    window_.Select(kAircraftListId, "Boeing 737-400");
    Press(kInstallId);
    EXPECT_EQ(work_.calls,
              (std::vector<std::string>{"convert Airbus A321 2 7", "convert Boeing 737-400 2 8"}));
    EXPECT_EQ(converted_.records.size(), 2U);
    EXPECT_EQ(window_.ListCount(kConvertedListId), 2);

    work_.calls.clear();
    window_.SetText(kLibraryNameId, "ORB\\Aerlan\\Scenery\\Mine.BGL");
    // An empty field reads as 0, which means no explicit id, so the next free serial is used.
    window_.SetText(kExplicitIdId, "");
    window_.Select(kAircraftListId, "Cessna Skylane");
    // Cleared by hand so that the check below tells only about the install into the named library.
    state_.convertedThisRun = false;
    Press(kInstallId);
    EXPECT_EQ(work_.calls, std::vector<std::string>{
                               "convert Cessna Skylane 2 1 ORB\\Aerlan\\Scenery\\Mine.BGL"});
    EXPECT_EQ(window_.ListCount(kConvertedListId), 2);
    EXPECT_FALSE(state_.convertedThisRun);
    // Serials 7 and 8 are taken, 1 is the smallest free one; not counted.
    EXPECT_EQ(converted_.counts[2], 2);
    EXPECT_EQ(converted_.records.size(), 3U);
}

// The records are checked in the order they were stored, not in the order of the sorted list, so
// index 2 is the unselected Airbus, which keeps code 0.
TEST_F(ConverterDialogTest, AssignStoresTheCodeForEverySelectedAircraft) {
    converted_.stored = {{2, 1, 1, 0, 0, "Learjet 45"},
                         {2, 2, 2, 0, 0, "Cessna Skylane"},
                         {2, 3, 3, 0, 0, "Airbus A321"}};
    Start();
    Press(kAssignId);  // nothing selected: nothing
    EXPECT_FALSE(converted_.changed);

    window_.SelectComboText("Delta");
    window_.Select(kConvertedListId, "ML - Learjet 45");
    window_.Select(kConvertedListId, "ML - Cessna Skylane");
    // In the sorted list the Airbus is at index 0, where the caret starts, and it gets no area.
    // The focus has to move to a changed aircraft for the area text to show Delta.
    window_.Focus(kConvertedListId, "ML - Learjet 45");
    Press(kAssignId);
    EXPECT_EQ(converted_.records[0].areaCode, 513);
    EXPECT_EQ(converted_.records[1].areaCode, 513);
    EXPECT_EQ(converted_.records[2].areaCode, 0);
    EXPECT_TRUE(converted_.changed);
    EXPECT_EQ(window_.Text(kAreaTextId), "Delta");
}

TEST_F(ConverterDialogTest, RemoveGivesTheAircraftBackAndKeepsTheNumbering) {
    converted_.stored = {{2, 1, 1, 0, 0, "Learjet 45"},
                         {2, 2, 2, 0, 0, "Cessna Skylane"},
                         {2, 3, 3, 0, 0, "Airbus A321"}};
    Start();
    window_.Select(kConvertedListId, "ML - Learjet 45");
    Press(kRemoveId);
    // The object is removed first, by class and slot, and then the textures, by class and serial.
    // Both numbers are 1 here; the next test keeps them apart.
    EXPECT_EQ(work_.calls, (std::vector<std::string>{"remove 2 1", "textures 2 1 Learjet 45"}));
    EXPECT_EQ(converted_.forgotten, std::vector<std::string>{"2 1"});
    EXPECT_EQ(window_.Texts(kConvertedListId),
              (std::vector<std::string>{"ML - Airbus A321", "ML - Cessna Skylane"}));
    EXPECT_EQ(window_.Texts(kAircraftListId),
              (std::vector<std::string>{"Boeing 737-400", "Learjet 45"}));
    ASSERT_EQ(converted_.records.size(), 2U);
    // The slots close up and the serials stay: the Cessna goes from slot 2 to 1 but keeps serial
    // 2, and the Airbus goes from slot 3 to 2.
    EXPECT_EQ(converted_.records[0].slot, 1);
    EXPECT_EQ(converted_.records[0].serial, 2);
    EXPECT_EQ(converted_.records[1].slot, 2);
    EXPECT_FALSE(window_.Enabled(kRemoveId));
    EXPECT_EQ(window_.Progress(), (std::vector<int>{0, 3}));
    EXPECT_TRUE(host_.messages.empty());
}

// After earlier removals a record's slot and serial differ: the object
// goes by slot, the textures by serial, and a conversion into the freed
// serial moves the class's later slots up.
TEST_F(ConverterDialogTest, RemoveAndInstallKeepSlotsAndSerialsApart) {
    // A null label or title skips that step, so each case either removes or installs.
    struct Case {
        const char* what;
        const char* removeLabel;   // or null
        const char* installTitle;  // or null
        std::vector<std::string> calls;
        std::vector<std::pair<int, int>> slotSerial;  // left, in list order
    };
    const std::vector<Case> cases = {
        {"remove slot 2 serial 1",
         "ML - Learjet 45",
         nullptr,
         {"remove 2 2", "textures 2 1 Learjet 45"},
         {{1, 3}}},
        {"remove slot 1 serial 3",
         "ML - Cessna Skylane",
         nullptr,
         {"remove 2 1", "textures 2 3 Cessna Skylane"},
         {{1, 1}}},
        {"install into serial 2",
         nullptr,
         "Airbus A321",
         {"convert Airbus A321 2 2"},
         {{1, 3}, {3, 1}, {2, 2}}},
    };
    for (const Case& c : cases) {
        ModuleFakeWindow window;
        ModuleFakeConverted converted;
        converted.host = &host_;
        // The starting point has slot and serial crossed: the Cessna at slot 1 with serial 3, the
        // Learjet at slot 2 with serial 1. Serial 2 is free, so the install case takes id 2,
        // pushes the Learjet from slot 2 to 3 and leaves the Cessna at slot 1.
        converted.stored = {{2, 1, 3, 0, 0, "Cessna Skylane"}, {2, 2, 1, 0, 0, "Learjet 45"}};
        ModuleFakeWork work;
        ModuleState state;
        ConverterDialog dialog({window, host_, aircraft_, converted, work, state});
        dialog.Start();
        if (c.removeLabel != nullptr) {
            window.Select(kConvertedListId, c.removeLabel);
            dialog.Command(kRemoveId, 0);
        }
        if (c.installTitle != nullptr) {
            window.Select(kAircraftListId, c.installTitle);
            dialog.Command(kInstallId, 0);
        }
        EXPECT_EQ(work.calls, c.calls) << c.what;
        std::vector<std::pair<int, int>> left;
        for (const ModuleFakeRecord& record : converted.records) {
            // Records are read in storage order, so the newly installed aircraft comes last even
            // though its slot lies in the middle.
            left.emplace_back(record.slot, record.serial);
        }
        EXPECT_EQ(left, c.slotSerial) << c.what;
    }
}

TEST_F(ConverterDialogTest, RemovingAnAircraftWhoseFolderIsGoneAsksFirst) {
    // This title is not among the scanned aircraft, and that is what makes the dialog ask before
    // removing.
    converted_.stored = {{2, 1, 1, 0, 0, "Gone Plane"}};
    // 7 is the No answer. It runs first because it leaves the record in place; each Start then
    // loads the stored record anew.
    for (int answer : {7, kAnswerYes}) {
        SCOPED_TRACE(answer);
        ModuleFakeWindow window;
        ModuleFakeHost host;
        host.answers = {answer};
        work_.calls.clear();
        ConverterDialog dialog({window, host, aircraft_, converted_, work_, state_});
        dialog.Start();
        window.Select(kConvertedListId, "ML - Gone Plane");
        dialog.Command(kRemoveId, 0);
        ASSERT_EQ(host.messages.size(), 1U);
        EXPECT_EQ(host.messages[0].title, kRemoveTitleText);
        EXPECT_EQ(host.messages[0].text,
                  std::string(kRemoveQuestionHead) + "Gone Plane" + kRemoveQuestionTail);
        EXPECT_EQ(host.messages[0].flags, kMessageYesNo);
        // Either way it leaves the list; only Yes removes it, and it does
        // not come back to the simulator list.
        EXPECT_EQ(window.ListCount(kConvertedListId), 0);
        EXPECT_EQ(window.ListCount(kAircraftListId), 4);
        // After No the record is still there and no work was logged; after Yes the record is gone
        // and work was done.
        EXPECT_EQ(converted_.Find("Gone Plane").has_value(), answer != kAnswerYes);
        EXPECT_EQ(work_.calls.empty(), answer != kAnswerYes);
    }
}

TEST_F(ConverterDialogTest, AFailedRemovalIsToldAndTheItemKeptUnselected) {
    converted_.stored = {{2, 1, 1, 0, 0, "Learjet 45"}, {3, 1, 1, 0, 0, "Cessna Skylane"}};
    work_.failRemove = true;
    Start();
    window_.SelectAll(kConvertedListId);
    Press(kRemoveId);
    // The Learjet is stored first but reported second, so the messages do not follow the order of
    // the stored records.
    EXPECT_EQ(MessageTexts(),
              (std::vector<std::string>{"\n\nAircraft\n\nCessna Skylane\n\ncannot be removed!",
                                        "\n\nAircraft\n\nLearjet 45\n\ncannot be removed!"}));
    EXPECT_EQ(window_.ListCount(kConvertedListId), 2);
    // The items stay but lose their selection, so pressing Remove again would not take them up a
    // second time.
    EXPECT_EQ(window_.SelectedCount(kConvertedListId), 0);
    EXPECT_EQ(converted_.records.size(), 2U);
    EXPECT_TRUE(converted_.forgotten.empty());
}

}  // namespace
}  // namespace aerolane::planewright
