// Client descriptor files (".ORB") for tests, fuzzing seeds and the sample
// simulator: the 68-byte header and a body of scripts, motion programs,
// object blocks, texts and variables. Layouts, written byte by byte here:
//
//   header   0 u32 body offset, 4/8 i32 latitude max/min, 12/16 i32 longitude
//            max/min, 20/22 u16 altitude max/min, 24 u16 mask A, 26/28 u16
//            window max/min, 30/32/34/36 u16 masks B, C, D, E, 38 u16 query
//            offset, 40 u32 flags, 44/48/52 u32 activation, deactivation and
//            switch-off script (body offsets), 56 i32 version, 60 char[8]
//            signature "VexoORB"
//   instruction  i16 opcode, i16 length in bytes, fields; offset fields count
//            from the instruction's start
//   object block  0/4 far/near model, 8 visible range, 12 u16 near range,
//            14 u16 flags, 16 motion (offsets from the block's start), 20 a
//            36-byte position record, variables from 56
//
// Offsets are written through labels, so a body can refer forward; Finish()
// resolves them and refuses a label never placed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace aerolane::samples {

inline constexpr std::size_t kDescriptorHeaderBytes = 68;
inline constexpr std::int32_t kDescriptorVersion = 0x00020000;

namespace client_flags {
inline constexpr std::uint32_t kActivateScript = 0x04;
inline constexpr std::uint32_t kDeactivateScript = 0x08;
inline constexpr std::uint32_t kExcluded = 0x10;
inline constexpr std::uint32_t kActivateAtDiscovery = 0x20;
inline constexpr std::uint32_t kNoPeriodicCheck = 0x80;
}  // namespace client_flags

// The 36-byte position record: 32.32 fixed-point latitude (units), longitude
// (2^64 per turn) and altitude (metres); 32-bit pitch, bank, heading.
struct PositionFields {
    std::int64_t latitude = 0;
    std::int64_t longitude = 0;
    std::int64_t altitude = 0;
    std::int32_t pitch = 0;
    std::int32_t bank = 0;
    std::uint32_t heading = 0;
};

class BodyWriter {
public:
    using Label = std::size_t;

    Label NewLabel();
    // Binds the label to the current end of the body; throws when placed twice.
    void Place(Label label);
    std::size_t Here() const { return bytes_.size(); }

    void U8(std::uint8_t value);
    void U16(std::uint16_t value);
    void U32(std::uint32_t value);
    void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
    void I64(std::int64_t value);
    void Zeros(std::size_t count);
    // The text and its NUL.
    void CString(std::string_view text);
    void Align(std::size_t to);
    void Position(const PositionFields& position);

    // An instruction: Begin writes the opcode and room for the length, End
    // fills the length in. Instructions do not nest.
    void Begin(std::uint16_t opcode);
    void End();
    // An i32 offset field from the open instruction's start to the label.
    void Offset(Label target);
    // An offset field from the instruction's start, or 0 when there is none.
    void OptionalOffset(std::optional<Label> target);
    // A u32 field holding target − base (object blocks count from their start).
    void OffsetFrom(Label base, Label target);
    // A u32 field holding the label's body offset (the header's script fields).
    void BodyOffset(Label target);

    // Where a placed label lies in the body; throws when it is not placed.
    std::size_t OffsetOf(Label label) const;
    // The body with every offset resolved; throws on an open instruction or
    // a label never placed.
    std::vector<std::uint8_t> Finish() const;

private:
    struct Fixup {
        std::size_t at;
        std::size_t base;  // the offset counts from here
        Label target;
        bool fromBase;
    };
    void CheckLabel(Label label) const;
    void Patch32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) const;

    std::vector<std::uint8_t> bytes_;
    std::vector<std::optional<std::size_t>> labels_;
    std::vector<Fixup> fixups_;
    std::optional<std::size_t> open_;
};

// The header's conditions; script offsets are body offsets.
struct DescriptorHeaderFields {
    std::int32_t latitudeMax = 0;
    std::int32_t latitudeMin = 0;
    std::int32_t longitudeMax = 0;
    std::int32_t longitudeMin = 0;
    std::uint16_t altitudeMax = 0xFFFF;
    std::uint16_t altitudeMin = 0;
    std::uint16_t maskA = 0x1F;
    std::uint16_t windowMax = 0xFFFF;
    std::uint16_t windowMin = 0;
    std::uint16_t maskB = 0x1F;
    std::uint16_t maskC = 0x1F;
    std::uint16_t maskD = 0x1F;
    std::uint16_t maskE = 0xFFFF;
    std::uint16_t queryOffset = 0;
    std::uint32_t flags = 0;
    std::uint32_t activateScript = 0;
    std::uint32_t deactivateScript = 0;
    std::uint32_t switchOffScript = 0;
    std::int32_t version = kDescriptorVersion;
    std::string_view signature = "VexoORB";  // cut or NUL-padded to 8 bytes
    // Where the body starts; usually right after the header.
    std::uint32_t bodyOffset = kDescriptorHeaderBytes;
};

// The 68 header bytes.
std::vector<std::uint8_t> DescriptorHeaderBytes(const DescriptorHeaderFields& header);
// Header, zeros up to the body offset, body.
std::vector<std::uint8_t> DescriptorFileBytes(const DescriptorHeaderFields& header,
                                              std::span<const std::uint8_t> body);

// Area of the area waits (0x0002, 0x0416): integer parts of latitude and
// longitude, altitude within a tolerance, speed range; heading 0x10000 = any.
struct AreaFields {
    std::int32_t latitudeLow = 0;
    std::int32_t latitudeHigh = 0;
    std::int32_t longitudeLow = 0;
    std::int32_t longitudeHigh = 0;
    std::int32_t altitude = 0;
    std::int32_t altitudeTolerance = 0x7FFFFFFF;
    std::int32_t speedLow = std::int32_t{-0x7FFFFFFF} - 1;
    std::int32_t speedHigh = 0x7FFFFFFF;
    std::uint32_t heading = 0x10000;
};

// Script instructions, one function each, named by what they do.
namespace script {
using Label = BodyWriter::Label;
// 0x0002: waits until the user is in the area, then jumps when the heading
// matches (else goes on).
void WaitInArea(BodyWriter& w, const AreaFields& area, Label jump);
void Wait(BodyWriter& w, std::int32_t sixths);  // 0x0100: 6 × n timer ticks
void Yield(BodyWriter& w);                      // 0x0103
void End(BodyWriter& w);                        // 0x0340
void AddMenuItem(BodyWriter& w, Label parentVariable, Label text, std::optional<Label> handler,
                 std::uint32_t flags, Label resultVariable);           // 0x0407
void RemoveMenuItem(BodyWriter& w, Label parentVariable, Label text);  // 0x040A
void QueueMessage(BodyWriter& w, std::int32_t seconds, Label text,
                  std::optional<Label> sound);  // 0x040C
void ShowMessage(BodyWriter& w, Label title, Label text, std::uint32_t boxFlags,
                 std::optional<Label> pictureVariable, Label resultVariable);  // 0x040D
void RunScript(BodyWriter& w, Label script);                                   // 0x0800
void StartThread(BodyWriter& w, Label start, std::optional<Label> relocation,
                 std::optional<Label> takeoff);                       // 0x0801
void StopThread(BodyWriter& w, Label start);                          // 0x0802
void AddSceneObject(BodyWriter& w, Label object);                     // 0x0803
void RemoveSceneObject(BodyWriter& w, Label object);                  // 0x0805
void Jump(BodyWriter& w, Label target);                               // 0x0809
void SetVariable(BodyWriter& w, Label variable, std::int32_t value);  // 0x080A
}  // namespace script

// Motion program instructions.
namespace motion {
using Label = BodyWriter::Label;
void Wait(BodyWriter& w, std::int32_t n);  // 0x0100: n × 128 motion clock units
void SegmentTo(BodyWriter& w, const PositionFields& target, std::int32_t speed);  // 0x0200
// 0x0207: a segment by nine increments (as a position record) from where the
// object is; speed (65536 per m/s) or, with segment flag 0x80, the duration.
void SegmentBy(BodyWriter& w, const PositionFields& increments, std::int32_t speed,
               std::uint32_t segmentFlags);
void QueueMessage(BodyWriter& w, std::int32_t seconds, Label text,
                  std::optional<Label> sound);  // 0x040C
void Jump(BodyWriter& w, Label target);         // 0x0809
void End(BodyWriter& w);                        // 0x0340
}  // namespace motion

// An object block: models and motion as offsets from the block's start.
struct ObjectFields {
    std::optional<BodyWriter::Label> farModel;
    std::optional<BodyWriter::Label> nearModel;
    std::uint32_t visibleRange = 20000;
    std::uint16_t nearRange = 2000;
    std::uint16_t flags = 0;
    std::optional<BodyWriter::Label> motion;
    PositionFields position;
    std::size_t variableBytes = 96;
};
// Places `block` and writes the object block there.
void WriteObjectBlock(BodyWriter& w, BodyWriter::Label block, const ObjectFields& object);

}  // namespace aerolane::samples
