// Write the object: renumber the index from the new slot up, add the new
// entry, append the object. The new library is the old one's header, the
// changed index and the old objects, copied once into the temporary file,
// plus the object; it replaces the old library only when complete.
#include <limits>
#include <memory>

#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/class_library_reader.h"
#include "planewright/core/converter_paths.h"

namespace aerolane::planewright {

static_assert(kPrologueSize == kCodePrologueSize);

namespace {

constexpr int kOutputError = 3;
constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

bool AppendLE32(ByteSink& sink, std::uint32_t value) {
    std::array<std::uint8_t, 4> bytes{};
    StoreLEUnchecked<std::uint32_t>(bytes.data(), value);
    return sink.Append(bytes);
}

}  // namespace

bool ClassLibraries::WriteObject(const LibraryObject& object, const AircraftRecord& aircraft) {
    const std::string path = object.libraryName.empty()
                                 ? ClassLibraryPath(object.classNumber)
                                 : std::string(kSceneryFolder) + object.libraryName;
    if (Append(path, object)) {
        return true;
    }
    messages_.Show(ConverterString::kErrorTitle, ConverterString::kOutputFailedText, path,
                   &aircraft.title, kOutputError);
    return false;
}

bool ClassLibraries::Append(const std::string& path, const LibraryObject& object) {
    const auto classNumber = static_cast<std::uint16_t>(object.classNumber);
    const auto slot = static_cast<std::uint16_t>(object.slot);
    if (object.title.size() > std::numeric_limits<std::uint32_t>::max() - kObjectTitle ||
        object.body.size() > std::numeric_limits<std::uint32_t>::max() - kCodePrologueSize) {
        return false;
    }

    std::unique_ptr<ByteSource> source = files_.OpenForReading(path);
    if (source == nullptr && files_.Exists(path)) {
        // There but not to be opened (locked, unreadable): making it anew
        // would drop its objects.
        return false;
    }
    std::uint64_t size = kEmptyLibrarySize;
    if (source != nullptr && source->Size() >= kEmptyLibrarySize) {
        if (!ReadHeaderAndIndex(*source)) {
            return false;
        }
        size = source->Size();
    } else {
        // Missing, or too short to hold an object: begun anew.
        source.reset();
        header_ = MakeLibraryHeader(classNumber);
        index_.fill(0);
    }

    const std::vector<IndexEntry> entries = WalkIndex(index_);
    // A full index has no room; only custom-named libraries can get there.
    if (entries.size() >= kIndexEntryCount ||
        size - kLibraryHeaderSize > std::numeric_limits<std::uint32_t>::max()) {
        return false;
    }
    for (const IndexEntry& moved : entries) {
        // Slot 65535 moved up would be 0, which is no slot.
        if (moved.slot >= slot && moved.slot == std::numeric_limits<std::uint16_t>::max()) {
            return false;
        }
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].slot >= slot) {
            StoreLEUnchecked<std::uint16_t>(
                index_.data() + i * kIndexEntrySize + kEntryId + kIdSlot,
                static_cast<std::uint16_t>(entries[i].slot + 1));
        }
    }
    std::uint8_t* entry = index_.data() + entries.size() * kIndexEntrySize;
    StoreLEUnchecked<std::uint32_t>(entry + kEntryOffset,
                                    static_cast<std::uint32_t>(size - kLibraryHeaderSize));
    const ObjectId id = MakeObjectId(classNumber, slot);
    std::copy(id.begin(), id.end(), entry + kEntryId);

    std::unique_ptr<StagedFile> staged = files_.CreateTemporary(kRemoveTemporary);
    if (staged == nullptr || !staged->Append(header_) || !staged->Append(index_)) {
        return false;
    }
    if (source != nullptr) {
        if (!allocate_(copyBuffer_,
                       static_cast<std::size_t>(std::min<std::uint64_t>(kCopyChunk, size)))) {
            return false;
        }
        for (std::uint64_t at = kObjectsOffset; at < size;) {
            const auto length =
                static_cast<std::size_t>(std::min<std::uint64_t>(copyBuffer_.size(), size - at));
            const std::span<std::uint8_t> chunk(copyBuffer_.data(), length);
            if (!source->ReadAt(at, chunk) || !staged->Append(chunk)) {
                return false;
            }
            at += length;
        }
        // Closed before its name is taken over.
        source.reset();
    }
    const ObjectHeader header =
        MakeObjectHeader(id, static_cast<std::uint32_t>(object.title.size()),
                         static_cast<std::uint32_t>(object.body.size()));
    if (!staged->Append(header) || !AppendLE32(*staged, object.airA) ||
        !staged->Append(AsByteSpan(object.title.data(), object.title.size())) ||
        !staged->Append(object.prologue) || !staged->Append(object.body)) {
        return false;
    }
    return staged->ReplaceInto(path);
}

}  // namespace aerolane::planewright
