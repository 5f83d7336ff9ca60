// Reads the same bytes from memory, through a source that only answers
// ranged reads, and through the disk source over a file in memory: the
// reader's window, its refills in both directions, the direct reads of large
// records and the disk source's own opening, size and reads. All must give
// the same header, objects, counters and damage. A fourth read fails one of
// the ranged reads: the reader must say so and open nothing.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "common/disk_file.h"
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

// Counts its reads and fails the one numbered `failAt` (from 1; 0: none).
class FailingSource final : public ByteSource {
public:
    FailingSource(std::span<const std::uint8_t> bytes, std::uint64_t failAt)
        : ranged_(bytes), failAt_(failAt) {}
    std::uint64_t Size() const override { return ranged_.Size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        return ++reads_ != failAt_ && ranged_.ReadAt(offset, out);
    }
    std::uint64_t Reads() const { return reads_; }

private:
    RangedSource ranged_;
    std::uint64_t failAt_;
    std::uint64_t reads_ = 0;
};

// One file in memory for the whole run, refilled for each input.
int MemoryFile() {
    static const int fd = memfd_create("fuzz_airport_windowed", MFD_CLOEXEC);
    Require(fd >= 0);
    return fd;
}

void Fill(int fd, std::span<const std::uint8_t> bytes) {
    Require(::ftruncate(fd, 0) == 0);
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote =
            ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        Require(wrote > 0);
        done += static_cast<std::size_t>(wrote);
    }
}

bool SameObject(const TrafficObject& x, const TrafficObject& y) {
    return x.ClassWord() == y.ClassWord() && x.AreaCode() == y.AreaCode() &&
           x.CogHeight() == y.CogHeight() && x.Pitch() == y.Pitch() &&
           x.DataSize() == y.DataSize() && x.Ordinal() == y.Ordinal() &&
           (x.DataSize() == 0 || std::memcmp(x.Data().data(), y.Data().data(), x.DataSize()) == 0);
}

void RequireSame(const ReadResult& a, const CTracksmithDoc& docA, const ReadResult& b,
                 const CTracksmithDoc& docB) {
    Require(a.objectsRead == b.objectsRead && a.damaged == b.damaged &&
            a.firstDamage == b.firstDamage && a.outOfMemory == b.outOfMemory &&
            a.ioError == b.ioError && a.Opened() == b.Opened());
    Require(std::memcmp(&docA.Header(), &docB.Header(), sizeof(AirportHeader)) == 0);
    Require(docA.GeneratedCount() == docB.GeneratedCount() &&
            docA.ManualCount() == docB.ManualCount());
    for (int list = 0; list < kListCount; ++list) {
        const TrafficObject* x = docA.ListHead(list);
        const TrafficObject* y = docB.ListHead(list);
        for (; x != nullptr && y != nullptr; x = x->Next(), y = y->Next()) {
            Require(SameObject(*x, *y));
        }
        Require(x == nullptr && y == nullptr);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The seeds (the airport reader's) are larger than the reader's window,
    // so that its refills are reached.
    const std::span<const std::uint8_t> bytes(data, size);
    CTracksmithDoc inMemory;
    MemorySource memory(bytes);
    const ReadResult a = ReadAirportFile(memory, "_fuzz_input.st", inMemory);

    // Counted, to pick the read that fails below.
    CTracksmithDoc windowed;
    FailingSource ranged(bytes, 0);
    const ReadResult b = ReadAirportFile(ranged, "_fuzz_input.st", windowed);
    RequireSame(a, inMemory, b, windowed);

    // The disk source takes the file in memory as the regular file it is.
    const int fd = MemoryFile();
    Fill(fd, bytes);
    std::string error;
    const auto disk = DiskFileSource::Open("/proc/self/fd/" + std::to_string(fd), &error);
    Require(disk != nullptr);
    Require(disk->Size() == size);
    CTracksmithDoc fromDisk;
    const ReadResult c = ReadAirportFile(*disk, "_fuzz_input.st", fromDisk);
    RequireSame(a, inMemory, c, fromDisk);

    if (ranged.Reads() > 0) {
        // Up to the failing read it goes as the counted one did.
        const std::uint64_t failAt = 1 + size % ranged.Reads();
        FailingSource failing(bytes, failAt);
        CTracksmithDoc failed;
        const ReadResult d = ReadAirportFile(failing, "_fuzz_input.st", failed);
        Require(failing.Reads() >= failAt);
        Require(d.ioError && !d.ioMessage.empty() && !d.Opened());
    }
    return 0;
}
