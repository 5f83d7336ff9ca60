// Client memory, host and scene fakes for motion programs: an arena that
// maps a range of addresses, a host with plain trigonometry over the
// integer parts of positions, and a scene that journals its calls.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <map>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "common/byte_order.h"
#include "common/position.h"
#include "nexus/scene/client_memory.h"
#include "nexus/scene/motion_seam.h"
#include "nexus/scene/scene_host.h"
#include "siminterface/data_block.h"

namespace aerolane::nexus::testing {

// One whole unit of a 64-bit position value: the upper 32 bits count units, the lower 32 hold the
// fraction.
inline constexpr std::int64_t kUnit = std::int64_t{1} << 32;

// Addresses [base, base + size) map onto a buffer of exactly that size, so a
// sanitizer sees any access past what Bytes handed out.
class ArenaMemory final : public ClientMemory {
public:
    ArenaMemory(Address base, std::size_t size) : base_(base), bytes_(size) {}
    // Returns null unless the whole range is mapped. Comparing length with the room left, rather
    // than adding it to offset, cannot overflow. In an arena of 0x100 bytes, offset 0xFC with
    // length 4 is mapped and with length 5 is not; offset 0x100 passes only with length 0.
    std::uint8_t* Bytes(Address address, std::size_t length) override {
        const std::uint64_t offset = static_cast<std::uint64_t>(address) - base_;
        if (address < base_ || offset > bytes_.size() || length > bytes_.size() - offset) {
            return nullptr;
        }
        return bytes_.data() + offset;
    }
    // Nothing to release: the arena's vector owns all the bytes.
    void FreeGlobal(Address /*address*/) override {}

    Address Base() const { return base_; }
    std::size_t Size() const { return bytes_.size(); }
    // All or nothing: data that would not fit completely is dropped without a sign, so a test must
    // choose a mapped address.
    void Write(Address address, const std::vector<std::uint8_t>& data) {
        std::uint8_t* p = Bytes(address, data.size());
        if (p != nullptr) {
            std::copy(data.begin(), data.end(), p);
        }
    }

private:
    Address base_;
    std::vector<std::uint8_t> bytes_;
};

// Distance is the Euclidean distance of the integer parts of latitude and
// longitude, bearing its 16-bit angle clockwise from north; sine and cosine
// are rounded, and a longitude offset equals its east offset.
class MotionHost final : public SceneHost {
public:
    // The block starts zero-filled, so a host variable that a test has not set reads as 0.
    MotionHost() : block_(0x2000) {}
    aerolane::MutableByteSpan DataBlock() override { return block_; }
    DistanceBearing DistanceAndBearing(const aerolane::PositionRecord& from,
                                       const aerolane::PositionRecord& to) override {
        const double north = Units(to.latitude, from.latitude);
        const double east = Units(to.longitude, from.longitude);
        // Passing east first makes the angle 0 at north and lets it grow clockwise. Due east is a
        // quarter turn, 0.25 or 16384; due west comes out as -0.25 and is lifted to 0.75, or
        // 49152. Identical positions give bearing 0 and distance 0.
        double angle = std::atan2(east, north) / (2 * std::numbers::pi);
        if (angle < 0) {
            angle += 1;
        }
        // Capped at the largest 32-bit value so that the conversion below stays in range.
        const double distance = std::min(std::hypot(north, east), 4294967295.0);
        // An angle just short of a full turn can round up to 65536; the mask folds it back to 0.
        return {static_cast<std::uint32_t>(std::llround(angle * 65536)) & 0xFFFFU,
                static_cast<std::uint32_t>(std::llround(distance))};
    }
    void DrawModel(const void* /*model*/, const aerolane::PositionRecord& /*position*/) override {}
    void SinCos(std::uint32_t angle16, std::int32_t& sine, std::int32_t& cosine) override {
        const double a = static_cast<double>(angle16 & 0xFFFFU) / 65536 * 2 * std::numbers::pi;
        // Full scale is 32768, so angle 0x4000 gives sine 32768 and cosine 0. That maximum is one
        // more than a signed 16-bit value holds.
        sine = static_cast<std::int32_t>(std::lround(std::sin(a) * 32768));
        cosine = static_cast<std::int32_t>(std::lround(std::cos(a) * 32768));
    }
    std::int64_t EastToLongitude(std::int64_t east, const aerolane::PositionRecord& at) override {
        // Records the latitude each conversion was made at, so that a test can check which
        // position the caller used; the result itself doesn't depend on it.
        longitudeLatitudes.push_back(at.latitude);
        return east;
    }
    // Handed out unmasked, so a test can set bits above the low 16 and check that the caller drops
    // them.
    std::uint32_t Random16() override { return random; }

    void SetUser(const aerolane::PositionRecord& user) {
        aerolane::StorePositionRecord(block_, aerolane::sim::data::kUserPosition, user);
    }

    std::uint32_t random = 0;
    std::vector<std::int64_t> longitudeLatitudes;

private:
    // Whole units from `from` to `to`; the difference wraps as the host's does.
    static double Units(std::int64_t to, std::int64_t from) {
        // Subtracting as unsigned makes overflow wrap instead of being undefined; the cast back
        // gives the shorter signed way round.
        const auto d = static_cast<std::int64_t>(static_cast<std::uint64_t>(to) -
                                                 static_cast<std::uint64_t>(from));
        // The fraction is cut off the difference, toward zero: from 0.5 to 2.25 units counts as 1,
        // and back again as -1.
        const std::int64_t whole = d / kUnit;
        return static_cast<double>(whole);
    }

    std::vector<std::uint8_t> block_;
};

// One mover per object at most; calls are journalled in order.
class FakeScene final : public SceneAccess {
public:
    std::int32_t MotionClock() const override { return clock; }
    std::int32_t AddSceneObject(Address object) override {
        journal.push_back("add " + Hex(object));
        return 1;
    }
    std::int32_t RemoveSceneObject(Address object) override {
        journal.push_back("remove " + Hex(object));
        return 1;
    }
    std::int32_t SetObjectVar32(Address object, std::uint32_t index, std::uint32_t value) override {
        journal.push_back("var32 " + Hex(object) + " " + std::to_string(index) + " " +
                          std::to_string(value));
        return 1;
    }
    std::int32_t SetObjectVar16(Address object, std::uint32_t index, std::uint32_t value) override {
        journal.push_back("var16 " + Hex(object) + " " + std::to_string(index) + " " +
                          std::to_string(value));
        return 1;
    }
    // Answers only from the var16 map, which the test fills. SetObjectVar16 writes to the journal
    // and not to this map, so a value set by a program is not read back here.
    std::uint32_t GetObjectVar16(Address object, std::uint32_t index) override {
        const auto found = var16.find({object, index});
        return found == var16.end() ? 0 : found->second;
    }
    void SetHidden(Address object, bool hidden) override {
        journal.push_back((hidden ? "hide " : "show ") + Hex(object));
    }
    Mover* FindMover(Address object) override {
        const auto found = movers.find(object);
        return found == movers.end() ? nullptr : found->second;
    }

    // Upper case without prefix or leading zeros, so a null address appears in the journals as
    // "0".
    static std::string Hex(Address a) {
        char text[16];
        std::snprintf(text, sizeof text, "%X", a);
        return text;
    }

    std::int32_t clock = 0;
    // The movers are not owned; they must outlive every lookup made through the scene.
    std::map<Address, Mover*> movers;
    std::map<std::pair<Address, std::uint32_t>, std::uint32_t> var16;
    std::vector<std::string> journal;
};

// Keeps a journal of its own. Order can be checked among effects and among scene calls, but not
// between the two.
class FakeEffects final : public MotionEffects {
public:
    void RunScript(Address script) override { journal.push_back("run " + FakeScene::Hex(script)); }
    void StartThread(Address first, Address second, Address third) override {
        journal.push_back("start " + FakeScene::Hex(first) + " " + FakeScene::Hex(second) + " " +
                          FakeScene::Hex(third));
    }
    void StopThread(Address script) override {
        journal.push_back("stop " + FakeScene::Hex(script));
    }
    void WakeThread(Address reference, std::uint32_t flags) override {
        journal.push_back("wake " + FakeScene::Hex(reference) + " " + std::to_string(flags));
    }
    void QueueMessage(std::uint32_t seconds, Address text, Address sound) override {
        journal.push_back("message " + std::to_string(seconds) + " " + FakeScene::Hex(text) + " " +
                          FakeScene::Hex(sound));
    }
    void CallModuleService(Address instruction) override {
        journal.push_back("service " + FakeScene::Hex(instruction));
    }
    std::vector<std::string> journal;
};

// Assembles motion instructions: opcode, length (4 + 4 x words unless
// given), then little-endian words. Returns each instruction's address.
class ProgramBuilder {
public:
    // The address is where the program is going to run. The builder only collects bytes and
    // computes addresses from it; the test still has to copy Bytes to that place.
    explicit ProgramBuilder(Address at) : at_(at) {}

    Address Op(std::uint16_t opcode, const std::vector<std::uint32_t>& words = {}) {
        // The length covers the four header bytes too, so an instruction with three words is 16
        // bytes long.
        return OpWithLength(opcode, static_cast<std::int16_t>(4 + 4 * words.size()), words);
    }
    // Writes the length as given, even if it disagrees with the words, which lets tests build
    // malformed or padded instructions. Next advances by the bytes really appended, not by that
    // length.
    Address OpWithLength(std::uint16_t opcode, std::int16_t length,
                         const std::vector<std::uint32_t>& words) {
        const Address here = Next();
        aerolane::AppendLE(bytes_, opcode);
        aerolane::AppendLE(bytes_, length);
        for (const std::uint32_t w : words) {
            aerolane::AppendLE(bytes_, w);
        }
        return here;
    }
    // Where the next instruction will start. Read it before calling Op when an operand is an
    // offset from that instruction.
    Address Next() const { return at_ + static_cast<Address>(bytes_.size()); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    Address at_;
    std::vector<std::uint8_t> bytes_;
};

// A position record (or nine increments) as nine words.
inline std::vector<std::uint32_t> Words(const aerolane::PositionRecord& p) {
    // Low word first, as a little-endian 64-bit value lies in memory. The shift keeps the sign, so
    // -1 becomes two words of 0xFFFFFFFF.
    const auto split = [](std::int64_t v) {
        return std::pair{static_cast<std::uint32_t>(v), static_cast<std::uint32_t>(v >> 32)};
    };
    const auto [a0, a1] = split(p.latitude);
    const auto [b0, b1] = split(p.longitude);
    const auto [c0, c1] = split(p.altitude);
    return {a0,
            a1,
            b0,
            b1,
            c0,
            c1,
            static_cast<std::uint32_t>(p.pitch),
            static_cast<std::uint32_t>(p.bank),
            p.heading};
}

inline std::vector<std::uint32_t> Concat(std::vector<std::uint32_t> a,
                                         const std::vector<std::uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace aerolane::nexus::testing
