/*
 * Reads the index of a class library and checks the whole file against the layout the writer uses.
 * CheckClassLibrary runs the header, index, ID and object checks in turn and gathers problems as
 * text, so one damaged part does not hide the others. WalkIndex supplies the entries for it.
 * ObjectSpans gives only the object positions and refuses the whole list at the first bad offset,
 * while CheckClassLibrary works out the same bounds itself to report them entry by entry.
 */
#include "planewright/conversion/class_library_reader.h"

#include "planewright/core/converter_paths.h"

#include <algorithm>
#include <set>
#include <utility>

namespace aerolane::planewright {

// Collects entries up to the first zero offset. A full index has no such end mark, so the walk
// also stops after 256 entries, or earlier where the given bytes hold no further whole entry.
std::vector<IndexEntry> WalkIndex(ByteSpan index) {
    std::vector<IndexEntry> entries;
    for (std::size_t i = 0; i < kIndexEntryCount; ++i) {
        const std::size_t at = i * kIndexEntrySize;
        if (!InRange(index.size(), at, kIndexEntrySize)) {
            break;
        }
        const std::uint8_t* p = index.data() + at;
        IndexEntry entry;
        entry.offset = LoadLEUnchecked<std::uint32_t>(p + kEntryOffset);
        if (entry.offset == 0) {
            break;
        }
        std::copy_n(p + kEntryId, kObjectIdSize, entry.id.begin());
        entry.classNumber = LoadLEUnchecked<std::uint16_t>(p + kEntryId + kIdClass);
        entry.slot = LoadLEUnchecked<std::uint16_t>(p + kEntryId + kIdSlot);
        entries.push_back(entry);
    }
    return entries;
}

// Index entries carry no length, so an object reaches to the start of the next one and the last to
// the end of the file. Offsets 5120 and 5620 in a 6000-byte file give 500 bytes at 5248 and 252
// bytes at 5748. An empty list gives an empty result, not nullopt.
std::optional<std::vector<ObjectSpan>> ObjectSpans(const std::vector<IndexEntry>& entries,
                                                   std::uint64_t fileSize) {
    std::vector<ObjectSpan> spans;
    spans.reserve(entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        // Added in 64 bits, since an offset close to the 32-bit limit would wrap round to a small
        // position.
        const std::uint64_t start = kLibraryHeaderSize + std::uint64_t{entries[i].offset};
        const std::uint64_t end = i + 1 < entries.size()
                                      ? kLibraryHeaderSize + std::uint64_t{entries[i + 1].offset}
                                      : fileSize;
        // Refuses a start inside the header or index, offsets that go backwards, and an end past
        // the file. A last entry that starts past the file is caught as end < start.
        if (start < kObjectsOffset || end < start || end > fileSize) {
            return std::nullopt;
        }
        spans.push_back({start, end - start});
    }
    return spans;
}

namespace {

bool AllZero(ByteSpan bytes) {
    return std::all_of(bytes.begin(), bytes.end(), [](std::uint8_t b) { return b == 0; });
}

std::string Hex(std::uint64_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    // Runs at least once, so zero becomes "0x0". Digits come lowest first and are put in front:
    // 160 gives "0", then "a0".
    do {
        text.insert(text.begin(), kDigits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return "0x" + text;
}

void CheckHeader(ByteSpan header, LibraryReport& report) {
    report.headerClass = LoadLEUnchecked<std::uint16_t>(header.data() + kHeaderClass1);
    // The expected header is built from the first class number, so a differing second one shows up
    // as a wrong byte: classes 3 and 4 give "header byte 100 is 0x4, not 0x3".
    const LibraryHeader expected = MakeLibraryHeader(report.headerClass);
    for (std::size_t i = 0; i < kLibraryHeaderSize; ++i) {
        if (header[i] != expected[i]) {
            report.problems.push_back("header byte " + std::to_string(i) + " is " + Hex(header[i]) +
                                      ", not " + Hex(expected[i]));
            // Only the first differing byte is reported, and the class range is then left
            // unchecked.
            return;
        }
    }
    if (report.headerClass >= kClassCount) {
        report.problems.push_back("header class " + std::to_string(report.headerClass) +
                                  " is not 0-14");
    }
}

std::string EntryName(std::size_t i) {
    return "entry " + std::to_string(i);
}

void CheckId(std::size_t i, const IndexEntry& entry, LibraryReport& report) {
    // Rebuilding the ID from its own class and slot exposes a wrong tag or a nonzero byte in the
    // fixed zero words. At most one problem is reported per ID.
    const ObjectId expected = MakeObjectId(entry.classNumber, entry.slot);
    if (entry.id != expected) {
        report.problems.push_back(EntryName(i) + ": ill-formed object ID");
    } else if (entry.classNumber >= kClassCount) {
        report.problems.push_back(EntryName(i) + ": class " + std::to_string(entry.classNumber) +
                                  " is not 0-14");
    } else if (entry.slot == 0) {
        report.problems.push_back(EntryName(i) + ": slot 0");
    }
}

// Fills in what the object's header says and reports at most one problem. The caller must have
// checked that the span lies within the file, as subspan relies on it.
void ReadObject(ByteSpan file, std::size_t i, LibraryObjectInfo& info, LibraryReport& report) {
    const ByteSpan object = file.subspan(info.span.start, info.span.size);
    if (object.size() < kObjectTitle) {
        report.problems.push_back(EntryName(i) + ": object of " + std::to_string(object.size()) +
                                  " bytes has no header");
        return;
    }
    const std::uint8_t* p = object.data();
    info.hasHeader = true;
    info.codeOffset = LoadLEUnchecked<std::uint32_t>(p + kObjectCodeOffset);
    info.codeSize = LoadLEUnchecked<std::uint32_t>(p + kObjectCodeSize);
    info.airA = LoadLEUnchecked<std::uint32_t>(p + kObjectAirA);
    // The title runs from byte 45 to the code, so a code offset of 57 means a 12-byte title. The
    // title is read only when that offset lies within the object.
    const bool titleFits = info.codeOffset >= kObjectTitle && info.codeOffset <= object.size();
    if (titleFits) {
        info.title.assign(reinterpret_cast<const char*>(p) + kObjectTitle,  // NOLINT
                          info.codeOffset - kObjectTitle);
    }
    // Renumbering changes only the index, so the object's own ID keeps the
    // slot it was written with.
    if (!std::equal(info.entry.id.begin(), info.entry.id.begin() + kIdSlot, p) ||
        !std::equal(info.entry.id.begin() + kIdSlot + 2, info.entry.id.end(), p + kIdSlot + 2)) {
        // The comparison leaves out just bytes 12 and 13, the slot; tag, class and zero words must
        // match.
        report.problems.push_back(EntryName(i) + ": object ID differs from the entry's");
    } else if (p[kObjectMarker] != kObjectMarkerValue ||
               LoadLEUnchecked<std::uint32_t>(p + kObjectWord25) != kObjectWords[0] ||
               LoadLEUnchecked<std::uint32_t>(p + kObjectWord29) != kObjectWords[1] ||
               LoadLEUnchecked<std::uint32_t>(p + kObjectWord33) != kObjectWords[2] ||
               LoadLEUnchecked<std::uint32_t>(p + kObjectWord37) != kObjectWords[3]) {
        report.problems.push_back(EntryName(i) + ": object header bytes not as written");
    } else if (!titleFits || info.codeSize < kCodePrologueSize ||
               std::uint64_t{info.codeOffset} + info.codeSize != object.size()) {
        // The code must end exactly where the object does: a 12-byte title and a 100-byte body
        // give offset 57 and size 156, for an object of 213 bytes. The sum is taken in 64 bits so
        // that large values cannot wrap into a match.
        report.problems.push_back(EntryName(i) + ": code offset " +
                                  std::to_string(info.codeOffset) + " and size " +
                                  std::to_string(info.codeSize) + " disagree with the " +
                                  std::to_string(object.size()) + "-byte object");
    }
}

}  // namespace

// A file that is too short or opens wrongly is reported with that single problem. Those two
// returns come before the verdict is set, so it keeps the value a new LibraryReport starts with.
LibraryReport CheckClassLibrary(ByteSpan file) {
    LibraryReport report;
    if (file.size() < kEmptyLibrarySize) {
        report.problems.push_back("shorter than header and index (" + std::to_string(file.size()) +
                                  " bytes)");
        return report;
    }
    if (!std::equal(kHeaderOpening.begin(), kHeaderOpening.end(), file.begin())) {
        report.problems.push_back("header does not open as a class library's");
        return report;
    }
    CheckHeader(file.first(kLibraryHeaderSize), report);

    const ByteSpan index = file.subspan(kIndexOffset, kIndexSize);
    const std::vector<IndexEntry> entries = WalkIndex(index);
    // Three entries end at byte 60, and everything from there on must be zero, including the ID
    // beside the ending zero offset. A full index leaves an empty rest, which passes.
    const std::size_t listEnd = entries.size() * kIndexEntrySize;
    if (!AllZero(index.subspan(listEnd))) {
        report.problems.push_back("index bytes after the end of the list (" +
                                  EntryName(entries.size()) + ") are not zero");
    }

    std::set<std::pair<std::uint16_t, std::uint16_t>> ids;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        CheckId(i, entries[i], report);
        // The insertion fails for a class and slot already seen, so the later entry is the one
        // reported.
        if (!ids.insert({entries[i].classNumber, entries[i].slot}).second) {
            report.problems.push_back(EntryName(i) + ": class " +
                                      std::to_string(entries[i].classNumber) + " slot " +
                                      std::to_string(entries[i].slot) + " appears twice");
        }
    }
    // Offsets count from the end of the header, so the first object, right behind the index, has
    // the index size as its offset.
    if (!entries.empty() && entries.front().offset != kIndexSize) {
        report.problems.push_back("entry 0: offset " + std::to_string(entries.front().offset) +
                                  ", not 5120");
    }
    // Goes on after a bad entry, so the report holds one object record per index entry, in index
    // order, even where no span could be set.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        LibraryObjectInfo info;
        info.entry = entries[i];
        const std::uint64_t start = kLibraryHeaderSize + std::uint64_t{entries[i].offset};
        const std::uint64_t end = i + 1 < entries.size()
                                      ? kLibraryHeaderSize + std::uint64_t{entries[i + 1].offset}
                                      : file.size();
        if (start < kObjectsOffset || start > file.size()) {
            report.problems.push_back(EntryName(i) + ": offset " +
                                      std::to_string(entries[i].offset) + " outside the objects");
        } else if (end < start || end > file.size()) {
            // Entry i + 1 exists here: for the last entry the end is the file size, and the branch
            // above has already caught a start beyond that. The blame goes to the following entry,
            // whose offset set the bad end.
            report.problems.push_back(EntryName(i + 1) + ": offset " +
                                      std::to_string(entries[i + 1].offset) +
                                      " not after the entry before it");
        } else {
            info.span = {start, end - start};
            ReadObject(file, i, info, report);
        }
        report.objects.push_back(std::move(info));
    }
    // With no entries nothing may follow the index: a file of 5300 bytes is reported with 52 bytes
    // too many.
    if (entries.empty() && file.size() != kEmptyLibrarySize) {
        report.problems.push_back(std::to_string(file.size() - kEmptyLibrarySize) +
                                  " bytes after an empty index");
    }
    report.verdict = report.problems.empty() ? LibraryVerdict::kIntact : LibraryVerdict::kDamaged;
    return report;
}

}  // namespace aerolane::planewright
