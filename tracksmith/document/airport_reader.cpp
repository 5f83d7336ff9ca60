#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "common/byte_order.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/offset_set.h"
#include "tracksmith/document/title_case.h"
#include "tracksmith/document/track_blocks.h"

namespace aerolane::tracksmith {

std::string IcaoIdFromTitle(std::string_view title) {
    if (!title.empty() && title.front() == '_') {
        title.remove_prefix(1);
    }
    title = title.substr(0, title.find_first_of("_."));
    return UpperCaseTitle(title);
}

// Walks the 32 record chains of one file into a document. Reads go through a
// window over the source (records of a list lie back to front, so the window
// follows in either direction); data is copied straight into each object.
class AirportFileReader {
public:
    AirportFileReader(ByteSource& source, CTracksmithDoc& doc, const ObjectAllocator& allocate)
        : source_(source),
          contiguous_(source.Contiguous()),
          fileLength_(source.Size()),
          costLeft_(kReadCostFactor * fileLength_),
          doc_(doc),
          allocate_(allocate) {}

    ReadResult Read() {
        AirportHeader& header = doc_.header_;
        const auto headerBytes =
            static_cast<std::size_t>(std::min<std::uint64_t>(kAirportHeaderSize, fileLength_));
        auto* header_image = reinterpret_cast<std::uint8_t*>(&header);  // NOLINT
        // Past the window: the lists start far from the header.
        if (!FetchDirect(0, {header_image, headerBytes})) {
            result_.ioError = true;
            result_.ioMessage = "the file cannot be read";
            return result_;
        }
        // The header is taken as stored; only the counts are redone.
        const bool extended = (header.flags & AF_EXTENDED_RECORDS) != 0;
        for (int list = 0; list < kListCount && !stopped_; ++list) {
            reached_ = list + 1;
            const std::uint32_t read = ReadList(list, header.listHeads[list], extended);
            if (read != header.counts[list] && !stopped_) {
                Damage(list, header.listHeads[list], "stored count disagrees with the records");
            }
            header.counts[list] = static_cast<std::uint16_t>(read);
        }
        if (stopped_) {
            // Lists not reached hold nothing.
            for (int list = reached_; list < kListCount; ++list) {
                header.counts[list] = 0;
            }
            result_.ioError = ioFailed_;
        }
        std::fill(std::begin(header.listHeads), std::end(header.listHeads), 0U);
        header.flags |= AF_EXTENDED_RECORDS;
        return result_;
    }

    // What was read until memory ran out.
    ReadResult OutOfMemory() {
        Stop(false);
        return result_;
    }

private:
    static constexpr std::size_t kWindowSize = std::size_t{256} * 1024;
    static constexpr std::uint32_t kMaxListLength = 0xFFFF;  // counts are 16-bit

    std::uint32_t ReadList(int list, std::uint32_t offset, bool extended) {
        const std::uint16_t slotEntry = doc_.header_.runwaySlots[list / 2];
        const bool isStatic =
            ObjectKindOf(slotEntry, static_cast<std::uint16_t>(list)) == ObjectKind::kStatic;
        const std::size_t headSize = extended ? kExtendedRecordHeadSize : kShortRecordHeadSize;
        std::uint32_t read = 0;
        // Only a cycle within the list is damage; another list may lead into
        // the same records and reads them again.
        visited_.Clear();
        while (offset != 0) {
            if (offset < kAirportHeaderSize || offset > fileLength_ ||
                headSize > fileLength_ - offset) {
                Damage(list, offset, "record offset outside the file");
                break;
            }
            if (!visited_.Insert(offset)) {
                Damage(list, offset, "record reached a second time in its list");
                break;
            }
            if (read == kMaxListLength) {
                Damage(list, offset, "more records than a list can count");
                break;
            }
            std::uint8_t head[kExtendedRecordHeadSize] = {};
            if (!Fetch(offset, {head, headSize})) {
                Stop(true);
                break;
            }
            const auto next = LoadLEUnchecked<std::uint32_t>(head);
            const auto dataSize = LoadLEUnchecked<std::uint32_t>(head + 4);
            if (dataSize > fileLength_ - offset - headSize) {
                Damage(list, offset, "data runs past the end of the file");
                break;
            }
            const std::uint64_t cost = TrafficObject::kDataOffset + std::uint64_t{dataSize};
            if (cost > costLeft_) {
                Damage(list, offset,
                       "the records read would take more than " + std::to_string(kReadCostFactor) +
                           " times the file's size");
                break;
            }
            costLeft_ -= cost;
            TrafficObjectPtr object =
                allocate_ ? allocate_(dataSize) : TrafficObject::CreateUnfilled(dataSize);
            if (!object || object->DataSize() != dataSize) {
                Stop(false);
                break;
            }
            if (!Fetch(offset + headSize, object->Data())) {
                Stop(true);
                break;
            }
            if (const char* fault = DataFault(object->Data(), isStatic)) {
                Damage(list, offset, fault);
                break;
            }
            RecordHead& fields = object->head_;
            fields.nextOffset = 0;
            fields.classWord = LoadLEUnchecked<std::uint16_t>(head + 8);
            if (extended) {
                fields.areaCode = LoadLEUnchecked<std::uint16_t>(head + 10);
                fields.cogHeight = LoadLEUnchecked<std::int32_t>(head + 12);
                fields.pitch = LoadLEUnchecked<std::int32_t>(head + 16);
            } else {
                fields.areaCode = 0;
                fields.cogHeight = kIgnoreAngle;
                fields.pitch = kIgnoreAngle;
            }
            if (doc_.IsGenerated(*object)) {
                ++doc_.generatedCount_;
            } else {
                ++doc_.manualCount_;
            }
            doc_.AppendToList(list, std::move(object));
            ++read;
            ++result_.objectsRead;
            if (next == offset) {
                // Points at itself: the last record of its list.
                Damage(list, offset, "record points at itself");
                break;
            }
            offset = next;
        }
        return read;
    }

    // The first block must suit the list (a static block in a statics list, a
    // position or header block elsewhere); that is all a record's data must
    // be. Whatever lies inside its blocks is kept byte for byte: the track
    // walk that reads them ends where they stop making sense.
    static const char* DataFault(std::span<const std::uint8_t> data, bool isStatic) {
        if (data.size() < 2) {
            return "record without data";
        }
        const auto first = LoadLEUnchecked<std::uint16_t>(data.data());
        if (isStatic ? first != kStaticBlock : (first != kPositionBlock && first != kHeaderBlock)) {
            return isStatic ? "static object without a static block"
                            : "track without a position or header block";
        }
        return nullptr;
    }

    void Damage(int list, std::uint32_t offset, const std::string& what) {
        if (!result_.damaged) {
            result_.firstDamage =
                "list " + std::to_string(list) + ", offset " + std::to_string(offset) + ": " + what;
        }
        result_.damaged = true;
    }

    void Stop(bool ioFailure) {
        stopped_ = true;
        if (ioFailure) {
            ioFailed_ = true;
            result_.ioMessage = "the file cannot be read";
        } else {
            result_.outOfMemory = true;
        }
    }

    // Copies [offset, offset + out.size()) of the source; the caller has
    // checked the range against the file length.
    bool Fetch(std::uint64_t offset, std::span<std::uint8_t> out) {
        if (out.empty()) {
            return true;
        }
        if (!contiguous_.empty() || out.size() > kWindowSize / 2) {
            return FetchDirect(offset, out);
        }
        if (offset < windowStart_ || offset + out.size() > windowStart_ + window_.size()) {
            if (!Refill(offset, out.size())) {
                return false;
            }
        }
        std::memcpy(out.data(), window_.data() + (offset - windowStart_), out.size());
        return true;
    }

    // The same, not through the window.
    bool FetchDirect(std::uint64_t offset, std::span<std::uint8_t> out) {
        if (out.empty()) {
            return true;
        }
        if (!contiguous_.empty()) {
            std::memcpy(out.data(), contiguous_.data() + offset, out.size());
            return true;
        }
        return source_.ReadAt(offset, out);
    }

    // Moves the window so that it holds [offset, offset + length). The part
    // of the old window that the new one overlaps is moved over, not read
    // again: a record whose head starts a new window usually runs on into
    // the old one.
    bool Refill(std::uint64_t offset, std::size_t length) {
        const std::uint64_t oldStart = windowStart_;
        const std::uint64_t oldEnd = windowStart_ + window_.size();
        std::uint64_t start = offset;
        std::uint64_t end = 0;
        if (offset < oldStart) {
            // Moving towards the start of the file (the records of a list lie
            // back to front): keep what lies before, and a little after, so
            // that the data behind a record head is inside too.
            end = offset + length + kWindowSize / 4;
            if (!window_.empty() && offset + kWindowSize / 2 >= oldStart) {
                end = std::min(oldStart + kWindowSize / 4, oldEnd);
            }
            end = std::min(end, fileLength_);
            start = end > kWindowSize ? end - kWindowSize : 0;
        } else {
            end = std::min(start + kWindowSize, fileLength_);
        }
        const std::uint64_t keepStart = std::max(start, oldStart);
        const std::uint64_t keepEnd = std::min(end, oldEnd);
        const auto size = static_cast<std::size_t>(end - start);
        bool read = false;
        if (keepStart < keepEnd && (keepStart == start || keepEnd == end)) {
            // Moved within the one buffer, which may grow first.
            window_.resize(std::max(window_.size(), size));
            std::memmove(window_.data() + (keepStart - start),
                         window_.data() + (keepStart - oldStart),
                         static_cast<std::size_t>(keepEnd - keepStart));
            window_.resize(size);
            const std::uint64_t from = keepStart == start ? keepEnd : start;
            const std::uint64_t to = keepStart == start ? end : keepStart;
            read = source_.ReadAt(from,
                                  std::span(window_).subspan(static_cast<std::size_t>(from - start),
                                                             static_cast<std::size_t>(to - from)));
        } else {
            window_.resize(size);
            read = source_.ReadAt(start, window_);
        }
        if (!read) {
            window_.clear();
            windowStart_ = 0;
            return false;
        }
        windowStart_ = start;
        return offset >= start && offset + length <= end;
    }

    ByteSource& source_;
    std::span<const std::uint8_t> contiguous_;
    std::uint64_t fileLength_;
    std::uint64_t costLeft_;  // of the bound on what the objects read may take
    CTracksmithDoc& doc_;
    const ObjectAllocator& allocate_;
    std::vector<std::uint8_t> window_;
    std::uint64_t windowStart_ = 0;
    OffsetSet visited_;
    ReadResult result_;
    bool stopped_ = false;
    bool ioFailed_ = false;
    int reached_ = 0;
};

ReadResult ReadAirportFile(ByteSource& source, std::string_view title, CTracksmithDoc& doc,
                           const ObjectAllocator& allocate) {
    doc.DeleteContents();
    doc.SetIcaoId(IcaoIdFromTitle(title));
    AirportFileReader reader(source, doc, allocate);
    ReadResult result;
    try {
        result = reader.Read();
    } catch (const std::bad_alloc&) {
        // The read window or the allocator itself: the same as a null object.
        result = reader.OutOfMemory();
    }
    if (result.outOfMemory) {
        // Part of a file must never be taken for all of it: nothing stays.
        const std::size_t objectsRead = result.objectsRead;
        doc.DeleteContents();
        result.objectsRead = objectsRead;
    }
    return result;
}

ReadResult ReadAirportFile(ByteSource& source, std::string_view title, CTracksmithDoc& doc) {
    return ReadAirportFile(source, title, doc, ObjectAllocator{});
}

ReadResult ReadAirportFile(const std::filesystem::path& path, CTracksmithDoc& doc,
                           const ObjectAllocator& allocate) {
    std::string error;
    const std::unique_ptr<DiskFileSource> source = DiskFileSource::Open(path, &error);
    if (!source) {
        doc.DeleteContents();
        ReadResult result;
        result.ioError = true;
        result.ioMessage = error;
        return result;
    }
    return ReadAirportFile(*source, path.filename().string(), doc, allocate);
}

}  // namespace aerolane::tracksmith
