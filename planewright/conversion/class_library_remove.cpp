// Remove object: the library without the slot's entries is built in the
// temporary file, each kept object copied through a buffer of its size, and
// put in place of the library in one step (the library is never deleted
// before its replacement is complete).
#include <limits>
#include <memory>

#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/core/converter_paths.h"

namespace aerolane::planewright {

bool ClassLibraries::RemoveObject(int classNumber, int slot) {
    const std::string path = ClassLibraryPath(classNumber);
    std::unique_ptr<ByteSource> source = files_.OpenForReading(path);
    if (source == nullptr) {
        return false;
    }
    std::unique_ptr<StagedFile> staged = files_.CreateTemporary(kRemoveTemporary);
    if (staged == nullptr || !ReadHeaderAndIndex(*source)) {
        return false;
    }
    const std::vector<IndexEntry> entries = WalkIndex(index_);
    const auto spans = ObjectSpans(entries, source->Size());
    // Objects outside the file or out of order cannot be copied faithfully.
    if (!spans || !staged->Append(header_) || !staged->Append(index_)) {
        return false;
    }

    std::size_t write = 0;
    bool found = false;
    std::vector<std::uint8_t> buffer;
    for (std::size_t read = 0; read < entries.size(); ++read) {
        IndexEntry entry = entries[read];
        if (entry.slot == slot) {
            found = true;
            continue;
        }
        const std::uint64_t offset = staged->Size() - kLibraryHeaderSize;
        const ObjectSpan span = (*spans)[read];
        if (offset > std::numeric_limits<std::uint32_t>::max() ||
            span.size > std::numeric_limits<std::size_t>::max()) {
            return false;
        }
        if (!allocate_(buffer, static_cast<std::size_t>(span.size))) {
            messages_.ShowPlain(ConverterString::kErrorTitle, ConverterString::kNoMemoryText);
            return false;
        }
        if (!source->ReadAt(span.start, buffer) || !staged->Append(buffer)) {
            return false;
        }
        if (entry.slot > slot) {
            --entry.slot;
        }
        std::uint8_t* at = index_.data() + write * kIndexEntrySize;
        StoreLEUnchecked<std::uint32_t>(at + kEntryOffset, static_cast<std::uint32_t>(offset));
        std::copy(entry.id.begin(), entry.id.end(), at + kEntryId);
        StoreLEUnchecked<std::uint16_t>(at + kEntryId + kIdSlot, entry.slot);
        ++write;
    }
    buffer = {};
    source.reset();
    if (staged->Size() == kEmptyLibrarySize) {
        // No object left: no library.
        staged.reset();
        return files_.Delete(path);
    }
    if (found) {
        std::fill_n(index_.data() + write * kIndexEntrySize, kIndexEntrySize, std::uint8_t{0});
    }
    return staged->WriteAt(kIndexOffset, index_) && staged->ReplaceInto(path);
}

}  // namespace aerolane::planewright
