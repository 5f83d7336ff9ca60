#include "tools/orbtool/core/disassembler.h"

#include <cstdio>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

#include "common/byte_order.h"
#include "nexus/layout/instruction_table.h"
#include "tools/orbtool/core/header_fields.h"
#include "tools/orbtool/core/orb_numbers.h"
#include "tools/orbtool/core/text_lines.h"

namespace aerolane::orbtool {
namespace {

namespace ins = nexus::instructions;
using ins::Field;
using ins::FieldType;
using ins::Target;

// Every byte of an instruction's fixed part belongs to a field, so the text
// form holds all of it.
constexpr bool Covers(ins::Set set, const ins::Instruction& i) {
    const std::size_t end = ins::FixedLength(set, i);
    for (std::size_t at = 4; at < end; ++at) {
        bool covered = i.tail != ins::Tail::kNone && at >= ins::TailStart(set, i.tail);
        for (const Field& f : i.fields) {
            covered = covered || (at >= f.offset && at < f.offset + ins::Width(f.type));
        }
        if (!covered) {
            return false;
        }
    }
    return true;
}
constexpr bool FieldsCoverInstructions() {
    for (const ins::Set set : {ins::Set::kScript, ins::Set::kMotion}) {
        for (const ins::Instruction& i : ins::Instructions(set)) {
            if (!Covers(set, i)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(FieldsCoverInstructions());

enum class ItemKind : std::uint8_t { kInstruction, kRawInstruction, kObject };

struct Item {
    ItemKind kind;
    std::size_t size;
    ins::Set set = ins::Set::kScript;
    const ins::Instruction* instruction = nullptr;  // kInstruction
};

enum class Role : std::uint8_t { kScript, kMotion, kObject, kText, kVariable, kData };

struct Root {
    std::size_t offset;
    Role role;
};

std::string Hex(std::uint64_t value, int digits = 0) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits,
                  static_cast<unsigned long long>(value));
    return buffer;
}

class Disassembler {
public:
    explicit Disassembler(std::span<const std::uint8_t> file) : file_(file) {}
    std::string Run();

private:
    std::uint64_t Read(std::span<const std::uint8_t> bytes, std::size_t at,
                       std::size_t width) const {
        std::uint64_t v = 0;
        for (std::size_t i = 0; i < width; ++i) {
            v |= std::uint64_t{bytes[at + i]} << (8 * i);
        }
        return v;
    }
    void Walk();
    void WalkProgram(std::size_t at, ins::Set set);
    void WalkObject(std::size_t at);
    void Note(std::size_t target, Role role);
    void NoteFields(std::span<const Field> fields, std::size_t at, std::size_t base, ins::Set set);
    bool Free(std::size_t at, std::size_t size) const;
    void Claim(std::size_t at, const Item& item);

    void EmitHeader();
    void EmitBody();
    void EmitData(std::size_t from, std::size_t to);
    void EmitFields(std::span<const Field> fields, std::size_t at, std::size_t base);
    std::string Value(const Field& f, std::size_t at, std::size_t base) const;
    std::string Offset(std::uint32_t value, std::size_t base) const;
    void FlushBytes(std::vector<std::uint8_t>& pending);

    std::span<const std::uint8_t> file_;
    std::span<const std::uint8_t> body_;
    std::size_t bodyOffset_ = 0;
    bool analysed_ = false;
    std::map<std::size_t, Item> items_;
    std::vector<bool> owned_;
    std::map<std::size_t, Role> targets_;  // first role seen
    std::vector<Root> work_;
    std::map<std::size_t, std::string> labels_;
    std::string out_;
};

std::string Disassembler::Run() {
    out_ = "; client descriptor, as orbtool dis writes it\n";
    if (file_.size() < nexus::kDescriptorHeaderSize) {
        out_ += ".raw\n";
        body_ = file_;
        EmitData(0, file_.size());
        return out_;
    }
    const auto offset = static_cast<std::size_t>(Read(file_, 0, 4));
    analysed_ = offset >= nexus::kDescriptorHeaderSize && offset <= file_.size();
    bodyOffset_ = analysed_ ? offset : nexus::kDescriptorHeaderSize;
    body_ = file_.subspan(bodyOffset_);
    owned_.assign(body_.size(), false);
    if (analysed_) {
        Walk();
    }
    // Labels go where the text can place them: an item's start, inside data
    // or the body's end.
    for (const auto& [at, role] : targets_) {
        const bool inside = at < body_.size() && owned_[at] && !items_.contains(at);
        if (inside) {
            continue;
        }
        static constexpr std::string_view kPrefix[] = {"script", "motion", "object",
                                                       "text",   "var",    "data"};
        char name[32];
        std::snprintf(name, sizeof name, "%s_%04zx", kPrefix[static_cast<int>(role)].data(), at);
        labels_.emplace(at, name);
    }
    EmitHeader();
    EmitBody();
    return out_;
}

void Disassembler::Walk() {
    const auto header = [&](std::size_t at) {
        return static_cast<std::size_t>(Read(file_, at, 4));
    };
    for (const std::size_t at : {header(offsetof(nexus::DescriptorConditions, activateScript)),
                                 header(offsetof(nexus::DescriptorConditions, deactivateScript)),
                                 header(offsetof(nexus::DescriptorConditions, switchOffScript))}) {
        Note(at, Role::kScript);
    }
    const auto query = static_cast<std::size_t>(
        Read(file_, offsetof(nexus::DescriptorConditions, queryOffset), 2));
    if (query != 0) {
        Note(query, Role::kData);
    }
    while (!work_.empty()) {
        const Root root = work_.back();
        work_.pop_back();
        if (root.role == Role::kScript) {
            WalkProgram(root.offset, ins::Set::kScript);
        } else if (root.role == Role::kMotion) {
            WalkProgram(root.offset, ins::Set::kMotion);
        } else if (root.role == Role::kObject) {
            WalkObject(root.offset);
        }
    }
}

void Disassembler::Note(std::size_t target, Role role) {
    if (target > body_.size()) {
        return;
    }
    if (targets_.emplace(target, role).second &&
        (role == Role::kScript || role == Role::kMotion || role == Role::kObject)) {
        work_.push_back({target, role});
    }
}

bool Disassembler::Free(std::size_t at, std::size_t size) const {
    if (at > body_.size() || size > body_.size() - at) {
        return false;
    }
    for (std::size_t i = at; i < at + size; ++i) {
        if (owned_[i]) {
            return false;
        }
    }
    return true;
}

void Disassembler::Claim(std::size_t at, const Item& item) {
    items_.emplace(at, item);
    for (std::size_t i = at; i < at + item.size; ++i) {
        owned_[i] = true;
    }
}

void Disassembler::WalkProgram(std::size_t at, ins::Set set) {
    while (at + 4 <= body_.size()) {
        const auto opcode = static_cast<std::uint16_t>(Read(body_, at, 2));
        const auto length = static_cast<std::int16_t>(Read(body_, at + 2, 2));
        if (length < 4 || !Free(at, static_cast<std::size_t>(length))) {
            return;
        }
        const auto size = static_cast<std::size_t>(length);
        const ins::Instruction* i = ins::Find(set, opcode);
        if (i == nullptr || size < ins::FixedLength(set, *i)) {
            Claim(at, {ItemKind::kRawInstruction, size, set});
            at += size;
            continue;
        }
        Claim(at, {ItemKind::kInstruction, size, set, i});
        NoteFields(i->fields, at, at, set);
        if (i->tail != ins::Tail::kNone) {
            const std::span<const Field> tail = ins::TailFields(i->tail);
            const std::size_t entry = ins::FieldsEnd(tail);
            for (std::size_t e = at + ins::TailStart(set, i->tail); e + entry <= at + size;
                 e += entry) {
                NoteFields(tail, e, at, set);
            }
        }
        if (i->ends) {
            return;
        }
        at += size;
    }
}

void Disassembler::WalkObject(std::size_t at) {
    if (!Free(at, nexus::kObjectBlockSize)) {
        return;
    }
    Claim(at, {ItemKind::kObject, nexus::kObjectBlockSize});
    const auto flags = Read(body_, at + offsetof(nexus::ObjectBlock, objectFlags), 2);
    if ((flags & nexus::object_flags::kHoldsAddresses) == 0) {
        NoteFields(ins::kObjectBlockFields, at, at, ins::Set::kMotion);
    }
}

void Disassembler::NoteFields(std::span<const Field> fields, std::size_t at, std::size_t base,
                              ins::Set set) {
    for (const Field& f : fields) {
        if (f.type != FieldType::kOffset) {
            continue;
        }
        const auto value = static_cast<std::uint32_t>(Read(body_, at + f.offset, 4));
        if (value == 0 && f.optional) {
            continue;
        }
        const std::size_t target = static_cast<std::uint32_t>(base + value);
        switch (f.target) {
            case Target::kJump:
                Note(target, set == ins::Set::kScript ? Role::kScript : Role::kMotion);
                break;
            case Target::kScript:
            case Target::kThreadId:
                Note(target, Role::kScript);
                break;
            case Target::kMotion:
                Note(target, Role::kMotion);
                break;
            case Target::kObject:
                Note(target, Role::kObject);
                break;
            case Target::kText:
                Note(target, Role::kText);
                break;
            case Target::kVariable:
            case Target::kByte:
                Note(target, Role::kVariable);
                break;
            default:
                Note(target, Role::kData);
                break;
        }
    }
}

std::string Disassembler::Offset(std::uint32_t value, std::size_t base) const {
    if (analysed_) {
        const std::size_t target = static_cast<std::uint32_t>(base + value);
        if (const auto label = labels_.find(target); label != labels_.end()) {
            return "@" + label->second;
        }
    }
    return std::to_string(static_cast<std::int32_t>(value));
}

std::string Disassembler::Value(const Field& f, std::size_t at, std::size_t base) const {
    const std::uint64_t raw = Read(body_, at + f.offset, ins::Width(f.type));
    switch (f.type) {
        case FieldType::kU16:
        case FieldType::kU32:
            return raw < 0x10000 ? std::to_string(raw) : Hex(raw);
        case FieldType::kI32:
            return std::to_string(static_cast<std::int32_t>(raw));
        case FieldType::kFixed:
            return FixedDecimal(static_cast<std::int64_t>(raw))
                .value_or(std::to_string(static_cast<std::int64_t>(raw)));
        case FieldType::kLatitude:
            return LatitudeDegrees(static_cast<std::int32_t>(raw))
                .value_or(std::to_string(static_cast<std::int32_t>(raw)));
        case FieldType::kLongitude:
            return LongitudeDegrees(static_cast<std::int32_t>(raw))
                .value_or(std::to_string(static_cast<std::int32_t>(raw)));
        case FieldType::kOffset:
            return Offset(static_cast<std::uint32_t>(raw), base);
    }
    return "0";
}

void Disassembler::EmitFields(std::span<const Field> fields, std::size_t at, std::size_t base) {
    for (const Field& f : fields) {
        if (Read(body_, at + f.offset, ins::Width(f.type)) != 0) {
            out_ += ' ';
            out_ += f.name;
            out_ += '=';
            out_ += Value(f, at, base);
        }
    }
}

void Disassembler::EmitHeader() {
    const std::span<const std::uint8_t> signature =
        file_.subspan(kSignatureOffset, nexus::kSignatureSize);
    std::size_t used = signature.size();
    while (used > 0 && signature[used - 1] == 0) {
        --used;
    }
    out_ += "signature " + Quote({reinterpret_cast<const char*>(signature.data()), used}) +
            "\n";  // NOLINT
    const auto bodyRef = [&](std::uint32_t value) {
        // Header offsets count from the body offset the header names.
        return Offset(value, 0);
    };
    for (const HeaderField& f : kHeaderFields) {
        const std::size_t width = f.kind == HeaderKind::kU16 || f.kind == HeaderKind::kMask ||
                                          f.kind == HeaderKind::kBodyRef16
                                      ? 2
                                      : 4;
        const std::uint64_t raw = Read(file_, f.offset, width);
        std::string value;
        switch (f.kind) {
            case HeaderKind::kU16:
            case HeaderKind::kU32:
                value = std::to_string(raw);
                break;
            case HeaderKind::kI32:
                value = f.name == "version" ? Hex(raw, 8)
                                            : std::to_string(static_cast<std::int32_t>(raw));
                break;
            case HeaderKind::kLatitude:
                value = LatitudeDegrees(static_cast<std::int32_t>(raw))
                            .value_or(std::to_string(static_cast<std::int32_t>(raw)));
                break;
            case HeaderKind::kLongitude:
                value = LongitudeDegrees(static_cast<std::int32_t>(raw))
                            .value_or(std::to_string(static_cast<std::int32_t>(raw)));
                break;
            case HeaderKind::kMask:
                for (int bit = 0; bit < 16; ++bit) {
                    if ((raw >> bit & 1U) != 0) {
                        value += (value.empty() ? "" : " ") + std::to_string(bit);
                    }
                }
                value = value.empty() ? "none" : value;
                break;
            case HeaderKind::kFlags: {
                std::uint64_t rest = raw;
                for (const FlagName& flag : kFlagNames) {
                    if ((rest & flag.bit) != 0) {
                        value += (value.empty() ? "" : " ") + std::string(flag.name);
                        rest &= ~std::uint64_t{flag.bit};
                    }
                }
                if (rest != 0) {
                    value += (value.empty() ? "" : " ") + Hex(rest);
                }
                value = value.empty() ? "none" : value;
                break;
            }
            case HeaderKind::kBodyRef16:
                value = raw == 0 ? "0" : bodyRef(static_cast<std::uint32_t>(raw));
                break;
            case HeaderKind::kBodyRef32:
                value = bodyRef(static_cast<std::uint32_t>(raw));
                break;
        }
        out_ += std::string(f.name) + " " + value + "\n";
    }
    if (analysed_ && bodyOffset_ > nexus::kDescriptorHeaderSize) {
        std::vector<std::uint8_t> gap(file_.begin() + nexus::kDescriptorHeaderSize,
                                      file_.begin() + static_cast<std::ptrdiff_t>(bodyOffset_));
        for (std::size_t i = 0; i < gap.size(); i += 16) {
            out_ += "gap";
            for (std::size_t j = i; j < gap.size() && j < i + 16; ++j) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02X", gap[j]);
                out_ += hex;
            }
            out_ += '\n';
        }
    }
    out_ += "\n.body\n";
}

void Disassembler::EmitBody() {
    std::optional<ins::Set> set;
    std::size_t at = 0;
    while (at <= body_.size()) {
        if (const auto label = labels_.find(at); label != labels_.end()) {
            out_ += label->second + ":\n";
        }
        if (at == body_.size()) {
            break;
        }
        const auto item = items_.find(at);
        if (item == items_.end()) {
            std::size_t to = at + 1;
            while (to < body_.size() && !items_.contains(to) && !labels_.contains(to)) {
                ++to;
            }
            EmitData(at, to);
            at = to;
            continue;
        }
        const Item& it = item->second;
        if (it.kind != ItemKind::kObject && set != it.set) {
            set = it.set;
            out_ += it.set == ins::Set::kScript ? ".script\n" : ".motion\n";
        }
        if (it.kind == ItemKind::kObject) {
            out_ += "    .object";
            const auto flags = Read(body_, at + offsetof(nexus::ObjectBlock, objectFlags), 2);
            if ((flags & nexus::object_flags::kHoldsAddresses) != 0) {
                // Addresses, not offsets: never labels.
                for (const Field& f : ins::kObjectBlockFields) {
                    const std::uint64_t raw = Read(body_, at + f.offset, ins::Width(f.type));
                    if (raw != 0) {
                        out_ +=
                            " " + std::string(f.name) + "=" +
                            (f.type == FieldType::kOffset ? std::to_string(raw) : Value(f, at, at));
                    }
                }
            } else {
                EmitFields(ins::kObjectBlockFields, at, at);
            }
            out_ += '\n';
        } else if (it.kind == ItemKind::kRawInstruction) {
            out_ += "    .insn " + Hex(Read(body_, at, 2), 4);
            std::vector<std::uint8_t> rest(
                body_.begin() + static_cast<std::ptrdiff_t>(at + 4),
                body_.begin() + static_cast<std::ptrdiff_t>(at + it.size));
            for (const std::uint8_t b : rest) {
                char hex[4];
                std::snprintf(hex, sizeof hex, " %02X", b);
                out_ += hex;
            }
            out_ += '\n';
        } else {
            const ins::Instruction& i = *it.instruction;
            out_ += "    " + std::string(i.mnemonic);
            EmitFields(i.fields, at, at);
            out_ += '\n';
            std::size_t used = ins::FixedLength(it.set, i);
            if (i.tail != ins::Tail::kNone) {
                const std::span<const Field> tail = ins::TailFields(i.tail);
                const std::size_t entry = ins::FieldsEnd(tail);
                for (std::size_t e = ins::TailStart(it.set, i.tail); e + entry <= it.size;
                     e += entry) {
                    out_ += i.tail == ins::Tail::kCases ? "    .case" : "    .region";
                    EmitFields(tail, at + e, at);
                    out_ += '\n';
                    used = e + entry;
                }
            }
            if (used < it.size) {
                out_ += "    .extra";
                for (std::size_t b = used; b < it.size; ++b) {
                    char hex[4];
                    std::snprintf(hex, sizeof hex, " %02X", body_[at + b]);
                    out_ += hex;
                }
                out_ += '\n';
            }
        }
        at += it.size;
    }
}

void Disassembler::FlushBytes(std::vector<std::uint8_t>& pending) {
    if (pending.empty()) {
        return;
    }
    out_ += "    .bytes";
    for (const std::uint8_t b : pending) {
        char hex[4];
        std::snprintf(hex, sizeof hex, " %02X", b);
        out_ += hex;
    }
    out_ += '\n';
    pending.clear();
}

void Disassembler::EmitData(std::size_t from, std::size_t to) {
    constexpr std::size_t kBytesPerLine = 16;
    constexpr std::size_t kShortestZeros = 4;
    const auto printable = [](std::uint8_t b) { return (b >= 0x20 && b < 0x7F) || b == '\n'; };
    std::vector<std::uint8_t> pending;
    std::size_t at = from;
    while (at < to) {
        std::size_t end = at;
        while (end < to && printable(body_[end])) {
            ++end;
        }
        if (end > at && end < to && body_[end] == 0 && (end - at >= 2 || at == from)) {
            FlushBytes(pending);
            out_ += "    .text " +
                    Quote({reinterpret_cast<const char*>(body_.data() + at), end - at}) +  // NOLINT
                    "\n";
            at = end + 1;
            continue;
        }
        std::size_t zeros = at;
        while (zeros < to && body_[zeros] == 0) {
            ++zeros;
        }
        if (zeros - at == 4 && at == from && to - from == 4) {
            FlushBytes(pending);
            out_ += "    .i32 0\n";
            at = zeros;
            continue;
        }
        if (zeros - at >= kShortestZeros) {
            FlushBytes(pending);
            out_ += "    .zeros " + std::to_string(zeros - at) + "\n";
            at = zeros;
            continue;
        }
        // A printable run that is no text is bytes as a whole; scanning it
        // again from each of its bytes would be quadratic.
        const std::size_t next = end > at ? end : at + 1;
        while (at < next) {
            pending.push_back(body_[at++]);
            if (pending.size() == kBytesPerLine) {
                FlushBytes(pending);
            }
        }
    }
    FlushBytes(pending);
}

}  // namespace

std::string Disassemble(std::span<const std::uint8_t> file) {
    return Disassembler(file).Run();
}

}  // namespace aerolane::orbtool
