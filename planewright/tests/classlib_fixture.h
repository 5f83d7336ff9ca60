// Objects to write and what to read back from a library in the memory fake.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/tests/classlib_fakes.h"

namespace aerolane::planewright::testing {

class ClasslibTest : public ::testing::Test {
protected:
    // The fakes are declared before libraries_ because members are initialised in declaration
    // order and it is built from them.
    ClasslibMemoryFiles files_;
    ClasslibMessages messages_;
    ClassLibraries libraries_{files_, messages_};
    AircraftRecord aircraft_;

    ClasslibTest() { aircraft_.title = "Boeing 737-400"; }

    // An object whose body bytes tell it apart (filled with `fill`).
    LibraryObject Object(int classNumber, int slot, std::string title, std::size_t bodySize,
                         std::uint8_t fill) {
        // The deque keeps the bytes in place for as long as the fixture lives, so the body handed
        // to the object stays valid after this method returns.
        bodies_.emplace_back(bodySize, fill);
        LibraryObject object;
        object.classNumber = classNumber;
        object.slot = slot;
        // Four different bytes, so a wrong byte order would show in the file.
        object.airA = 0x11223344;
        object.title = std::move(title);
        for (std::size_t i = 0; i < object.prologue.size(); ++i) {
            object.prologue[i] = static_cast<std::uint8_t>(0xA0 + i);
        }
        object.body = bodies_.back();
        return object;
    }

    // Writes objects of class `classNumber` with these slots, in order.
    void WriteSlots(int classNumber, const std::vector<int>& slots) {
        // Order matters: writing a slot moves entries with that slot or a higher one up by one, so
        // ascending slots stay as given. Each body is filled with its slot's low byte, which Fills
        // reads back.
        for (const int slot : slots) {
            ASSERT_TRUE(libraries_.WriteObject(Object(classNumber, slot, "T" + std::to_string(slot),
                                                      20, static_cast<std::uint8_t>(slot)),
                                               aircraft_));
        }
    }

    // Throws when there is no such file. The reference points into the map, so copy the bytes to
    // compare them across a write.
    const Bytes& File(const std::string& path) { return files_.files.at(path); }

    std::vector<IndexEntry> Entries(const std::string& path) {
        return WalkIndex(ByteSpan(File(path)).subspan(kIndexOffset, kIndexSize));
    }

    // In index order, unsorted, so a test sees where an entry stands as well as its number.
    std::vector<int> Slots(const std::string& path) {
        std::vector<int> slots;
        for (const IndexEntry& entry : Entries(path)) {
            slots.push_back(entry.slot);
        }
        return slots;
    }

    // The first body byte of each object, in file order.
    std::vector<int> Fills(const std::string& path) {
        const LibraryReport report = CheckClassLibrary(File(path));
        std::vector<int> fills;
        for (const LibraryObjectInfo& info : report.objects) {
            // Skips the fields, title and prologue: with the title "T1" the code begins at 47 and
            // the body at 47 + 56 = 103 from the object's start.
            fills.push_back(File(path)[info.span.start + info.codeOffset + kCodePrologueSize]);
        }
        return fills;
    }

private:
    std::deque<Bytes> bodies_;
};

}  // namespace aerolane::planewright::testing
