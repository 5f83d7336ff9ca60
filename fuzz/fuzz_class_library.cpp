// Feeds arbitrary bytes to the class library check. The reader never leaves
// the input; what it lists is what the index walk finds; and a library it
// calls intact stays intact through a removal and a write, with the objects
// that should be there.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz/require.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/tests/classlib_fakes.h"

namespace {

using aerolane::fuzz::Require;
using namespace aerolane;
using namespace aerolane::planewright;

// Counts messages instead of showing them, so that the target can require a removal to stay
// silent. The count is not looked at again after the write, which may be refused.
class QuietMessages final : public ConverterMessages {
public:
    int shown = 0;
    void Show(ConverterString, ConverterString, const std::string&, const std::string*,
              int) override {
        ++shown;
    }
    void ShowPlain(ConverterString, ConverterString) override { ++shown; }
};

void CheckListing(ByteSpan file, const LibraryReport& report) {
    for (const LibraryObjectInfo& info : report.objects) {
        // The start is checked first, so the subtraction cannot wrap around, as adding start and
        // size could.
        Require(info.span.start <= file.size() && info.span.size <= file.size() - info.span.start);
        Require(!info.hasHeader || info.title.size() + kObjectTitle <= info.span.size);
    }
    // Returning here keeps the index walk below to files the check took for libraries; taking the
    // subspan needs the whole index to be in the file.
    if (report.verdict == LibraryVerdict::kNotALibrary) {
        Require(report.objects.empty() && !report.problems.empty());
        return;
    }
    const auto entries = WalkIndex(file.subspan(kIndexOffset, kIndexSize));
    Require(entries.size() == report.objects.size());
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Require(entries[i].id == report.objects[i].entry.id);
    }
    if (report.verdict == LibraryVerdict::kIntact) {
        Require(report.problems.empty());
        // The spans are worked out again from the index entries and the file size alone, and must
        // match the reported ones pair by pair, in index order.
        const auto spans = ObjectSpans(entries, file.size());
        Require(spans.has_value());
        for (std::size_t i = 0; i < entries.size(); ++i) {
            Require((*spans)[i].start == report.objects[i].span.start &&
                    (*spans)[i].size == report.objects[i].span.size);
        }
    } else {
        Require(!report.problems.empty());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ByteSpan file(data, size);
    const LibraryReport report = CheckClassLibrary(file);
    CheckListing(file, report);
    if (report.verdict != LibraryVerdict::kIntact) {
        return 0;
    }

    testing::ClasslibMemoryFiles files;
    QuietMessages messages;
    ClassLibraries libraries(files, messages);
    const int classNumber = report.headerClass;
    const std::string path = ClassLibraryPath(classNumber);
    files.files[path].assign(data, data + size);
    // The slot to remove and to write: one of the library's or the last byte.
    const int slot = report.objects.empty() || data[size - 1] % 2 == 0
                         ? 1 + data[size - 1] % 8
                         : report.objects[data[size - 1] % report.objects.size()].entry.slot;

    // The slots expected after the removal, in index order: every object in the chosen slot goes
    // and higher slots move down by one. With slots 1, 3 and 4, removing 3 leaves 1 and 3; with 1
    // and 4 it leaves the same, though slot 3 was empty.
    std::vector<std::uint16_t> kept;
    for (const LibraryObjectInfo& info : report.objects) {
        if (info.entry.slot != slot) {
            kept.push_back(static_cast<std::uint16_t>(info.entry.slot - (info.entry.slot > slot)));
        }
    }
    // Must succeed even if no object has this slot, since an even last byte picks one from 1 to 8
    // without looking at the index.
    Require(libraries.RemoveObject(classNumber, slot));
    Require(messages.shown == 0);
    // A library left without objects is deleted, not written empty, so there is nothing to write
    // into afterwards.
    if (kept.empty()) {
        Require(files.files.count(path) == 0);
        return 0;
    }
    const LibraryReport removed = CheckClassLibrary(files.files.at(path));
    Require(removed.verdict == LibraryVerdict::kIntact && removed.objects.size() == kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        Require(removed.objects[i].entry.slot == kept[i]);
    }

    LibraryObject object;
    object.classNumber = classNumber;
    object.slot = slot;
    object.title = "Fuzz";
    const std::vector<std::uint8_t> body(size % 64, 0x22);
    object.body = body;
    // Writing inserts: objects at or above the slot move up by one, and 0xFFFF has no next value
    // in 16 bits.
    bool wraps = false;
    for (const std::uint16_t s : kept) {
        wraps = wraps || (s >= slot && s == 0xFFFF);
    }
    const bool roomy = kept.size() < kIndexEntryCount && !wraps;
    Require(libraries.WriteObject(object, {}) == roomy);
    // Also checked after a refused write, which must leave the library intact with its object
    // count unchanged.
    const LibraryReport written = CheckClassLibrary(files.files.at(path));
    Require(written.verdict == LibraryVerdict::kIntact);
    Require(written.objects.size() == kept.size() + (roomy ? 1 : 0));
    Require(files.files.size() == 1);  // no temporary file left
    return 0;
}
