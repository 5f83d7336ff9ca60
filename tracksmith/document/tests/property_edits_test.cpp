/*
 * Checks what a document's property edits show in their dialogs and what they store afterwards. A
 * small airport file is built in memory and loaded, and a recording host stands in for the
 * dialogs: a test gives it a function that changes the form and returns true for OK or false for
 * Cancel. The tests then compare the stored values, the object counts, the modified mark and the
 * hints sent to a recording view. A second fixture repeats this for files with special ids, where
 * the class word is read differently.
 */
#include "tracksmith/document/property_edits.h"

#include <gtest/gtest.h>

#include <cstring>

#include "tracksmith/document/tests/document_test_support.h"
#include "tracksmith/document/tests/recording_host.h"

namespace aerolane::tracksmith {
namespace {

using testing::FileBuilder;
using testing::Load;
using testing::RecordingHost;
using testing::RecordingObserver;
using testing::Slot;
using testing::StaticData;
using testing::TestRecord;
using testing::TrackData;

// The generated mark is the top bit, 0x8000, of the same word that holds the class bits, so this
// is 0x8002.
constexpr std::uint16_t kGeneratedSmallLiner = OBJ_GENERATED | 0x0002;
// Serves for both centre of gravity and pitch. The forms show it as -32768.0 m and -180.0 degrees,
// the lowest value of either scale.
constexpr std::int32_t kIgnore = kIgnoreAngle;

// Both angle and height start at the ignore value, so a test can tell an untouched field from a
// stored one.
TestRecord TrackRecord(std::int32_t tag, std::uint16_t classWord, std::uint16_t areaCode = 0) {
    return {classWord, TrackData(tag), areaCode, kIgnore, kIgnore};
}
// The density mask is the little-endian 32-bit word at byte 4 of the data; the tests read it back
// from the same offset.
TestRecord StaticRecord(std::int32_t tag, std::uint16_t classWord, std::uint32_t density) {
    TestRecord record{classWord, StaticData(tag), 0, 0, 0};
    StoreLEUnchecked<std::uint32_t>(record.data.data() + 4, density);
    return record;
}

// Slot 0 is runway 36L (lists 0, 1), slot 1 the ground slot (statics in
// list 2, ground tracks in list 3).
std::vector<std::uint8_t> EditFile(std::uint32_t extraFlags = 0,
                                   std::uint16_t specialWord = 0x1004) {
    // Seven objects, tagged 1 to 7 in file order. Tags 2 and 6 carry the generated mark, which
    // gives the 2 generated and 5 manual objects that the count checks start from.
    FileBuilder file;
    AirportHeader& h = file.Header();
    h.runwaySlots[0] = Slot(36, 1);
    h.runwaySlots[1] = Slot(255);
    h.latitude = 5000895;
    h.longitude = -149180520;
    h.channelDelay = 89;
    // "Test Field" fills bytes 0 to 9 and its terminator byte 10, so the filler starts at 11 and
    // shows whether a shorter name disturbs the rest of the field.
    std::memset(h.name + 11, 'Z', sizeof h.name - 11);  // bytes behind the terminator
    // Or-ed in, so flags the builder has already set survive. The two object flags agree with the
    // lists added below.
    h.flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS | extraFlags;
    file.AddList(0, {TrackRecord(1, 0x0001, 257), TrackRecord(2, kGeneratedSmallLiner),
                     TrackRecord(3, specialWord, 257)});
    // Area code 999 is deliberately absent from ThreeAreas, for the test of a code that matches no
    // entry.
    file.AddList(1, {TrackRecord(4, 0x0001, 999)});
    file.AddList(2, {StaticRecord(5, 0x0001, 7), StaticRecord(6, OBJ_GENERATED | 0x0004, 2)});
    file.AddList(3, {TrackRecord(7, 0x4000)});
    return file.Bytes();
}

// Two regions with three airlines between them. The track form merges them into one list sorted by
// name behind " none", so the indexes are 1 Alitalia, 2 Delta and 3 Lufthansa, whatever the
// region.
std::vector<AreaRegion> ThreeAreas() {
    return {{1, "Europe", {{"Lufthansa", 257}, {"Alitalia", 258}}},
            {2, "America", {{"Delta", 513}}}};
}

// Opens a fresh normal-form file before each test. Tests that loop over cases call Open again, so
// one case cannot influence the next.
class PropertyEditTest : public ::testing::Test {
protected:
    // Safe to call repeatedly: the old contents go first, and registering the view again must not
    // double its hints. The view is added after loading, so its record is empty after the first
    // Open. A later Open does not clear that record, so loops that check hints do it themselves. A
    // failed assertion here leaves only this function, not a test body that called it.
    void Open(std::uint32_t extraFlags = 0, std::uint16_t specialWord = 0x1004) {
        doc_.DeleteContents();
        ASSERT_TRUE(Load(doc_, EditFile(extraFlags, specialWord)).Opened());
        doc_.AddObserver(&view_);
        host_.areas = ThreeAreas();
    }
    void SetUp() override { Open(); }

    // Gives null when the list is shorter than asked. Open replaces the contents, so a pointer
    // from here has to be fetched again after it.
    TrafficObject* Object(int list, int ordinal) const {
        TrafficObject* o = doc_.ListHead(list);
        for (int i = 0; i < ordinal && o != nullptr; ++i) {
            o = o->Next();
        }
        return o;
    }
    // Keeps the order of arrival and drops the objects, for tests where only the sequence matters.
    std::vector<int> Hints() const {
        std::vector<int> hints;
        for (const auto& [hint, object] : view_.seen) {
            hints.push_back(hint);
        }
        return hints;
    }

    // Declared before the host because the host is built from it. Members are destroyed in reverse
    // order, so the document also outlives the view and the host.
    CTracksmithDoc doc_;
    RecordingObserver view_;
    RecordingHost host_{doc_};
};

// Runs in both modes because only the visibility of the special id box may depend on the mode; the
// other values must be the same.
TEST_F(PropertyEditTest, AirportDialogShowsTheStoredValues) {
    doc_.SetIcaoId("LFPO");
    for (const int mode : {0, 1}) {
        host_.internalMode = mode;
        EXPECT_FALSE(doc_.EditAirportProperties());
        ASSERT_TRUE(host_.shownAirport);
        const AirportForm& form = *host_.shownAirport;
        EXPECT_EQ(form.icaoId, "LFPO");
        EXPECT_EQ(form.name, "Test Field");
        // 89 / 60 is 1.48, shown as 1.
        EXPECT_EQ(form.channelDelayMinutes, 1);  // 89 s
        EXPECT_EQ(form.latitude, (Dms{45, 0, 0, false}));
        // The stored sign moves into the last member, and the degrees, minutes and seconds stay
        // positive.
        EXPECT_EQ(form.longitude, (Dms{12, 30, 15, true}));
        EXPECT_EQ(form.specialIdsShown, mode != 0);
    }
}

// Each field is compared and stored by itself. The "all" case fills the form in reverse, yet the
// hints must come as name, delay, position, position: the order belongs to the document, not to
// the dialog. Latitude and longitude each send their own position hint.
TEST_F(PropertyEditTest, AirportStoresOnlyWhatChangedInOrder) {
    struct Case {
        const char* what;
        void (*edit)(AirportForm&);
        std::vector<int> hints;
    };
    const Case cases[] = {
        {"nothing", [](AirportForm&) {}, {}},
        {"name", [](AirportForm& f) { f.name = "\xC3\x89vora"; }, {HINT_AIRPORT_NAME}},
        {"delay", [](AirportForm& f) { f.channelDelayMinutes = 2; }, {HINT_CHANNEL_DELAY}},
        {"latitude",
         [](AirportForm& f) {
             f.latitude = {12, 30, 15, true};
         },
         {HINT_AIRPORT_POSITION}},
        {"longitude",
         [](AirportForm& f) { f.longitude.negative = false; },
         {HINT_AIRPORT_POSITION}},
        {"all",
         [](AirportForm& f) {
             f.longitude = {1, 2, 3, false};
             f.latitude = {4, 5, 6, false};
             f.channelDelayMinutes = 0;
             f.name = "Orly";
         },
         {HINT_AIRPORT_NAME, HINT_CHANNEL_DELAY, HINT_AIRPORT_POSITION, HINT_AIRPORT_POSITION}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        view_.seen.clear();
        host_.airportDialog = [&c](AirportForm& form) {
            c.edit(form);
            return true;
        };
        // The return value, the hints and the modified mark must agree: with no field changed, all
        // three stay empty or false.
        EXPECT_EQ(doc_.EditAirportProperties(), !c.hints.empty());
        EXPECT_EQ(Hints(), c.hints);
        EXPECT_EQ(doc_.IsModified(), !c.hints.empty());
        // The object sent along depends on the hint: the delay travels as a value in seconds, 120
        // for 2 minutes, while the others point to the document's own header. Asking for the wrong
        // kind throws and fails the test.
        for (const auto& [hint, object] : view_.seen) {
            if (hint == HINT_CHANNEL_DELAY) {
                EXPECT_EQ(std::get<ChannelDelayValue>(object).seconds, doc_.Header().channelDelay);
            } else {
                EXPECT_EQ(std::get<const AirportHeader*>(object), &doc_.Header());
            }
        }
        // The form shown now is what was entered.
        EXPECT_FALSE(doc_.EditAirportProperties());
        // The dialog function is still set and enters the same values again, so the second edit
        // finds nothing to store. Applying the edit to the shown form must not alter it either,
        // which proves that the values survive the conversion both ways.
        AirportForm expected = *host_.shownAirport;
        c.edit(expected);
        EXPECT_EQ(*host_.shownAirport, expected);
    }
}

// The name arrives as UTF-8 and is stored with one byte per character, so the two bytes C3 89
// become C9. The new name and its terminator take 6 bytes, so "ield" from the old name remains
// from byte 6 on.
TEST_F(PropertyEditTest, AirportConversions) {
    host_.airportDialog = [](AirportForm& form) {
        form.name = "\xC3\x89vora";
        form.latitude = {45, 0, 0, true};
        form.longitude = {12, 30, 15, false};
        form.channelDelayMinutes = 30;
        return true;
    };
    ASSERT_TRUE(doc_.EditAirportProperties());
    const AirportHeader& h = doc_.Header();
    EXPECT_EQ(h.latitude, -5000895);
    EXPECT_EQ(h.longitude, 149180520);
    // 30 minutes is still accepted; 31 is refused in RefusedOrCancelledDialogsStoreNothing.
    EXPECT_EQ(h.channelDelay, 1800U);
    // Copied with its terminator; the bytes behind it are left.
    EXPECT_EQ(std::memcmp(h.name, "\xC9vora\0ield\0ZZZ", 14), 0);
}

TEST_F(PropertyEditTest, OkAloneLeavesRoundedValuesAsStored) {
    // Off the dialog's grid: shown rounded, and still untouched by OK.
    doc_.Header().latitude = 5000900;
    doc_.Header().longitude = -149180521;
    // OK must compare the form with what was shown, not convert it back and store it. Converting
    // back would turn 5000900 into 5000895, the longitude into -149180520 and the 89 s delay into
    // 60.
    host_.airportDialog = [](AirportForm&) { return true; };
    EXPECT_FALSE(doc_.EditAirportProperties());
    EXPECT_EQ(doc_.Header().latitude, 5000900);
    EXPECT_EQ(doc_.Header().longitude, -149180521);
    EXPECT_EQ(doc_.Header().channelDelay, 89U);
    EXPECT_FALSE(doc_.IsModified());
}

TEST_F(PropertyEditTest, SpecialIdBoxAppliesOnlyWhenShown) {
    // Ticks the box in both halves of the test. While the box is hidden the tick must be ignored;
    // internal mode makes the same entry count.
    host_.airportDialog = [](AirportForm& form) {
        form.specialIds = true;
        return true;
    };
    EXPECT_FALSE(doc_.EditAirportProperties());
    EXPECT_FALSE(doc_.UsesSpecialIds());

    host_.internalMode = 1;
    EXPECT_TRUE(doc_.EditAirportProperties());
    EXPECT_TRUE(doc_.UsesSpecialIds());
    EXPECT_TRUE(doc_.IsModified());
    // Switching the form marks the document as modified but sends no hint, unlike the other
    // airport fields.
    EXPECT_TRUE(view_.seen.empty());
    // Recounted: nothing counts as generated in that form.
    EXPECT_EQ(doc_.GeneratedCount(), 0);
    // The 2 objects that counted as generated join the 5 manual ones.
    EXPECT_EQ(doc_.ManualCount(), 7);
}

// Storing is all or nothing: one refused field keeps the valid ones beside it from being stored
// too.
TEST_F(PropertyEditTest, RefusedOrCancelledDialogsStoreNothing) {
    const AirportHeader before = doc_.Header();
    const std::function<bool(AirportForm&)> airportEdits[] = {
        [](AirportForm& f) {
            // One minute over the longest accepted delay, next to a name that would be valid by
            // itself.
            f.channelDelayMinutes = 31;
            f.name = "X";
            return true;
        },
        [](AirportForm& f) {
            f.name = std::string(32, 'x');
            return true;
        },
        [](AirportForm& f) {
            // A single character that has no one-byte form, so the name cannot be stored.
            f.name = "\xE6\x97\xA5";
            return true;
        },
        [](AirportForm& f) {
            f.name = "Changed";
            f.latitude.degrees = 3;
            return false;  // Cancel
        },
    };
    for (const auto& edit : airportEdits) {
        host_.airportDialog = edit;
        EXPECT_FALSE(doc_.EditAirportProperties());
        EXPECT_EQ(std::memcmp(&doc_.Header(), &before, sizeof before), 0);
    }

    TrafficObject* track = Object(0, 0);
    TrafficObject* statik = Object(2, 0);
    // Copies, not references, so they still hold the old bytes after the edits have run.
    const RecordHead trackHead = track->Head();
    const RecordHead staticHead = statik->Head();
    const std::function<bool(ObjectForm&)> objectEdits[] = {
        [](ObjectForm& f) {
            f.classMask = 0;  // no class: refused
            f.cogMetres = 5;
            return true;
        },
        [](ObjectForm& f) {
            // Refused although 90 degrees is accepted; the valid class mask set with it must not
            // be stored either.
            f.pitchDegrees = 179.5F;
            f.classMask = 4;
            return true;
        },
        [](ObjectForm& f) {
            f.classMask = 4;
            f.airlineIndex = 0;
            f.cogMetres = 5;
            f.pitchDegrees = 5;
            f.density = 0;
            return false;  // Cancel
        },
    };
    for (const auto& edit : objectEdits) {
        host_.objectDialog = edit;
        EXPECT_FALSE(doc_.EditTrackProperties(track));
        EXPECT_FALSE(doc_.EditStaticProperties(statik));
        EXPECT_EQ(std::memcmp(&track->Head(), &trackHead, sizeof trackHead), 0);
        EXPECT_EQ(std::memcmp(&statik->Head(), &staticHead, sizeof staticHead), 0);
        // Density lies in the object's data, outside the record head, so the comparisons above
        // would not notice a change to it.
        EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(statik->Data().data() + 4), 7U);
    }
    EXPECT_TRUE(view_.seen.empty());
    EXPECT_FALSE(doc_.IsModified());
}

TEST_F(PropertyEditTest, TrackFormShowsTheObject) {
    TrafficObject* track = Object(0, 1);
    // Durations count 32768 units to the second: 125 s shows as 2 min 5 s, and the 100 extra units
    // are too few to show.
    track->SetDuration(32768 * 125 + 100);
    // Heights have 16 fraction bits: 0x18000 / 65536 = 1.5 m.
    track->SetCogHeight(0x18000);
    EXPECT_FALSE(doc_.EditTrackProperties(track));
    ASSERT_TRUE(host_.shownObject);
    const ObjectForm& form = *host_.shownObject;
    EXPECT_EQ(form.kind, ObjectFormKind::kTrack);
    EXPECT_FALSE(form.specialForm);
    // Captions count from one, so ordinal 1 is shown as 2.
    EXPECT_EQ(form.caption, "TRACK: 36L - Approach / 2");
    EXPECT_EQ(form.durationMinutes, 2);
    EXPECT_EQ(form.durationSeconds, 5);
    EXPECT_EQ(form.classMask, 0x0002);  // without the generated mark
    const std::vector<AreaEntry> airlines = {
        {" none", 0}, {"Alitalia", 258}, {"Delta", 513}, {"Lufthansa", 257}};
    EXPECT_EQ(form.airlines, airlines);
    EXPECT_EQ(form.airlineIndex, 0);
    EXPECT_EQ(form.cogMetres, 1.5F);
    EXPECT_EQ(form.pitchDegrees, -180.0F);

    // The Areas configuration is read again at each opening.
    host_.areas.clear();
    EXPECT_FALSE(doc_.EditTrackProperties(Object(0, 0)));
    EXPECT_EQ(host_.areaReads, 2);
    EXPECT_EQ(host_.shownObject->airlines, (std::vector<AreaEntry>{{" none", 0}}));
    EXPECT_EQ(host_.shownObject->airlineIndex, std::nullopt);  // 257 is gone
    EXPECT_EQ(host_.shownObject->durationMinutes, 0);          // never drawn
}

TEST_F(PropertyEditTest, StaticFormShowsCaptionAndDensity) {
    EXPECT_FALSE(doc_.EditStaticProperties(Object(2, 1)));
    ASSERT_TRUE(host_.shownObject);
    EXPECT_EQ(host_.shownObject->kind, ObjectFormKind::kStatic);
    EXPECT_EQ(host_.shownObject->caption, "STATIC OBJECT: 2");
    // The entries 0, 1 and 2 stand for the mask bits 1, 2 and 4. With several bits set, the
    // highest one decides which entry is shown.
    EXPECT_EQ(host_.shownObject->density, 1);  // mask 2
    EXPECT_FALSE(doc_.EditStaticProperties(Object(2, 0)));
    EXPECT_EQ(host_.shownObject->density, 2);  // mask 7: Dense wins
}

TEST_F(PropertyEditTest, CentreOfGravityAndPitchStoredOnlyBeyondOneHundredth) {
    // The last row shows the rounding. As a float, -32767.98 is -32767.98046875, which is
    // 0.01953125 above the lowest height; times 65536 that is 1280 units, giving -2147482368. A
    // pitch of -2.5 degrees is -2.5 / 180 * 2^31 = -29826161.8, rounded to -29826162.
    const struct {
        float cog;
        float pitch;
        std::int32_t storedCog;
        std::int32_t storedPitch;
    } cases[] = {
        {-32768.0F, -180.0F, kIgnore, kIgnore},      // left as shown
        {-32767.995F, -179.995F, kIgnore, kIgnore},  // within 0.01
        {1.5F, 90.0F, 0x18000, 0x40000000},
        {-32767.98F, -2.5F, -2147482368, -29826162},
    };
    for (const auto& c : cases) {
        Open();
        view_.seen.clear();
        TrafficObject* track = Object(0, 0);
        host_.objectDialog = [&c](ObjectForm& form) {
            form.cogMetres = c.cog;
            form.pitchDegrees = c.pitch;
            return true;
        };
        // Height and pitch changing together still send a single hint.
        const bool changes = c.storedCog != kIgnore || c.storedPitch != kIgnore;
        EXPECT_EQ(doc_.EditTrackProperties(track), changes) << c.cog;
        EXPECT_EQ(track->CogHeight(), c.storedCog) << c.cog;
        EXPECT_EQ(track->Pitch(), c.storedPitch) << c.pitch;
        EXPECT_EQ(Hints(), changes ? std::vector<int>{HINT_OBJECT_CHANGED} : std::vector<int>{});
    }
}

TEST_F(PropertyEditTest, GeneratedTrackWhoseAirlineChangesBecomesManual) {
    TrafficObject* track = Object(0, 1);
    ASSERT_EQ(doc_.GeneratedCount(), 2);
    ASSERT_EQ(doc_.ManualCount(), 5);
    host_.objectDialog = [](ObjectForm& form) {
        form.airlineIndex = 2;  // Delta
        return true;
    };
    EXPECT_TRUE(doc_.EditTrackProperties(track));
    EXPECT_EQ(track->AreaCode(), 513);
    // Changing the airline clears the generated mark as well, so 0x8002 becomes 0x0002 and one
    // object moves from the generated count to the manual one.
    EXPECT_EQ(track->ClassWord(), 0x0002);
    EXPECT_EQ(doc_.GeneratedCount(), 1);
    EXPECT_EQ(doc_.ManualCount(), 6);
    ASSERT_EQ(view_.seen.size(), 1U);
    EXPECT_EQ(view_.seen[0].first, HINT_OBJECT_CHANGED);
    EXPECT_EQ(HintTrafficObject(view_.seen[0].second), track);
    EXPECT_TRUE(doc_.IsModified());
}

// The form shows the class bits without the generated mark. OK with the same mask keeps the mark,
// a different mask drops it, and a mark entered through the form is ignored: 0x8001 on a manual
// 0x0001 track changes nothing.
TEST_F(PropertyEditTest, NormalFormClassMask) {
    struct Case {
        const char* what;
        int list;
        int ordinal;
        ClassMask entered;
        std::uint16_t word;  // after OK
        int generated;
        int manual;
    };
    // Start: generated 2 (list 0 #1, list 2 #1), manual 5.
    const Case cases[] = {
        {"manual track, same mask", 0, 0, 0x0001, 0x0001, 2, 5},
        {"manual track, ground added", 0, 0, 0x4001, 0x4001, 2, 5},
        {"generated track, same mask", 0, 1, 0x0002, kGeneratedSmallLiner, 2, 5},
        {"generated track, new mask", 0, 1, 0x0006, 0x0006, 1, 6},
        {"unnamed classes pass through", 3, 0, 0x7000, 0x7000, 2, 5},
        {"manual static", 2, 0, 0x0400, 0x0400, 2, 5},
        {"generated static, new mask", 2, 1, 0x0001, 0x0001, 1, 6},
        {"generated bit in the form is no class", 0, 0, 0x8001, 0x0001, 2, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open();
        TrafficObject* object = Object(c.list, c.ordinal);
        const bool isStatic = c.list == 2;
        host_.objectDialog = [&c](ObjectForm& form) {
            form.classMask = c.entered;
            return true;
        };
        // Read before the edit, because the object is changed in place.
        const std::uint16_t before = object->ClassWord();
        const bool changed =
            isStatic ? doc_.EditStaticProperties(object) : doc_.EditTrackProperties(object);
        EXPECT_EQ(changed, c.word != before);
        EXPECT_EQ(object->ClassWord(), c.word);
        EXPECT_EQ(doc_.GeneratedCount(), c.generated);
        EXPECT_EQ(doc_.ManualCount(), c.manual);
        // The header flags must follow the recount. Manual objects never drop below 5 in these
        // cases, so that flag stays set throughout.
        EXPECT_EQ(doc_.Header().flags & (AF_GENERATED_OBJECTS | AF_MANUAL_OBJECTS),
                  (c.generated > 0 ? AF_GENERATED_OBJECTS : 0U) | AF_MANUAL_OBJECTS);
    }
}

TEST_F(PropertyEditTest, AreaCodeMatchingNoEntryIsKept) {
    TrafficObject* track = Object(1, 0);  // area 999
    // With no entry selected, OK must leave the code alone; treating an empty selection as " none"
    // would overwrite 999 with 0. The second half picks " none" on purpose and does get 0.
    host_.objectDialog = [](ObjectForm&) { return true; };
    EXPECT_FALSE(doc_.EditTrackProperties(track));
    EXPECT_EQ(host_.shownObject->airlineIndex, std::nullopt);
    EXPECT_EQ(track->AreaCode(), 999);

    host_.objectDialog = [](ObjectForm& form) {
        form.airlineIndex = 0;
        return true;
    };
    EXPECT_TRUE(doc_.EditTrackProperties(track));
    EXPECT_EQ(track->AreaCode(), 0);
}

// Mask 7 is shown as entry 2, so choosing entry 2 is no change and all three bits stay. Another
// choice replaces the whole mask with 1 << entry: entry 0 gives 1, entry 1 gives 2.
TEST_F(PropertyEditTest, DensityStoredAsOneBitWhenTheEntryChanges) {
    const struct {
        int entry;
        std::uint32_t mask;
    } cases[] = {{2, 7}, {0, 1}, {1, 2}};
    for (const auto& c : cases) {
        Open();
        TrafficObject* statik = Object(2, 0);  // mask 7, shown Dense
        host_.objectDialog = [&c](ObjectForm& form) {
            form.density = c.entry;
            return true;
        };
        EXPECT_EQ(doc_.EditStaticProperties(statik), c.entry != 2);
        EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(statik->Data().data() + 4), c.mask);
    }
}

class SpecialFormTest : public PropertyEditTest {
protected:
    // Opens nothing, because each test has to load its file with AF_SPECIAL_IDS. A test that
    // forgets its own Open works on an empty document without a view or areas.
    void SetUp() override {}
};

TEST_F(SpecialFormTest, RefusedOutsideInternalMode) {
    Open(AF_SPECIAL_IDS);
    EXPECT_FALSE(doc_.EditTrackProperties(Object(0, 2)));
    EXPECT_FALSE(doc_.EditStaticProperties(Object(2, 0)));
    // The journal holds one notice for each refused call and nothing else.
    EXPECT_EQ(host_.journal,
              (std::vector<std::string>{"ShowUnsupportedFormat", "ShowUnsupportedFormat"}));
}

// In this form the top 4 bits of the class word are a code and the low 12 bits are the id less
// 4096, so 0x1004 is code 1 with id 4100, and id 8191 stores 0xFFF. Radios 0 to 11 are the codes
// of the same number, but radio 12 is code 14. Codes 12, 13 and 15 have no radio and are kept
// until one is chosen.
TEST_F(SpecialFormTest, ClassRadioAndIdentifier) {
    struct Case {
        const char* what;
        int stored;
        std::optional<int> shownRadio;
        // Optional because radio 0 is a real choice. Zero can mean "leave" for the id below, since
        // ids start at 4096.
        std::optional<int> enteredRadio;  // nothing: leave as shown
        int enteredId;                    // 0: leave as shown
        int word;
    };
    const Case cases[] = {
        {"code 1, new id", 0x1004, 1, {}, 8191, 0x1FFF},
        {"code 1, unchanged", 0x1004, 1, {}, 0, 0x1004},
        {"code 1, same radio again", 0x1004, 1, 1, 0, 0x1004},
        {"code 15 kept", 0xF005, {}, {}, 0, 0xF005},
        {"code 15 kept with a new id", 0xF005, {}, {}, 4097, 0xF001},
        {"code 12 kept", 0xC003, {}, {}, 0, 0xC003},
        {"code 13 to the first radio", 0xD003, {}, 0, 0, 0x0003},
        {"ground shows the last radio", 0xE000, 12, 1, 0, 0x1000},
        {"last radio stores ground", 0x3002, 3, 12, 0, 0xE002},
        {"radio 11 is code 11", 0x0002, 0, 11, 0, 0xB002},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Open(AF_SPECIAL_IDS, static_cast<std::uint16_t>(c.stored));
        host_.internalMode = 1;
        view_.seen.clear();
        TrafficObject* track = Object(0, 2);
        host_.objectDialog = [&c](ObjectForm& form) {
            if (c.enteredRadio) {
                form.classRadioIndex = c.enteredRadio;
            }
            if (c.enteredId != 0) {
                form.objectId = c.enteredId;
            }
            return true;
        };
        EXPECT_EQ(doc_.EditTrackProperties(track), c.word != c.stored);
        ASSERT_TRUE(host_.shownObject);
        EXPECT_TRUE(host_.shownObject->specialForm);
        EXPECT_EQ(host_.shownObject->classRadioIndex, c.shownRadio);
        EXPECT_EQ(host_.shownObject->objectId, (c.stored & 0xFFF) + 4096);
        EXPECT_EQ(track->ClassWord(), c.word);
        EXPECT_EQ(track->AreaCode(), 257);  // neither shown nor changed
        EXPECT_EQ(view_.seen.size(), c.word != c.stored ? 1U : 0U);
    }
}

TEST_F(SpecialFormTest, StaticsUseTheSameForm) {
    Open(AF_SPECIAL_IDS);
    host_.internalMode = 1;
    // In this form 0x8000 belongs to the code and is no generated mark, so the object shows radio
    // 8. Radio 12 replaces only the top 4 bits, giving 0xE004.
    TrafficObject* statik = Object(2, 1);  // 0x8004: code 8, id 4100
    host_.objectDialog = [](ObjectForm& form) {
        form.classRadioIndex = 12;
        form.density = 2;
        return true;
    };
    EXPECT_TRUE(doc_.EditStaticProperties(statik));
    EXPECT_EQ(host_.shownObject->classRadioIndex, 8);
    EXPECT_EQ(statik->ClassWord(), 0xE004);
    EXPECT_EQ(LoadLEUnchecked<std::uint32_t>(statik->Data().data() + 4), 4U);
    EXPECT_EQ(doc_.GeneratedCount(), 0);  // no generated objects in this form
}

// Does not use the fixture, whose host is tied to its document from construction. With nobody to
// show a dialog, each edit must return false and leave the document unmodified.
TEST(PropertyEditsWithoutHost, DoNothing) {
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, EditFile()).Opened());
    EXPECT_FALSE(doc.EditAirportProperties());
    EXPECT_FALSE(doc.EditTrackProperties(doc.ListHead(0)));
    EXPECT_FALSE(doc.EditStaticProperties(doc.ListHead(2)));
    EXPECT_FALSE(doc.IsModified());
}

}  // namespace
}  // namespace aerolane::tracksmith
