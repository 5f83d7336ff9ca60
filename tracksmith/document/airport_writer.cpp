#include <cstring>
#include <limits>
#include <vector>

#include "tracksmith/document/airport_file.h"

namespace aerolane::tracksmith {

class AirportFileWriter {
public:
    // Records of a list go to the file back to front, so that each record's
    // next offset is known when it is written. Done with an explicit stack:
    // a list may hold tens of thousands of objects.
    static bool WriteChain(ByteSink& sink, std::uint32_t& slot, TrafficObject* object) {
        std::vector<TrafficObject*> chain;
        for (TrafficObject* o = object; o != nullptr; o = o->next_) {
            chain.push_back(o);
        }
        constexpr std::size_t kAhead = 8;  // objects are scattered over the heap
        for (std::size_t i = chain.size(); i-- > 0;) {
            if (i >= kAhead) {
                __builtin_prefetch(&chain[i - kAhead]->head_);
            }
            TrafficObject& record = *chain[i];
            const std::uint64_t position = sink.Size();
            const std::uint64_t end = position + kExtendedRecordHeadSize + record.DataSize();
            if (end > std::numeric_limits<std::uint32_t>::max()) {
                return false;  // offsets are 32-bit
            }
            record.head_.nextOffset = slot;
            slot = static_cast<std::uint32_t>(position);
            if (!sink.Append(record.RecordBytes())) {
                return false;
            }
        }
        return true;
    }
};

bool WriteRecordChain(ByteSink& sink, std::uint32_t& slot, TrafficObject* object) {
    return AirportFileWriter::WriteChain(sink, slot, object);
}

bool WriteAirportFile(ByteSink& sink, CTracksmithDoc& doc) {
    if (sink.Size() != 0) {
        return false;
    }
    // A file holding a manual object must say so, or the uninstaller deletes
    // it; likewise for generated ones. Flags the objects do not need are
    // left as they are.
    AirportHeader& header = doc.Header();
    if (doc.ManualCount() > 0) {
        header.flags |= AF_MANUAL_OBJECTS;
    }
    if (doc.GeneratedCount() > 0) {
        header.flags |= AF_GENERATED_OBJECTS;
    }
    AirportHeader scratch = header;
    // Every record written carries the extended head.
    scratch.flags |= AF_EXTENDED_RECORDS;
    for (std::uint32_t& head : scratch.listHeads) {
        head = 0;
    }
    const auto image = [&scratch] {
        return std::span<const std::uint8_t>(
            reinterpret_cast<const std::uint8_t*>(&scratch),  // NOLINT
            sizeof scratch);
    };
    if (!sink.Append(image())) {
        return false;
    }
    for (int list = 0; list < kListCount; ++list) {
        TrafficObject* first = doc.ListHead(list);
        if (first != nullptr && !WriteRecordChain(sink, scratch.listHeads[list], first)) {
            return false;
        }
    }
    return sink.WriteAt(0, image());
}

SaveResult SaveAirportFile(const std::filesystem::path& path, CTracksmithDoc& doc) {
    SaveResult result =
        SafeSave(path, [&doc](ByteSink& sink) { return WriteAirportFile(sink, doc); });
    if (result.ok) {
        doc.SetModifiedFlag(false);
    }
    return result;
}

}  // namespace aerolane::tracksmith
