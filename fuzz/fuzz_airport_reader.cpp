// Feeds arbitrary bytes to the airport reader. Whatever it keeps must be a
// consistent document, and writing that document must give a file that reads
// back to the same objects, byte for byte and undamaged, and writes to the
// same bytes again.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "fuzz/require.h"
#include "tracksmith/document/airport_file.h"
#include "tracksmith/document/track_blocks.h"
#include "tracksmith/document/track_walk.h"

namespace {

using aerolane::fuzz::Require;

using namespace aerolane;
using namespace aerolane::tracksmith;

void CheckDocument(const CTracksmithDoc& doc, const ReadResult& result) {
    std::size_t objects = 0;
    for (int list = 0; list < kListCount; ++list) {
        std::uint32_t ordinal = 0;
        const std::uint16_t slot = doc.Header().runwaySlots[list / 2];
        for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
            Require(o->ListIndex() == list && o->Ordinal() == ordinal && o->SlotEntry() == slot);
            const auto data = o->Data();
            Require(data.size() >= 2);
            const std::uint16_t first = static_cast<std::uint16_t>(data[0] | (data[1] << 8));
            // The first block suits the list; what lies inside the blocks is
            // kept as it is, and the track walk ends inside the data on it.
            if (ObjectKindOf(slot, static_cast<std::uint16_t>(list)) == ObjectKind::kStatic) {
                Require(first == kStaticBlock);
            } else {
                Require(first == kPositionBlock || first == kHeaderBlock);
                TrackWalk walk(data);
                TrackStep step;
                std::size_t blocks = 0;
                while (walk.Next(step)) {
                    Require(step.offset + step.length <= data.size() && step.length > 0);
                    Require(++blocks <= data.size());
                }
                Require(walk.end() != TrackWalkEnd::kRunning);
            }
            ++ordinal;
        }
        Require(doc.Count(list) == ordinal);
        objects += ordinal;
    }
    Require(objects == result.objectsRead);
    Require(static_cast<std::size_t>(doc.GeneratedCount()) +
                static_cast<std::size_t>(doc.ManualCount()) ==
            objects);
    Require((doc.Header().flags & AF_EXTENDED_RECORDS) != 0);
}

bool SameObjects(const CTracksmithDoc& a, const CTracksmithDoc& b) {
    for (int list = 0; list < kListCount; ++list) {
        const TrafficObject* x = a.ListHead(list);
        const TrafficObject* y = b.ListHead(list);
        for (; x != nullptr && y != nullptr; x = x->Next(), y = y->Next()) {
            if (x->ClassWord() != y->ClassWord() || x->AreaCode() != y->AreaCode() ||
                x->CogHeight() != y->CogHeight() || x->Pitch() != y->Pitch() ||
                x->DataSize() != y->DataSize() ||
                (x->DataSize() != 0 &&
                 std::memcmp(x->Data().data(), y->Data().data(), x->DataSize()) != 0)) {
                return false;
            }
        }
        if (x != nullptr || y != nullptr) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    CTracksmithDoc doc;
    MemorySource source({data, size});
    const ReadResult result = ReadAirportFile(source, "_fuzz_input.st", doc);
    Require(!result.ioError && !result.outOfMemory);
    CheckDocument(doc, result);
    // Whatever the input, reading it costs a bounded multiple of its size.
    std::uint64_t cost = 0;
    for (int list = 0; list < kListCount; ++list) {
        for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
            cost += TrafficObject::kDataOffset + o->DataSize();
        }
    }
    Require(cost <= kReadCostFactor * size);
    if (!result.Opened()) {
        Require(result.objectsRead == 0);
        return 0;
    }

    MemorySink written;
    Require(WriteAirportFile(written, doc));
    std::uint64_t expected = kAirportHeaderSize;
    for (int list = 0; list < kListCount; ++list) {
        for (const TrafficObject* o = doc.ListHead(list); o != nullptr; o = o->Next()) {
            expected += kExtendedRecordHeadSize + o->DataSize();
        }
    }
    Require(written.Size() == expected);

    CTracksmithDoc again;
    MemorySource writtenSource(written.Bytes());
    const ReadResult reread = ReadAirportFile(writtenSource, "_fuzz_input.st", again);
    Require(reread.Opened() && !reread.damaged && reread.objectsRead == result.objectsRead);
    CheckDocument(again, reread);
    Require(SameObjects(doc, again));
    Require(again.GeneratedCount() == doc.GeneratedCount());
    AirportHeader h1 = doc.Header();
    AirportHeader h2 = again.Header();
    Require(std::memcmp(&h1, &h2, sizeof h1) == 0);

    MemorySink rewritten;
    Require(WriteAirportFile(rewritten, again));
    Require(rewritten.Bytes() == written.Bytes());

    // Remove objects picked by the input's first byte; the document must stay
    // consistent through slot removals, and the last object is never taken.
    const std::size_t step = 1 + (size > 0 ? data[0] % 5 : 0);
    std::size_t visited = 0;
    for (int list = 0; list < kListCount; ++list) {
        for (TrafficObject* o = again.ListHead(list); o != nullptr;) {
            TrafficObject* next = o->Next();
            const int total = again.TotalCount();
            if (++visited % step == 0) {
                // After a slot removal the later lists have moved down; `next`
                // is then null and the walk goes on with the moved lists.
                Require(again.RemoveTrafficObject(o, nullptr) == (total > 1));
            }
            o = next;
        }
    }
    ReadResult counted;
    counted.objectsRead = static_cast<std::size_t>(again.TotalCount());
    CheckDocument(again, counted);
    return 0;
}
