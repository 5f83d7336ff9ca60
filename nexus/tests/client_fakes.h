// Fakes of the client descriptors' seams: descriptor files in memory,
// memory blocks at 32-bit addresses that move when they grow, a data block
// and a script runner that journals what it is asked to run.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ascii_case.h"
#include "common/byte_order.h"
#include "nexus/core/client_seams.h"
#include "nexus/layout/descriptor_layout.h"
#include "nexus/scripts/script_runner.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus::testing {

// A header whose conditions hold everywhere, with the body right after it.
inline DescriptorHeader OpenHeader() {
    // Zeroing leaves the flags, script offsets and query offset at 0, and the altitude and window
    // minimums at their lowest value, so only the fields below need setting.
    DescriptorHeader h{};
    DescriptorConditions& c = h.conditions;
    c.bodyOffset = kDescriptorHeaderSize;
    c.latitudeMax = std::numeric_limits<std::int32_t>::max();
    c.latitudeMin = std::numeric_limits<std::int32_t>::min();
    c.longitudeMax = std::numeric_limits<std::int32_t>::max();
    c.longitudeMin = std::numeric_limits<std::int32_t>::min();
    c.altitudeMax = 0xFFFF;
    c.windowMax = 0xFFFF;
    // Five bits, one for each index from 0 to 4.
    c.maskA = c.maskB = c.maskC = c.maskD = 0x1F;
    c.maskE = 0xFFFF;
    h.version = kNewestDescriptorVersion;
    std::memcpy(h.signature, kDescriptorSignature, kSignatureSize);
    return h;
}

inline std::vector<std::uint8_t> DescriptorBytes(const DescriptorHeader& header,
                                                 const std::vector<std::uint8_t>& body = {}) {
    std::vector<std::uint8_t> bytes(kDescriptorHeaderSize);
    std::memcpy(bytes.data(), &header, sizeof(header));
    // Pads with zeros up to the body offset: 32 bytes for offset 100 after the 68-byte header. An
    // offset inside the header does not shorten it; the body then still follows the header.
    bytes.resize(std::max<std::size_t>(bytes.size(), header.conditions.bodyOffset));
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

// Files by full path, found in the order they were added.
class FakeFiles final : public DescriptorFiles {
public:
    void FindFiles(const char* pattern, const std::function<bool(const char*)>& visit) override {
        std::string folder(pattern);
        // The pattern must be a folder followed by kDescriptorPattern; cutting that tail leaves
        // the folder with its backslash.
        folder.resize(folder.size() - std::strlen(kDescriptorPattern));
        // Names are collected before the first visit, so a visitor may add files without
        // disturbing the loop over them.
        std::vector<std::string> names;
        for (const auto& [path, bytes] : files) {
            // The minimum keeps substr from throwing on a path shorter than the folder.
            const std::string name = path.substr(std::min(folder.size(), path.size()));
            if (EqualsNoCase(path.substr(0, folder.size()), folder) &&
                name.find('\\') == std::string::npos && EndsWithNoCase(name, ".ORB")) {
                names.push_back(name);
            }
        }
        for (const std::string& name : names) {
            if (!visit(name.c_str())) {
                return;
            }
        }
    }
    std::unique_ptr<DescriptorFile> Open(const char* path) override {
        // Counted before the lookup, so failed opens are included.
        ++opens[path];
        const auto it = std::find_if(files.begin(), files.end(),
                                     [path](const auto& f) { return f.first == path; });
        // Only the presence of the path counts, not the number stored with it. The file is still
        // found by FindFiles.
        if (it == files.end() || unreadable.count(path) != 0) {
            return nullptr;
        }
        return std::make_unique<File>(it->second);
    }

    void Add(const std::string& path, std::vector<std::uint8_t> bytes) {
        // An existing path keeps its place, so replacing a file does not change the order in which
        // files are found.
        const auto it = std::find_if(files.begin(), files.end(),
                                     [&path](const auto& f) { return f.first == path; });
        if (it != files.end()) {
            it->second = std::move(bytes);
        } else {
            files.emplace_back(path, std::move(bytes));
        }
    }

    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files;
    std::map<std::string, int> unreadable;
    std::map<std::string, int> opens;

private:
    class File final : public DescriptorFile {
    public:
        explicit File(std::vector<std::uint8_t> bytes) : bytes_(std::move(bytes)) {}
        std::optional<std::uint32_t> Size() override {
            return static_cast<std::uint32_t>(bytes_.size());
        }
        bool Seek(std::uint32_t offset) override {
            at_ = offset;
            return true;
        }
        std::size_t Read(std::span<std::uint8_t> out) override {
            // A read across the end is cut short: 68 bytes asked of a 17-byte file yield 17.
            const std::size_t n =
                at_ >= bytes_.size() ? 0 : std::min(out.size(), bytes_.size() - at_);
            std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(at_), n, out.begin());
            at_ += n;
            return n;
        }

    private:
        std::vector<std::uint8_t> bytes_;
        std::size_t at_ = 0;
    };
};

// Each block is a buffer of its own, so a sanitizer sees any access past
// it; a block that grows always moves. `allocationsLeft` counts the
// allocations and growths still allowed (negative = unlimited).
class FakeBlocks final : public MemoryBlocks {
public:
    Address Allocate(std::size_t size) override {
        if (!Allow()) {
            return 0;
        }
        const Address at = next_;
        // Rounds the size up to 4096 and adds another 4096 as a gap, so 16 bytes at 0x10000000 put
        // the next block at 0x10002000. Even an empty block gets an address of its own, and freed
        // addresses are not handed out again, so a stale one finds nothing.
        next_ = static_cast<Address>(next_ + ((size + 0x0FFF) & ~std::size_t{0x0FFF}) + 0x1000);
        // A non-zero fill, so bytes that were not written differ from zeros.
        blocks_[at] = std::vector<std::uint8_t>(size, 0xCD);
        return at;
    }
    Address Resize(Address block, std::size_t size, bool movable) override {
        const auto it = blocks_.find(block);
        if (it == blocks_.end()) {
            return 0;
        }
        // Shrinking stays in place and does not count against allocationsLeft.
        if (size <= it->second.size()) {
            it->second.resize(size);
            return block;
        }
        if (!movable) {
            return 0;
        }
        // Goes through Allocate, so growth uses up the limit. On failure the old block is
        // untouched. Inserting into a std::map leaves the iterator to the old block valid for the
        // copy below.
        const Address moved = Allocate(size);
        if (moved == 0) {
            return 0;
        }
        std::copy(it->second.begin(), it->second.end(), blocks_[moved].begin());
        blocks_.erase(block);
        return moved;
    }
    void Free(Address block) override {
        ++frees;
        blocks_.erase(block);
    }
    std::uint8_t* Bytes(Address address, std::size_t length) override {
        // Finds the first block above the address; the one before it is the last that starts at or
        // below, and the only one that can hold the range. Address 0x1000000F in a block at
        // 0x10000000 has offset 15.
        auto it = blocks_.upper_bound(address);
        if (it == blocks_.begin()) {
            return nullptr;
        }
        --it;
        const std::size_t offset = address - it->first;
        if (!InRange(it->second.size(), offset, length)) {
            return nullptr;
        }
        return it->second.data() + offset;
    }

    std::size_t Live() const { return blocks_.size(); }
    std::size_t SizeOf(Address block) const {
        const auto it = blocks_.find(block);
        return it == blocks_.end() ? 0 : it->second.size();
    }
    int allocationsLeft = -1;
    int frees = 0;

private:
    // A limit of 1 permits one allocation and then refuses until a test sets it anew; a negative
    // limit is not counted down.
    bool Allow() {
        if (allocationsLeft == 0) {
            return false;
        }
        if (allocationsLeft > 0) {
            --allocationsLeft;
        }
        return true;
    }
    Address next_ = 0x10000000;
    std::map<Address, std::vector<std::uint8_t>> blocks_;
};

class FakeDataBlock final : public DataBlockSource {
public:
    // Zero-filled and just long enough for the 16-bit value at kMaskIndexD.
    FakeDataBlock() : bytes(sim::data::kMaskIndexD + 2) {}
    aerolane::ByteSpan DataBlock() override { return bytes; }
    // T decides how many bytes are written, so callers name it where a literal would otherwise be
    // taken as int.
    template <typename T>
    void Set(std::size_t offset, T value) {
        StoreLE<T>(bytes, offset, value);
    }
    std::vector<std::uint8_t> bytes;
};

struct ScriptRun {
    Address script;
    ScriptBounds bounds;
};

class FakeScripts final : public ScriptRunner {
public:
    std::int32_t RunScript(Address script, ScriptBounds bounds) override {
        // Recorded before onRun, so a run started from inside the callback comes after its caller
        // in the journal.
        runs.push_back({script, bounds});
        if (onRun) {
            onRun(script, bounds);
        }
        return 1;
    }
    void StopScriptsIn(ScriptBounds bounds) override { stops.push_back(bounds); }

    std::vector<ScriptRun> runs;
    std::vector<ScriptBounds> stops;
    std::function<void(Address, ScriptBounds)> onRun;
};

}  // namespace aerolane::nexus::testing
