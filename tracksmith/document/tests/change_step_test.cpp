// Undo and redo of the document's commands: random command sequences on
// generated airports must come back byte for byte, and single commands must
// put back slots, counters, marks and flags and tell the views.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "samples/generator/airport_generator.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/tests/document_test_support.h"

namespace aerolane::tracksmith {
namespace {

using testing::ExpectConsistent;
using testing::Load;
using testing::RecordingObserver;

// Stands in for the undo history: it takes ownership of each step and keeps them in the order the
// commands ran. The counter tells a history that was thrown away from one that never received a
// step.
struct StepList : ChangeRecorder {
    void Record(std::unique_ptr<ChangeStep> step) override { steps.push_back(std::move(step)); }
    void ForgetSteps() override {
        steps.clear();
        ++forgotten;
    }
    std::vector<std::unique_ptr<ChangeStep>> steps;
    int forgotten = 0;
};

// Answers every dialog with random values and every question with Yes,
// except the one about emptying the file.
struct UndoRandomHost : DocumentHost {
    explicit UndoRandomHost(std::uint32_t seed) : random(seed) {}
    bool ConfirmDeleteObject() override { return true; }
    bool RunAirportDialog(AirportForm& form) override {
        // Only one field, or the coordinate pair, changes per dialog, so each step covers a single
        // kind of header edit. An answer equal to the present value changes nothing and leaves no
        // step.
        switch (Pick(3)) {
            case 0:
                form.name = "Renamed " + std::to_string(Pick(100));
                break;
            case 1:
                form.channelDelayMinutes = Pick(31);
                break;
            default:
                form.latitude.minutes = static_cast<std::uint32_t>(Pick(60));
                form.longitude.seconds = static_cast<std::uint32_t>(Pick(60));
                break;
        }
        return true;
    }
    bool RunObjectDialog(ObjectForm& form) override {
        switch (Pick(4)) {
            case 0:
                // Sets exactly one of the bits 0 to 10, replacing whatever classes the form held.
                form.classMask = static_cast<ClassMask>(1U << Pick(11));
                break;
            case 1:
                form.cogMetres = static_cast<float>(Pick(200)) - 100.0F;
                break;
            case 2:
                form.pitchDegrees = static_cast<float>(Pick(90));
                break;
            default:
                form.density = Pick(3);
                break;
        }
        return true;
    }
    DeleteOutcome RunTreeDelete(TrafficObject* object) override {
        return document->DeleteTrafficObject(object, nullptr);
    }
    // Gives 0 to n - 1, each equally likely. The caller must pass at least 1, since the
    // distribution is undefined for an upper bound below the lower one.
    int Pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); }

    std::mt19937 random;
    CTracksmithDoc* document = nullptr;
};

std::vector<std::uint8_t> Written(CTracksmithDoc& doc) {
    MemorySink sink;
    EXPECT_TRUE(WriteAirportFile(sink, doc));
    return sink.Bytes();
}

// The pointers are good only until the next command that removes objects, so the random test
// collects them again before each one.
std::vector<TrafficObject*> ObjectsOf(const CTracksmithDoc& doc) {
    std::vector<TrafficObject*> objects;
    for (int list = 0; list < kListCount; ++list) {
        for (TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
            objects.push_back(o);
        }
    }
    return objects;
}

// Rewrites part of a track's data in place, the way a segment edit does.
void RewriteData(CTracksmithDoc& doc, TrafficObject& object, std::uint8_t value) {
    // The order matters: the scope opens the step, WillChangeObject has to see the old bytes
    // before the loop overwrites them, and the notification must come while the step is still
    // open, because a change reported outside a step makes the recorder forget its history.
    const ChangeScope step(doc, "Track Segment");
    doc.WillChangeObject(object);
    const std::span<std::uint8_t> data = object.Data();
    // Starts halfway, so the block type at the front, which decides whether a list accepts the
    // record, stays as it was. In 76 bytes of data it writes offsets 38, 45, 52, 59, 66 and 73.
    for (std::size_t i = data.size() / 2; i < data.size(); i += 7) {
        data[i] = value;
    }
    doc.NotifyChange(nullptr, HINT_OBJECT_CHANGED, &object);
}

samples::AirportDescription UndoAirport(std::uint32_t seed) {
    samples::AirportDescription d = samples::SmallAirport(seed);
    // Slots of one object each, so removals take slots away.
    d.runways = {{.number = 4, .suffix = 3, .approaches = 2, .takeoffs = 1},
                 {.number = 9, .suffix = 0, .approaches = 1, .takeoffs = 0},
                 {.number = 22, .suffix = 1, .approaches = 0, .takeoffs = 1}};
    d.groundTracks = 2;
    d.statics = 3;
    d.generatedShare = 0.5;
    d.samplesPerTrack = 4;
    return d;
}

TEST(ChangeStepTest, RandomCommandsUndoAndRedoByteForByte) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        CTracksmithDoc doc;
        ASSERT_TRUE(Load(doc, samples::GenerateAirportFile(UndoAirport(seed))).Opened());
        UndoRandomHost host(seed);
        host.document = &doc;
        StepList recorder;
        doc.SetHost(&host);
        doc.SetChangeRecorder(&recorder);
        // Taken from the writer and not from the generated file, so that both sides of the later
        // comparisons were laid out by the same code.
        const std::vector<std::uint8_t> original = Written(doc);

        // Stops at one object, because removing the last one empties the file and leads to closing
        // it, which is not an undoable step.
        for (int command = 0; command < 10 && doc.TotalCount() > 1; ++command) {
            const std::vector<TrafficObject*> objects = ObjectsOf(doc);
            TrafficObject* object =
                objects[static_cast<std::size_t>(host.Pick(static_cast<int>(objects.size())))];
            switch (host.Pick(5)) {
                case 0:
                    doc.EditAirportProperties();
                    break;
                case 1:
                    doc.EditTrafficObjectProperties(object);
                    break;
                case 2:
                    doc.DeleteTrafficObject(object, nullptr);
                    break;
                case 3:
                    doc.RemoveGeneratedTracks();
                    break;
                default:
                    RewriteData(doc, *object, static_cast<std::uint8_t>(host.Pick(256)));
                    break;
            }
            ExpectConsistent(doc);
        }
        // Had the recorder forgotten anything, the remaining steps could not lead back to the
        // original, and the comparisons below would fail for the wrong reason.
        ASSERT_EQ(recorder.forgotten, 0);
        EXPECT_FALSE(recorder.steps.empty());
        const std::vector<std::uint8_t> edited = Written(doc);

        // Steps must be undone newest first, since each one restores its part into the state its
        // own command left behind. Redo then runs oldest first for the same reason.
        for (auto it = recorder.steps.rbegin(); it != recorder.steps.rend(); ++it) {
            (*it)->Undo(doc);
            ExpectConsistent(doc);
        }
        EXPECT_EQ(Written(doc), original);
        for (const auto& step : recorder.steps) {
            step->Redo(doc);
            ExpectConsistent(doc);
        }
        EXPECT_EQ(Written(doc), edited);
        // Once more, so a step survives being undone twice.
        for (auto it = recorder.steps.rbegin(); it != recorder.steps.rend(); ++it) {
            (*it)->Undo(doc);
        }
        EXPECT_EQ(Written(doc), original);
    }
}

// A fixture of two slots: slot 0 holds approaches a (generated) and b, slot 1
// a single take-off c; the Ground slot a static.
class ChangeStepCommandTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing::FileBuilder file;
        file.Header().runwaySlots[0] = testing::Slot(9);
        file.Header().runwaySlots[1] = testing::Slot(27);
        // The Ground slot is third, at index 2, so its statics are list 2 * 2 = 4; the take-off of
        // slot 1 is list 2 * 1 + 1 = 3.
        file.Header().runwaySlots[2] = 0xFF00;
        file.AddList(0, {testing::Track(1, 0x8001), testing::Track(2)});
        file.AddList(3, {testing::Track(3)});
        file.AddList(4, {testing::Static(4)});
        file.Header().flags |= AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS;
        ASSERT_TRUE(Load(doc_, file.Bytes()).Opened());
        // Host, recorder and observer are attached only after loading, so nothing the load does
        // shows up among the recorded steps or hints.
        doc_.SetHost(&host_);
        doc_.SetChangeRecorder(&recorder_);
        doc_.AddObserver(&views_);
        host_.document = &doc_;
        original_ = Written(doc_);
    }

    TrafficObject* At(int list) const { return doc_.ListHead(list); }

    CTracksmithDoc doc_;
    UndoRandomHost host_{7};
    StepList recorder_;
    RecordingObserver views_;
    std::vector<std::uint8_t> original_;
};

TEST_F(ChangeStepCommandTest, UndoPutsBackSlotsCountersAndMarks) {
    struct Case {
        const char* what;
        std::function<void(CTracksmithDoc&)> command;
        const char* name;
    } cases[] = {
        {"the only object of a slot",
         [](CTracksmithDoc& doc) { doc.DeleteTrafficObject(doc.ListHead(3), nullptr); },
         "Delete Object"},
        {"the head of a list",
         [](CTracksmithDoc& doc) { doc.DeleteTrafficObject(doc.ListHead(0), nullptr); },
         "Delete Object"},
        {"the last generated object", [](CTracksmithDoc& doc) { doc.RemoveGeneratedTracks(); },
         "Delete ILS Tracks"},
        {"a generated object edited",
         [](CTracksmithDoc& doc) { RewriteData(doc, *doc.ListHead(0), 0x5A); }, "Track Segment"},
    };
    // All cases share one document: each command starts from the state the previous undo restored,
    // so an undo that leaves something behind also upsets the next case. The steps are cleared at
    // the end so that the size check finds only the current command's step.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TrafficObject* first = At(0);
        c.command(doc_);
        ASSERT_EQ(recorder_.steps.size(), 1U);
        EXPECT_EQ(recorder_.steps[0]->Name(), c.name);
        recorder_.steps[0]->Undo(doc_);
        ExpectConsistent(doc_);
        EXPECT_EQ(Written(doc_), original_);
        // Object a is the only generated one and b, c and the static are manual, which gives 1 and
        // 3. Removing or editing a changes these counts, so undo has to put back the mark and the
        // header flags along with the data.
        EXPECT_EQ(doc_.GeneratedCount(), 1);
        EXPECT_EQ(doc_.ManualCount(), 3);
        EXPECT_EQ(doc_.Header().flags & (AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS),
                  AF_MANUAL_OBJECTS | AF_GENERATED_OBJECTS);
        // Views and other steps may hold the pointer, so undo has to link the removed object back
        // in instead of building a new one.
        EXPECT_EQ(At(0), first);  // the same object, not a copy
        EXPECT_TRUE(doc_.IsGenerated(*first));
        recorder_.steps.clear();
    }
}

TEST_F(ChangeStepCommandTest, UndoAndRedoTellTheViews) {
    TrafficObject* c = At(3);
    doc_.DeleteTrafficObject(c, nullptr);
    // Drops the hints of the delete itself, so the single entry expected next can only come from
    // the undo.
    views_.seen.clear();
    recorder_.steps[0]->Undo(doc_);
    ASSERT_EQ(views_.seen.size(), 1U);
    EXPECT_EQ(views_.seen[0].first, HINT_OBJECT_RESTORED);
    EXPECT_EQ(HintTrafficObject(views_.seen[0].second), c);
    EXPECT_EQ(doc_.Header().runwaySlots[1], testing::Slot(27));

    views_.seen.clear();
    recorder_.steps[0]->Redo(doc_);
    ASSERT_EQ(views_.seen.size(), 1U);
    EXPECT_EQ(views_.seen[0].first, HINT_OBJECT_REMOVED);
    // The removal hint carries the object wrapped in RemovedObject, which sets it apart from hints
    // about an object still in the document.
    EXPECT_EQ(views_.seen[0].second, HintObject(RemovedObject{c}));
    // With c gone slot 1 is empty and is taken out, and the Ground entry 0xFF00 moves from index 2
    // to 1. Undo therefore has to open a gap for slot 27 and move the later slots and their lists
    // back.
    EXPECT_EQ(doc_.Header().runwaySlots[1], 0xFF00);

    // Each header field with the hint its dialog sends.
    for (int edit = 0; edit < 6; ++edit) {
        recorder_.steps.clear();
        const AirportHeader before = doc_.Header();
        doc_.EditAirportProperties();
        ASSERT_EQ(recorder_.steps.size(), 1U);
        views_.seen.clear();
        recorder_.steps[0]->Undo(doc_);
        ASSERT_FALSE(views_.seen.empty());
        const int hint = views_.seen[0].first;
        EXPECT_TRUE(hint == HINT_AIRPORT_NAME || hint == HINT_AIRPORT_POSITION ||
                    hint == HINT_CHANNEL_DELAY)
            << hint;
        // Compares the whole header, not only the edited field, so an undo that disturbs a
        // neighbouring field is caught too.
        EXPECT_EQ(std::memcmp(&before, &doc_.Header(), sizeof before), 0);
    }
}

TEST_F(ChangeStepCommandTest, OnlyRealChangesBecomeSteps) {
    // An edit that stores nothing is no step; a change outside any step
    // makes the recorder forget the steps it keeps.
    doc_.BeginStep("Nothing");
    // Announcing a change is not enough to make a step: the object is the same at EndStep, and a
    // selection hint is no edit, so the step is dropped without touching the history.
    doc_.WillChangeObject(*At(0));
    doc_.NotifyChange(nullptr, HINT_SELECT_OBJECT, At(0));
    doc_.EndStep();
    EXPECT_TRUE(recorder_.steps.empty());
    EXPECT_EQ(recorder_.forgotten, 0);
    // The notification alone is what counts here; the header is not altered. The kept steps no
    // longer fit a document that changed behind their back, so they have to go.
    doc_.NotifyChange(nullptr, HINT_CHANNEL_DELAY, ChannelDelayValue{60});
    EXPECT_EQ(recorder_.forgotten, 1);
}

// Emptying the file closes the document, so there is nothing left for an undo to act on. The
// object goes without a step, and the recorder is not told to forget either.
TEST(ChangeStepLastObjectTest, EmptyingTheFileIsNoStep) {
    testing::FileBuilder file;
    file.Header().runwaySlots[0] = testing::Slot(9);
    file.AddList(0, {testing::Track(1)});
    CTracksmithDoc doc;
    ASSERT_TRUE(Load(doc, file.Bytes()).Opened());
    testing::FakeHost host(true);
    StepList recorder;
    doc.SetHost(&host);
    doc.SetChangeRecorder(&recorder);
    EXPECT_TRUE(doc.RemoveTrafficObject(doc.ListHead(0), nullptr));
    EXPECT_EQ(host.closed, 1);
    EXPECT_TRUE(recorder.steps.empty());
    EXPECT_EQ(recorder.forgotten, 0);
}

}  // namespace
}  // namespace aerolane::tracksmith
