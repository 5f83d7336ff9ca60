// Reads the same bytes once from memory and once through a source that only
// answers ranged reads, as a file on disk does: the reader's window, its
// refills in both directions and the direct reads of large records. Both
// must give the same header, objects, counters and damage.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "fuzz/require.h"
#include "tracksmith/document/airport_file.h"

namespace {

using aerolane::fuzz::Require;

using namespace aerolane;
using namespace aerolane::tracksmith;

// The disk source's contract without the disk: ranged reads only.
class RangedSource final : public ByteSource {
public:
    explicit RangedSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
            return false;
        }
        if (!out.empty()) {
            std::memcpy(out.data(), bytes_.data() + offset, out.size());
        }
        return true;
    }

private:
    std::span<const std::uint8_t> bytes_;
};

bool SameObject(const TrafficObject& x, const TrafficObject& y) {
    return x.ClassWord() == y.ClassWord() && x.AreaCode() == y.AreaCode() &&
           x.CogHeight() == y.CogHeight() && x.Pitch() == y.Pitch() &&
           x.DataSize() == y.DataSize() && x.Ordinal() == y.Ordinal() &&
           (x.DataSize() == 0 || std::memcmp(x.Data().data(), y.Data().data(), x.DataSize()) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The seeds (the airport reader's) are larger than the reader's window,
    // so that its refills are reached.
    const std::span<const std::uint8_t> bytes(data, size);
    CTracksmithDoc inMemory;
    MemorySource memory(bytes);
    const ReadResult a = ReadAirportFile(memory, "_fuzz_input.st", inMemory);

    CTracksmithDoc windowed;
    RangedSource ranged(bytes);
    const ReadResult b = ReadAirportFile(ranged, "_fuzz_input.st", windowed);

    Require(a.objectsRead == b.objectsRead && a.damaged == b.damaged &&
            a.firstDamage == b.firstDamage && a.outOfMemory == b.outOfMemory &&
            a.ioError == b.ioError && a.Opened() == b.Opened());
    Require(std::memcmp(&inMemory.Header(), &windowed.Header(), sizeof(AirportHeader)) == 0);
    Require(inMemory.GeneratedCount() == windowed.GeneratedCount() &&
            inMemory.ManualCount() == windowed.ManualCount());
    for (int list = 0; list < kListCount; ++list) {
        const TrafficObject* x = inMemory.ListHead(list);
        const TrafficObject* y = windowed.ListHead(list);
        for (; x != nullptr && y != nullptr; x = x->Next(), y = y->Next()) {
            Require(SameObject(*x, *y));
        }
        Require(x == nullptr && y == nullptr);
    }
    return 0;
}
