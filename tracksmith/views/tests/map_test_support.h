// Small documents built block by block, and a canvas that records what the
// map draws.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tracksmith/document/track_blocks.h"
#include "tracksmith/document/tracksmith_doc.h"
#include "tracksmith/views/map_canvas.h"

namespace aerolane::tracksmith::testing {

// Slot 0 is runway 09 (lists 0 approaches, 1 take-offs), slot 1 the ground
// slot (list 2 statics, list 3 ground tracks).
inline constexpr int kApproachList = 0;
inline constexpr int kTakeoffList = 1;
inline constexpr int kStaticList = 2;
inline constexpr int kGroundList = 3;

// Builds an object's data as a chain of blocks, each opening with a 16-bit type and a 16-bit
// length. A call appends its block at the end and returns the builder, so the order of the calls
// is the order of the blocks. The chain is not checked, so a test can write a broken one as well.
class TrackBytes {
public:
    // A header block `length` bytes long (at least 8 are written).
    TrackBytes& Header(std::uint32_t length) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + std::max<std::size_t>(length, 8), 0);
        Put<std::uint16_t>(at, kHeaderBlock);
        // The length is stated twice, cut to 16 bits here and whole at offset 4. Header(4) takes 8
        // bytes but says 4; Header(40000) says -25536 here and 40000 below.
        Put<std::int16_t>(at + 2, static_cast<std::int16_t>(length));
        Put<std::uint32_t>(at + 4, length);
        return *this;
    }
    // The coordinates fill bytes 4 to 27 of the block; the remaining 12 stay zero.
    TrackBytes& Position(std::int32_t lat, std::int32_t lon, std::int32_t alt = 0) {
        const std::size_t at = Begin(kPositionBlock, 40);
        PutTriple(at, lat, lon, alt);
        return *this;
    }
    TrackBytes& Sample(std::int32_t lat, std::int32_t lon, std::uint32_t step = 32768,
                       std::uint8_t flags = kSampleTimeStepFlag) {
        const std::size_t at = Begin(kSampleBlock, 48);
        PutTriple(at, lat, lon, 0);
        Put<std::uint32_t>(at + kSampleStepOffset, step);
        bytes_[at + kSampleFlagsOffset] = flags;
        return *this;
    }
    TrackBytes& Wait(std::int32_t wait) {
        const std::size_t at = Begin(kWaitBlock, 8);
        Put<std::int32_t>(at + 4, wait);
        return *this;
    }
    TrackBytes& Marker() {
        Begin(kMarkerBlock, 4);
        return *this;
    }
    // A block of any type and stated length, `actual` bytes long.
    TrackBytes& Raw(std::uint16_t type, std::int16_t length, std::size_t actual) {
        const std::size_t at = bytes_.size();
        // The type and length need 4 bytes to be written into, so the block is made at least that
        // long first and cut to `actual` afterwards. With `actual` 2 the type alone is left, a
        // block that ends before its own length.
        bytes_.resize(at + std::max<std::size_t>(actual, 4));
        Put<std::uint16_t>(at, type);
        Put<std::int16_t>(at + 2, length);
        bytes_.resize(at + actual);
        return *this;
    }
    // The 32 bytes at the end that the walk never visits.
    TrackBytes& End() {
        bytes_.resize(bytes_.size() + 32, 0);
        Put<std::uint16_t>(bytes_.size() - 32, 1);
        Put<std::int16_t>(bytes_.size() - 30, 32);
        return *this;
    }
    std::size_t Size() const { return bytes_.size(); }
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    // Returns an offset rather than a pointer, since a later append may move the bytes. The length
    // is stated as given, even where it is below the 4 bytes taken.
    std::size_t Begin(std::uint16_t type, std::int16_t length) {
        const std::size_t at = bytes_.size();
        bytes_.resize(at + static_cast<std::size_t>(std::max<std::int16_t>(length, 4)), 0);
        Put<std::uint16_t>(at, type);
        Put<std::int16_t>(at + 2, length);
        return at;
    }
    // Stores whole units in the upper 32 bits of three 64-bit numbers, with a fraction of zero
    // below: latitude 3 becomes 12884901888. The values are widened before the multiplication,
    // which would overflow in 32 bits.
    void PutTriple(std::size_t at, std::int32_t lat, std::int32_t lon, std::int32_t alt) {
        Put<std::int64_t>(at + 4, static_cast<std::int64_t>(lat) * 4294967296LL);
        Put<std::int64_t>(at + 12, static_cast<std::int64_t>(lon) * 4294967296LL);
        Put<std::int64_t>(at + 20, static_cast<std::int64_t>(alt) * 4294967296LL);
    }
    template <typename T>
    void Put(std::size_t at, T value) {
        // Copied bytewise because offsets such as 4 and 12 need not be aligned for a 64-bit value.
        // The vector does not grow here, so the caller must have made room.
        std::memcpy(bytes_.data() + at, &value, sizeof(T));
    }
    std::vector<std::uint8_t> bytes_;
};

inline std::vector<std::uint8_t> StaticBytes(std::int32_t lat, std::int32_t lon,
                                             std::uint32_t density, std::uint32_t heading) {
    std::vector<std::uint8_t> b(48, 0);
    const std::uint16_t type = kStaticBlock;
    const std::int16_t length = 48;
    std::memcpy(b.data(), &type, 2);
    std::memcpy(b.data() + 2, &length, 2);
    std::memcpy(b.data() + kStaticDensityOffset, &density, 4);
    // The 4 bytes skipped are the low half of a 64-bit coordinate on a little-endian machine. They
    // stay zero, so this is the same whole-unit form that TrackBytes writes.
    std::memcpy(b.data() + kStaticLatitudeOffset + 4, &lat, 4);
    std::memcpy(b.data() + kStaticLongitudeOffset + 4, &lon, 4);
    std::memcpy(b.data() + kStaticHeadingOffset, &heading, 4);
    return b;
}

// A document around the airport at (lat, lon) with runway 09 and the ground
// slot.
class TestDocument {
public:
    TestDocument(std::int32_t lat = 5'000'000, std::int32_t lon = 100'000'000) {
        AirportHeader& h = doc.Header();
        std::strncpy(h.name, "Test Field", sizeof(h.name) - 1);
        h.latitude = lat;
        h.longitude = lon;
        // A slot entry holds the runway number in its high byte, so 09 is 0x0900.
        h.runwaySlots[0] = 9 << 8;
        h.runwaySlots[1] = 0xFF00;
        doc.SetIcaoId("TEST");
    }
    // Gives an object with a copy of `data` to the list and counts it in the header, so that lists
    // and counts agree. The document owns the object; the pointer returned is good only as long as
    // the document keeps it.
    TrafficObject* Add(int list, const std::vector<std::uint8_t>& data) {
        TrafficObjectPtr object = TrafficObject::Create(static_cast<std::uint32_t>(data.size()));
        // An empty vector may hand out a null pointer, which memcpy must not get even for zero
        // bytes.
        if (!data.empty()) {
            std::memcpy(object->Data().data(), data.data(), data.size());
        }
        TrafficObject* raw = object.get();
        doc.AppendToList(list, std::move(object));
        ++doc.Header().counts[list];
        return raw;
    }
    CTracksmithDoc doc;
};

struct DrawnLine {
    MapPen pen;
    std::vector<MapPoint> points;
};
struct DrawnIcon {
    int index;
    int left;
    int top;
    bool operator==(const DrawnIcon&) const = default;
};

// Keeps what is drawn in one vector per kind, with coordinates as passed in: the scale and clip
// are noted but not applied. The order across kinds is in `order`, which covers polylines,
// ellipses and icons but not rectangles or texts.
class RecordingCanvas final : public MapCanvas {
public:
    MapPen SelectPen(MapPen p) override {
        // The previous pen is returned so that the caller can put it back. Lines and ellipses are
        // stored with the pen selected at that moment.
        const MapPen previous = pen;
        pen = p;
        return previous;
    }
    void DrawPolyline(std::span<const MapPoint> points) override {
        // The points are copied, as the span may refer to storage that ends with the call.
        lines.push_back({pen, {points.begin(), points.end()}});
        order.push_back('L');
    }
    void DrawEllipse(const MapRect& bounds) override {
        ellipses.push_back(bounds);
        ellipsePens.push_back(pen);
        order.push_back('E');
    }
    void DrawIcon(int index, int left, int top) override {
        icons.push_back({index, left, top});
        order.push_back('I');
    }
    void DrawRectangle(const MapRect& rect) override { rectangles.push_back(rect); }
    void DrawText(int left, int top, std::string_view text) override {
        texts.push_back({left, top, std::string(text)});
    }
    // The same height for any text; a test sets `textHeight` to move what depends on it.
    int TextHeight(std::string_view) override { return textHeight; }
    void SetScale(double sx, double sy) override {
        scaleX = sx;
        scaleY = sy;
    }
    void SetClip(const MapRect& rect) override { clip = rect; }

    int IconCount(int index) const {
        int n = 0;
        for (const DrawnIcon& icon : icons) {
            n += icon.index == index ? 1 : 0;
        }
        return n;
    }

    struct Text {
        int left;
        int top;
        std::string text;
    };
    MapPen pen = MapPen::kDevice;
    std::vector<DrawnLine> lines;
    std::vector<MapRect> ellipses;
    // Runs parallel to `ellipses`: entry i is the pen of ellipse i.
    std::vector<MapPen> ellipsePens;
    std::vector<DrawnIcon> icons;
    std::vector<MapRect> rectangles;
    std::vector<Text> texts;
    std::string order;
    int textHeight = 20;
    double scaleX = 1.0;
    double scaleY = 1.0;
    MapRect clip;
};

}  // namespace aerolane::tracksmith::testing
