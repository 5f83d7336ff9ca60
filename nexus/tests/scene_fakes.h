// Fakes for the scene's seams: an arena of client memory, record lists that
// move their storage on every append (as the host's may), a flat-earth host
// and a journal that keeps every call in order.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <numbers>
#include <string>
#include <vector>

#include "nexus/core/hub_seams.h"
#include "nexus/scene/client_memory.h"
#include "nexus/scene/motion_seam.h"
#include "nexus/scene/record_store.h"
#include "nexus/scene/scene_host.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus::testing {

// The fakes below share one journal, so a test can compare the order of calls across different
// seams. Addresses given a name are written by that name, others as decimal numbers.
struct Journal {
    std::vector<std::string> calls;
    std::map<Address, std::string> names;
    void Add(std::string s) { calls.push_back(std::move(s)); }
    std::string Name(Address a) const {
        auto it = names.find(a);
        return it != names.end() ? it->second : std::to_string(a);
    }
};

// Client memory from kBase on; a bump allocator hands out blocks.
class FakeMemory final : public ClientMemory {
public:
    static constexpr Address kBase = 0x00400000;

    // The arena gets its full 64 KB here and never grows, so pointers into it stay valid as long
    // as the fake. Its bytes start as zero.
    explicit FakeMemory(Journal& journal) : journal_(journal), bytes_(0x10000) {}

    Address Allocate(std::size_t size) {
        const Address a = kBase + static_cast<Address>(used_);
        // Sizes are rounded up to a multiple of 8 to keep blocks aligned: 13 becomes 16 and 256
        // stays 256. Nothing checks that the arena still has room.
        used_ += (size + 7) & ~std::size_t{7};
        return a;
    }
    std::uint8_t* Bytes(Address address, std::size_t length) override {
        // The offset is checked before it is subtracted from the size, so neither comparison can
        // wrap around. A range that ends exactly at the arena's end is accepted.
        if (address < kBase || address - kBase > bytes_.size() ||
            length > bytes_.size() - (address - kBase)) {
            return nullptr;
        }
        return bytes_.data() + (address - kBase);
    }
    // Only the request is noted. The bytes stay readable, so a test can inspect a block
    // afterwards.
    void FreeGlobal(Address address) override { journal_.Add("free " + journal_.Name(address)); }
    // The reverse of Bytes. The pointer must lie inside the arena.
    Address AddressOf(const void* p) const {
        return kBase + static_cast<Address>(static_cast<const std::uint8_t*>(p) - bytes_.data());
    }

private:
    Journal& journal_;
    std::vector<std::uint8_t> bytes_;
    std::size_t used_ = 0;
};

// Contiguous like the host's lists; every append moves the storage, so a
// pointer kept across one points at freed memory (the sanitizers see it).
class FakeRecords final : public RecordStore {
public:
    explicit FakeRecords(std::size_t size) : size_(size) {}
    std::uint32_t Count() const override { return count_; }
    // The pointer holds until the next Append or Free.
    std::uint8_t* At(std::uint32_t index) override {
        return index < count_ ? storage_.data() + index * size_ : nullptr;
    }
    std::uint8_t* Append() override {
        // 0 makes the append fail as if memory had run out. A positive number is counted down
        // towards that, and a negative one is left alone and never fails.
        if (appendsLeft == 0) {
            return nullptr;
        }
        if (appendsLeft > 0) {
            --appendsLeft;
        }
        // New records start as zero bytes. The old storage is still alive while this is allocated,
        // so the records are certain to move.
        std::vector<std::uint8_t> grown((count_ + 1) * size_, 0);
        if (count_ > 0) {
            std::memcpy(grown.data(), storage_.data(), count_ * size_);
        }
        storage_.swap(grown);
        // The count is raised after its old value has served as the index of the new record.
        return storage_.data() + count_++ * size_;
    }
    void Remove(std::uint32_t index) override {
        if (index >= count_) {
            return;
        }
        // The ranges overlap, hence memmove. Later records move down one place and keep their
        // order, so their indices drop by one.
        std::memmove(storage_.data() + index * size_, storage_.data() + (index + 1) * size_,
                     (count_ - index - 1) * size_);
        --count_;
    }
    // The storage is kept, unlike in Free, which also counts its calls for the tests.
    void Clear() override { count_ = 0; }
    void Free() override {
        count_ = 0;
        storage_.clear();
        storage_.shrink_to_fit();
        ++frees;
    }
    int appendsLeft = -1;  // -1 = no limit
    int frees = 0;

private:
    std::size_t size_;
    std::uint32_t count_ = 0;
    std::vector<std::uint8_t> storage_;
};

// Flat earth: the integer parts of latitude and longitude are north and
// east in distance units.
class FakeSceneHost final : public SceneHost {
public:
    FakeSceneHost(Journal& journal, FakeMemory& memory)
        : journal_(journal), memory_(memory), data_(0x2000) {}

    aerolane::MutableByteSpan DataBlock() override { return data_; }
    DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                       const aerolane::PositionRecord& to) override {
        const double north = static_cast<double>((to.latitude >> 32) - (from.latitude >> 32));
        const double east = static_cast<double>((to.longitude >> 32) - (from.longitude >> 32));
        // Measured clockwise from north: a point due east gives 0.25 turns, or 0x4000. A point due
        // west gives -0.25, which is raised to 0.75, or 0xC000.
        double turns = std::atan2(east, north) / (2 * std::numbers::pi);
        if (turns < 0) {
            turns += 1;
        }
        // A bearing just short of a full turn rounds to 65536, which the mask brings back to 0.
        return {static_cast<std::uint32_t>(std::lround(turns * 65536)) & 0xFFFFU,
                static_cast<std::uint32_t>(std::lround(std::hypot(north, east)))};
    }
    void DrawModel(const void* model, const aerolane::PositionRecord& /*position*/) override {
        // The model arrives as a pointer and is turned back into its client address to find its
        // name.
        journal_.Add("draw " + journal_.Name(memory_.AddressOf(model)));
    }
    void SinCos(std::uint32_t, std::int32_t& sine, std::int32_t& cosine) override {
        // Every angle counts as north: sine 0 and cosine 1.0 in units of 1/32768.
        sine = 0, cosine = 32768;
    }
    std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord&) override {
        return east;
    }
    std::uint32_t Random16() override { return 0; }

    template <typename T>
    void Put(std::size_t offset, T value) {
        StoreLEUnchecked(data_.data() + offset, value);
    }
    void PutPosition(std::size_t offset, const aerolane::PositionRecord& p) {
        StorePositionRecord(data_, offset, p);
    }

private:
    Journal& journal_;
    FakeMemory& memory_;
    std::vector<std::uint8_t> data_;
};

class FakeEvents final : public HostEvents {
public:
    explicit FakeEvents(Journal& journal) : journal_(journal) {}
    // The handler itself is dropped, so no event ever fires from here. Tests call the scene's
    // entry points themselves.
    void Add(std::uint32_t event, aerolane::sim::EventHandler) override {
        journal_.Add("attach " + std::to_string(event));
    }
    void Remove(std::uint32_t event, aerolane::sim::EventHandler) override {
        journal_.Add("detach " + std::to_string(event));
    }

private:
    Journal& journal_;
};

// Programs yield unless a test gives the object one of its own.
class FakeMotion final : public MotionPrograms {
public:
    explicit FakeMotion(Journal& journal) : journal_(journal) {}
    std::int32_t RunMotionProgram(Mover& mover) override {
        journal_.Add("run " + journal_.Name(mover.object));
        // The result decides the program's fate: 1 yields until a later frame, 0 ends it and has
        // its object removed.
        auto it = programs.find(mover.object);
        return it != programs.end() ? it->second(mover) : 1;
    }
    void AdvanceMover(Mover& mover, std::int32_t subStep) override {
        // A duration other than 0 is added as "d=", so the journal shows a wait that is still
        // running or a mover that was held back. The mover itself is not changed.
        journal_.Add("advance " + journal_.Name(mover.object) + " " + std::to_string(subStep) +
                     (mover.duration != 0 ? " d=" + std::to_string(mover.duration) : ""));
    }
    std::map<Address, std::function<std::int32_t(Mover&)>> programs;

private:
    Journal& journal_;
};

inline aerolane::PositionRecord At(std::int32_t north, std::int32_t east,
                                   std::uint32_t heading = 0) {
    aerolane::PositionRecord p{};
    // Multiplied rather than shifted so that negative coordinates work as well. The fraction bits
    // are 0.
    p.latitude = static_cast<std::int64_t>(north) * (std::int64_t{1} << 32);
    p.longitude = static_cast<std::int64_t>(east) * (std::int64_t{1} << 32);
    p.heading = heading;
    return p;
}

}  // namespace aerolane::nexus::testing
