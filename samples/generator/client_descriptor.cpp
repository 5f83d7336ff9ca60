/*
 * Builds a binary descriptor: a fixed header, then a body of instructions and object blocks that
 * refer to one another by 32-bit distances. Callers create labels, emit data and place each label
 * where its target begins, before or after the fields that refer to it. Such a field is first
 * written as zero and recorded as a fixup, and Finish computes the distances once the positions
 * are known. The script and motion functions each emit one complete instruction through Begin and
 * End, so they cannot be called while another instruction is open.
 */
#include "samples/generator/client_descriptor.h"

#include <initializer_list>
#include <stdexcept>

#include "samples/generator/byte_sink.h"

namespace aerolane::samples {

// A label is an index into labels_, and its entry stays empty until Place. This lets a field refer
// to data that has not been written yet.
BodyWriter::Label BodyWriter::NewLabel() {
    labels_.emplace_back();
    return labels_.size() - 1;
}

// The checked at() rejects an unknown label before the plain index below uses it. A second
// placement is refused because fixups are resolved late, so moving a label would also redirect
// references written earlier.
void BodyWriter::Place(Label label) {
    if (labels_.at(label)) {
        throw std::logic_error("label placed twice");
    }
    labels_[label] = bytes_.size();
}

void BodyWriter::U8(std::uint8_t value) {
    ByteSink(bytes_).U8(value);
}
void BodyWriter::U16(std::uint16_t value) {
    ByteSink(bytes_).U16(value);
}
void BodyWriter::U32(std::uint32_t value) {
    ByteSink(bytes_).U32(value);
}
void BodyWriter::I64(std::int64_t value) {
    ByteSink(bytes_).I64(value);
}
void BodyWriter::Zeros(std::size_t count) {
    ByteSink(bytes_).Zeros(count);
}

// The extra byte of width makes Text pad with one zero, which terminates the string: "AB" takes
// three bytes.
void BodyWriter::CString(std::string_view text) {
    ByteSink(bytes_).Text(text, text.size() + 1);
}

// Counts from the start of the body, not of the file, and needs a non-zero argument. At size 10,
// aligning to 4 adds two zeros.
void BodyWriter::Align(std::size_t to) {
    while (bytes_.size() % to != 0) {
        bytes_.push_back(0);
    }
}

// Takes 36 bytes: three 64-bit values, then three 32-bit ones.
void BodyWriter::Position(const PositionFields& position) {
    I64(position.latitude);
    I64(position.longitude);
    I64(position.altitude);
    I32(position.pitch);
    I32(position.bank);
    U32(position.heading);
}

void BodyWriter::Begin(std::uint16_t opcode) {
    if (open_) {
        throw std::logic_error("instruction already open");
    }
    open_ = bytes_.size();
    // The length at +2 is unknown until End, so zero holds its place.
    U16(opcode);
    U16(0);
}

void BodyWriter::End() {
    if (!open_) {
        throw std::logic_error("no instruction open");
    }
    // The length includes the opcode and the length field itself, so an instruction without
    // operands stores 4. The limit keeps the value positive when read as a signed 16-bit number.
    const std::size_t length = bytes_.size() - *open_;
    if (length > 0x7FFF) {
        throw std::logic_error("instruction longer than 32767 bytes");
    }
    ByteSink(bytes_).PatchU16(*open_ + 2, static_cast<std::uint16_t>(length));
    open_.reset();
}

void BodyWriter::CheckLabel(Label label) const {
    if (label >= labels_.size()) {
        throw std::out_of_range("no such label");
    }
}

void BodyWriter::Offset(Label target) {
    if (!open_) {
        throw std::logic_error("an instruction offset outside an instruction");
    }
    CheckLabel(target);
    // The distance counts from the instruction's opcode, not from this field: with the instruction
    // at 100 and the target at 160, it becomes 60. The start is copied into the fixup because End
    // clears open_.
    fixups_.push_back({bytes_.size(), *open_, target, false});
    U32(0);
}

void BodyWriter::OptionalOffset(std::optional<Label> target) {
    if (target) {
        Offset(*target);
    } else {
        // Zero stands for "no target". No fixup is recorded, so Finish leaves it alone.
        U32(0);
    }
}

void BodyWriter::OffsetFrom(Label base, Label target) {
    CheckLabel(base);
    CheckLabel(target);
    // The true flag marks the base as a label, not a byte position, so the base too may be placed
    // later.
    fixups_.push_back({bytes_.size(), base, target, true});
    U32(0);
}

void BodyWriter::BodyOffset(Label target) {
    CheckLabel(target);
    // With base 0, the stored value is the target's position within the body, without the file
    // header.
    fixups_.push_back({bytes_.size(), 0, target, false});
    U32(0);
}

std::size_t BodyWriter::OffsetOf(Label label) const {
    const std::optional<std::size_t>& at = labels_.at(label);
    if (!at) {
        throw std::logic_error("label never placed");
    }
    return *at;
}

// Works on the buffer passed in, so bytes_ keeps its zeros. The four bytes at the offset must
// already exist; each fixup reserved them with U32(0).
void BodyWriter::Patch32(std::vector<std::uint8_t>& bytes, std::size_t at,
                         std::uint32_t value) const {
    ByteSink(bytes).PatchU32(at, value);
}

// Patches a copy, so the writer is unchanged and can be extended and finished again. A label that
// is never placed throws only if a fixup refers to it.
std::vector<std::uint8_t> BodyWriter::Finish() const {
    if (open_) {
        throw std::logic_error("instruction left open");
    }
    std::vector<std::uint8_t> bytes = bytes_;
    for (const Fixup& f : fixups_) {
        const std::size_t base = f.fromBase ? OffsetOf(f.base) : f.base;
        const auto distance =
            static_cast<std::int64_t>(OffsetOf(f.target)) - static_cast<std::int64_t>(base);
        // Backward references are stored as two's complement: base 100 and target 40 give -60,
        // written as 0xFFFFFFC4.
        Patch32(bytes, f.at, static_cast<std::uint32_t>(static_cast<std::int32_t>(distance)));
    }
    return bytes;
}

// The order of these calls is the file layout, 68 bytes in total. An eight-character signature
// fills its field and leaves no terminating zero.
std::vector<std::uint8_t> DescriptorHeaderBytes(const DescriptorHeaderFields& h) {
    std::vector<std::uint8_t> bytes;
    ByteSink s(bytes);
    s.U32(h.bodyOffset);
    s.I32(h.latitudeMax);
    s.I32(h.latitudeMin);
    s.I32(h.longitudeMax);
    s.I32(h.longitudeMin);
    s.U16(h.altitudeMax);
    s.U16(h.altitudeMin);
    s.U16(h.maskA);
    s.U16(h.windowMax);
    s.U16(h.windowMin);
    s.U16(h.maskB);
    s.U16(h.maskC);
    s.U16(h.maskD);
    s.U16(h.maskE);
    s.U16(h.queryOffset);
    s.U32(h.flags);
    s.U32(h.activateScript);
    s.U32(h.deactivateScript);
    s.U32(h.switchOffScript);
    s.I32(h.version);
    s.Text(h.signature, 8);
    return bytes;
}

std::vector<std::uint8_t> DescriptorFileBytes(const DescriptorHeaderFields& header,
                                              std::span<const std::uint8_t> body) {
    std::vector<std::uint8_t> bytes = DescriptorHeaderBytes(header);
    // A body offset of 80 adds 12 zeros after the 68 header bytes. A smaller offset never cuts the
    // header; the body then follows it directly.
    if (header.bodyOffset > bytes.size()) {
        bytes.resize(header.bodyOffset, 0);
    }
    bytes.insert(bytes.end(), body.begin(), body.end());
    return bytes;
}

namespace {

void Area(BodyWriter& w, const AreaFields& a) {
    w.I32(a.latitudeLow);
    w.I32(a.latitudeHigh);
    w.I32(a.longitudeLow);
    w.I32(a.longitudeHigh);
    w.I32(a.altitude);
    w.I32(a.altitudeTolerance);
    w.I32(a.speedLow);
    w.I32(a.speedHigh);
    w.U32(a.heading);
}

// An instruction of one opcode and i32 offset fields to the given labels.
void WithOffsets(BodyWriter& w, std::uint16_t opcode, std::initializer_list<BodyWriter::Label> to) {
    w.Begin(opcode);
    for (BodyWriter::Label label : to) {
        w.Offset(label);
    }
    w.End();
}

void Bare(BodyWriter& w, std::uint16_t opcode) {
    w.Begin(opcode);
    w.End();
}

// Shared by the script and motion message functions. A missing sound still takes its four bytes,
// so the instruction is always 16 bytes long.
void Message(BodyWriter& w, std::int32_t seconds, BodyWriter::Label text,
             std::optional<BodyWriter::Label> sound) {
    w.Begin(0x040C);
    w.I32(seconds);
    w.Offset(text);
    w.OptionalOffset(sound);
    w.End();
}

void Counted(BodyWriter& w, std::uint16_t opcode, std::int32_t n) {
    w.Begin(opcode);
    w.I32(n);
    w.End();
}

}  // namespace

namespace script {

// The area fills 36 bytes after the four-byte head, so the jump field lies at +40 and the length
// is 44.
void WaitInArea(BodyWriter& w, const AreaFields& area, Label jump) {
    w.Begin(0x0002);
    Area(w, area);
    w.Offset(jump);
    w.End();
}

void Wait(BodyWriter& w, std::int32_t sixths) {
    Counted(w, 0x0100, sixths);
}
void Yield(BodyWriter& w) {
    Bare(w, 0x0103);
}
void End(BodyWriter& w) {
    Bare(w, 0x0340);
}

void AddMenuItem(BodyWriter& w, Label parentVariable, Label text, std::optional<Label> handler,
                 std::uint32_t flags, Label resultVariable) {
    w.Begin(0x0407);
    w.Offset(parentVariable);
    w.Offset(text);
    w.OptionalOffset(handler);
    w.U32(flags);
    w.Offset(resultVariable);
    w.End();
}

void RemoveMenuItem(BodyWriter& w, Label parentVariable, Label text) {
    WithOffsets(w, 0x040A, {parentVariable, text});
}

void QueueMessage(BodyWriter& w, std::int32_t seconds, Label text, std::optional<Label> sound) {
    Message(w, seconds, text, sound);
}

void ShowMessage(BodyWriter& w, Label title, Label text, std::uint32_t boxFlags,
                 std::optional<Label> pictureVariable, Label resultVariable) {
    w.Begin(0x040D);
    w.Offset(title);
    w.Offset(text);
    w.U32(boxFlags);
    w.OptionalOffset(pictureVariable);
    w.Offset(resultVariable);
    w.End();
}

void RunScript(BodyWriter& w, Label script) {
    WithOffsets(w, 0x0800, {script});
}

// Absent labels are written as zero rather than left out, which keeps the later fields at fixed
// offsets.
void StartThread(BodyWriter& w, Label start, std::optional<Label> relocation,
                 std::optional<Label> takeoff) {
    w.Begin(0x0801);
    w.Offset(start);
    w.OptionalOffset(relocation);
    w.OptionalOffset(takeoff);
    w.End();
}

void StopThread(BodyWriter& w, Label start) {
    WithOffsets(w, 0x0802, {start});
}
void AddSceneObject(BodyWriter& w, Label object) {
    WithOffsets(w, 0x0803, {object});
}
void RemoveSceneObject(BodyWriter& w, Label object) {
    WithOffsets(w, 0x0805, {object});
}
void Jump(BodyWriter& w, Label target) {
    WithOffsets(w, 0x0809, {target});
}

void SetVariable(BodyWriter& w, Label variable, std::int32_t value) {
    w.Begin(0x080A);
    w.Offset(variable);
    w.I32(value);
    w.End();
}

}  // namespace script

namespace motion {

void Wait(BodyWriter& w, std::int32_t n) {
    Counted(w, 0x0100, n);
}

void SegmentTo(BodyWriter& w, const PositionFields& target, std::int32_t speed) {
    w.Begin(0x0200);
    w.Position(target);
    w.I32(speed);
    w.End();
}

// Same layout as SegmentTo with a flags word added at the end, making 48 bytes instead of 44.
void SegmentBy(BodyWriter& w, const PositionFields& increments, std::int32_t speed,
               std::uint32_t segmentFlags) {
    w.Begin(0x0207);
    w.Position(increments);
    w.I32(speed);
    w.U32(segmentFlags);
    w.End();
}

void QueueMessage(BodyWriter& w, std::int32_t seconds, Label text, std::optional<Label> sound) {
    Message(w, seconds, text, sound);
}

void Jump(BodyWriter& w, Label target) {
    WithOffsets(w, 0x0809, {target});
}
void End(BodyWriter& w) {
    Bare(w, 0x0340);
}

}  // namespace motion

void WriteObjectBlock(BodyWriter& w, BodyWriter::Label block, const ObjectFields& object) {
    // Padding must come before Place, or the label would name the padding instead of the aligned
    // block.
    w.Align(4);
    w.Place(block);
    // References count from the block's own start. Offset cannot serve here, as it requires an
    // open instruction.
    const auto reference = [&](std::optional<BodyWriter::Label> target) {
        if (target) {
            w.OffsetFrom(block, *target);
        } else {
            w.U32(0);
        }
    };
    reference(object.farModel);
    reference(object.nearModel);
    w.U32(object.visibleRange);
    w.U16(object.nearRange);
    w.U16(object.flags);
    reference(object.motion);
    w.Position(object.position);
    // The zeroed variable area starts at +56, straight after the position that begins at +20.
    w.Zeros(object.variableBytes);
}

}  // namespace aerolane::samples
