// One traffic object of an airport document: a single allocation holding the
// in-memory bookkeeping, the 20-byte record head exactly as it is stored in an
// airport file, and the object's data blocks right behind it. Writing a record
// is one write of RecordBytes(); the map view walks Data().
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

namespace aerolane::tracksmith {

// The extended record head of an airport file, byte for byte (little-endian
// hosts only, checked below). The short head of older files is its first 10
// bytes.
struct RecordHead {
    std::uint32_t nextOffset;  // file offset of the next record of the list; 0 = last
    std::uint32_t dataSize;    // bytes of data behind the head
    std::uint16_t classWord;   // aircraft classes and the generated mark
    std::uint16_t areaCode;    // AreaCode: 256 x region + area; 0 = none
    std::int32_t cogHeight;    // metres, 16.16 fixed point; kIgnoreAngle = ignore
    std::int32_t pitch;        // 2^32 = 360 degrees; kIgnoreAngle = ignore
};

inline constexpr std::size_t kExtendedRecordHeadSize = 20;
inline constexpr std::size_t kShortRecordHeadSize = 10;
static_assert(sizeof(RecordHead) == kExtendedRecordHeadSize);
static_assert(offsetof(RecordHead, nextOffset) == 0);
static_assert(offsetof(RecordHead, dataSize) == 4);
static_assert(offsetof(RecordHead, classWord) == 8);
static_assert(offsetof(RecordHead, areaCode) == 10);
static_assert(offsetof(RecordHead, cogHeight) == 12);
static_assert(offsetof(RecordHead, pitch) == 16);
static_assert(std::endian::native == std::endian::little,
              "record heads are written from memory as they are");

// Value of the centre-of-gravity height and pitch fields meaning "ignore".
inline constexpr std::int32_t kIgnoreAngle = INT32_MIN;

// Class word bit 15 in the normal class word form: the object was generated
// automatically (an "ILS track"). See CTracksmithDoc::IsGenerated for files
// that use the special aircraft ID form.
inline constexpr std::uint16_t OBJ_GENERATED = 0x8000;

class TrafficObject;

struct TrafficObjectDeleter {
    void operator()(TrafficObject* object) const noexcept;
};
using TrafficObjectPtr = std::unique_ptr<TrafficObject, TrafficObjectDeleter>;

class TrafficObject {
public:
    // Offset of the data from the start of the allocation.
    static constexpr std::size_t kDataOffset = 40;

    // One allocation for an object with `dataSize` bytes of (zeroed) data;
    // null when memory cannot be obtained. The head is zero apart from
    // data_size; both angles are "ignore".
    static TrafficObjectPtr Create(std::uint32_t dataSize) noexcept;

    TrafficObject(const TrafficObject&) = delete;
    TrafficObject& operator=(const TrafficObject&) = delete;

    // Bookkeeping, kept by the document.
    std::uint16_t SlotEntry() const { return slotEntry_; }
    std::uint16_t ListIndex() const { return listIndex_; }
    std::uint32_t Ordinal() const { return ordinal_; }
    TrafficObject* Next() const { return next_; }

    // Cached track duration in 1/32768 s; 0 = not yet known.
    std::int32_t Duration() const { return duration_; }
    void SetDuration(std::int32_t duration) { duration_ = duration; }

    // Record head fields.
    std::uint32_t DataSize() const { return head_.dataSize; }
    std::uint16_t ClassWord() const { return head_.classWord; }
    void SetClassWord(std::uint16_t value) { head_.classWord = value; }
    std::uint16_t AreaCode() const { return head_.areaCode; }
    void SetAreaCode(std::uint16_t value) { head_.areaCode = value; }
    std::int32_t CogHeight() const { return head_.cogHeight; }
    void SetCogHeight(std::int32_t value) { head_.cogHeight = value; }
    std::int32_t Pitch() const { return head_.pitch; }
    void SetPitch(std::int32_t value) { head_.pitch = value; }
    const RecordHead& Head() const { return head_; }

    // The data blocks (the map view and the segment edits change them in place;
    // their size never changes).
    std::span<std::uint8_t> Data() { return {DataPointer(), head_.dataSize}; }
    std::span<const std::uint8_t> Data() const { return {DataPointer(), head_.dataSize}; }

    // The file record image: the extended head followed by the data.
    std::span<const std::uint8_t> RecordBytes() const {
        return {reinterpret_cast<const std::uint8_t*>(&head_),  // NOLINT
                kExtendedRecordHeadSize + head_.dataSize};
    }

    // The raw data export image (".RTR"): the 32-byte head (slot entry, list
    // index, ordinal, duration, 4 bytes without meaning, then the record head
    // from data size on) followed by the data, in one piece.
    static constexpr std::size_t kRawHeadSize = 32;
    std::span<const std::uint8_t> RawImage() const {
        return {reinterpret_cast<const std::uint8_t*>(&slotEntry_),  // NOLINT
                kRawHeadSize + head_.dataSize};
    }

private:
    friend class CTracksmithDoc;
    friend class AirportFileReader;
    friend class AirportFileWriter;

    explicit TrafficObject(std::uint32_t dataSize);
    // As Create, but the data is left as the allocator gives it: the reader
    // fills every byte of it at once.
    static TrafficObjectPtr CreateUnfilled(std::uint32_t dataSize) noexcept;

    std::uint8_t* DataPointer() {
        return reinterpret_cast<std::uint8_t*>(this) + kDataOffset;
    }  // NOLINT
    const std::uint8_t* DataPointer() const {
        return reinterpret_cast<const std::uint8_t*>(this) + kDataOffset;  // NOLINT
    }

    static void CheckLayout();

    TrafficObject* next_ = nullptr;  // next object of the same list
    std::uint16_t slotEntry_ = 0;    // copy of the RunwaySlot entry of its slot
    std::uint16_t listIndex_ = 0;    // 0 to 31
    std::uint32_t ordinal_ = 0;      // 0-based position in its list
    std::int32_t duration_ = 0;
    RecordHead head_{};
    // data_size bytes of data follow at kDataOffset.
};

}  // namespace aerolane::tracksmith
