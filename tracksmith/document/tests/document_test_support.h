// Shared pieces of the document tests: loading a built file, looking at lists,
// and recording what the document tells its views and its host.
#pragma once

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/tests/test_files.h"

namespace aerolane::tracksmith::testing {

inline ReadResult Load(CTracksmithDoc& doc, const std::vector<std::uint8_t>& bytes,
                       std::string_view title = "_test.st") {
    MemorySource source(bytes);
    return ReadAirportFile(source, title, doc);
}

inline std::vector<std::int32_t> Tags(const CTracksmithDoc& doc, int list) {
    std::vector<std::int32_t> tags;
    for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
        tags.push_back(TagOf(o->Data()));
    }
    return tags;
}

// Every object's list index and ordinal match where it is.
inline void ExpectConsistent(const CTracksmithDoc& doc) {
    for (int list = 0; list < kListCount; ++list) {
        std::uint32_t ordinal = 0;
        const std::span<TrafficObject* const> array = doc.ListObjects(list);
        for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
            EXPECT_EQ(o->ListIndex(), list);
            EXPECT_EQ(o->Ordinal(), ordinal);
            EXPECT_EQ(o->SlotEntry(), doc.Header().runwaySlots[list / 2]);
            // The list's array holds the same objects in the same order.
            EXPECT_TRUE(ordinal < array.size() && array[ordinal] == o)
                << "list " << list << " object " << ordinal;
            ++ordinal;
        }
        EXPECT_EQ(doc.Count(list), ordinal) << "list " << list;
        EXPECT_EQ(array.size(), ordinal) << "list " << list;
    }
}

struct RecordingObserver : DocumentObserver {
    void OnUpdate(DocumentObserver* sender, int hint, const HintObject& object) override {
        seen.emplace_back(hint, object);
        senders.push_back(sender);
    }
    std::vector<std::pair<int, HintObject>> seen;
    std::vector<DocumentObserver*> senders;
};

struct FakeHost : DocumentHost {
    explicit FakeHost(bool yes) : answer(yes) {}
    bool ConfirmEmptyingFile() override {
        ++asked;
        return answer;
    }
    void DeleteFileAndCloseWindow() override { ++closed; }
    bool answer;
    int asked = 0;
    int closed = 0;
};

}  // namespace aerolane::tracksmith::testing
