/*
 * Turns a text of header fields, directives and mnemonics into the bytes of a descriptor, or of a
 * bare body for .raw, in two passes. The first reads the lines in order, gives each body statement
 * its offset and notes where labels fall. The second runs only if no error was recorded; it fills
 * a zeroed buffer from the header and the items and resolves label references, which may therefore
 * point forward. Errors are collected with line and column instead of ending the work at once, and
 * bytes are handed back only when there are none.
 */
#include "tools/orbtool/core/assembler.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <span>
#include <utility>

#include "nexus/layout/instruction_table.h"
#include "tools/orbtool/core/header_fields.h"
#include "tools/orbtool/core/orb_numbers.h"
#include "tools/orbtool/core/text_lines.h"

namespace aerolane::orbtool {
namespace {

namespace ins = nexus::instructions;
using ins::Field;
using ins::FieldType;

// Field assignments of one statement, by name.
using Assignments = std::map<std::string, Token, std::less<>>;

enum class ItemKind : std::uint8_t { kInstruction, kRawInstruction, kObject, kBytes, kValue };

// One .case or .region line. It keeps its own line number because its values are resolved later,
// when the instruction's line would send the reader to the wrong place.
struct Entry {
    std::size_t line;
    Assignments fields;
};

// One stretch of the body. Only the members its kind uses are filled. size has to equal what the
// write pass covers from offset on, since the next item starts right behind it.
struct Item {
    ItemKind kind;
    std::size_t line = 0;
    std::size_t offset = 0;  // from the body's start
    std::size_t size = 0;
    // Kept per item because set_ may have changed by the time the write pass looks up where the
    // tail starts.
    ins::Set set = ins::Set::kScript;
    const ins::Instruction* instruction = nullptr;
    std::uint16_t opcode = 0;
    Assignments fields;
    std::vector<Entry> tail;
    std::vector<std::uint8_t> bytes;  // raw data, an instruction's extra bytes
    std::size_t width = 0;            // kValue
    Token value;                      // kValue
};

// Good for one Run, which moves result_ away and leaves the labels and the layout filled.
class Assembler {
public:
    explicit Assembler(std::string_view text) : lines_(SplitLines(text)) {}

    AssembleResult Run();

private:
    // Recording an error does not stop anything by itself; the caller decides whether to skip a
    // token or the whole statement. A single entry is enough to make Run return no bytes.
    void Error(std::size_t line, std::size_t column, std::string message) {
        result_.errors.push_back({line, column, std::move(message)});
    }
    void Error(std::size_t line, const Token& at, std::string message) {
        Error(line, at.column, std::move(message));
    }

    void HeaderStatement(const Line& line);
    void BodyStatement(const Line& line, std::span<const Token> tokens);
    // Within the class this name hides the type Assignments, so the signatures have to spell the
    // type out in full.
    bool Assignments(const Line& line, std::span<const Token> tokens,
                     const std::span<const Field> known, ::aerolane::orbtool::Assignments& out);
    std::optional<std::vector<std::uint8_t>> HexBytes(const Line& line,
                                                      std::span<const Token> tokens);
    void Add(Item item);

    // The bits of a value for a field; nothing (and an error) when it does
    // not fit. `base` is what offsets count from, as a body offset.
    std::optional<std::uint64_t> Resolve(std::size_t line, const Token& token, FieldType type,
                                         std::int64_t base);
    std::optional<std::int64_t> LabelValue(std::size_t line, const Token& token, std::int64_t base);
    void WriteFields(std::size_t line, std::span<const Field> fields,
                     const ::aerolane::orbtool::Assignments& values, std::size_t at,
                     std::int64_t base);
    void WriteHeader();
    void Put(std::size_t at, std::uint64_t value, std::size_t width);

    std::vector<Line> lines_;
    AssembleResult result_;
    bool inBody_ = false;
    bool raw_ = false;
    ins::Set set_ = ins::Set::kScript;
    std::map<std::string, Token, std::less<>> header_;
    // Where each field was given, for errors that only WriteHeader can find, after reading is
    // over.
    std::map<std::string, std::size_t, std::less<>> headerLines_;
    std::vector<std::uint8_t> gap_;
    std::vector<Item> items_;
    // Body bytes laid out so far, and so the offset of the next item or label. It equals the last
    // item's offset plus its size; .case, .region and .extra keep that true by growing both
    // numbers.
    std::size_t size_ = 0;
    // Body offsets, not counting header and gap.
    std::map<std::string, std::size_t, std::less<>> labels_;
    std::vector<std::uint8_t> out_;
    std::size_t bodyStart_ = 0;
};

// No value means that the word is not a set directive, and BodyStatement goes on to try the other
// kinds.
std::optional<ins::Set> SetByName(std::string_view name) {
    if (name == ".script") {
        return ins::Set::kScript;
    }
    if (name == ".motion") {
        return ins::Set::kMotion;
    }
    return std::nullopt;
}

// Null when the set has no such mnemonic. Items hold on to the pointer until the write pass, so
// the table must outlive the assembler.
const ins::Instruction* ByMnemonic(ins::Set set, std::string_view mnemonic) {
    for (const ins::Instruction& i : ins::Instructions(set)) {
        if (i.mnemonic == mnemonic) {
            return &i;
        }
    }
    return nullptr;
}

AssembleResult Assembler::Run() {
    for (const Line& line : lines_) {
        if (!line.error.empty()) {
            Error(line.number, line.errorColumn, line.error);
            continue;
        }
        if (line.tokens.empty()) {
            continue;
        }
        std::span<const Token> tokens = line.tokens;
        if (!inBody_) {
            HeaderStatement(line);
            continue;
        }
        // A label, alone or before a statement.
        const Token& first = tokens.front();
        // A label takes the offset of whatever is laid out next: after 12 bytes of body, "end:"
        // stands for 12. Quoted text and a lone ':' are no labels. A bad or repeated name is
        // reported, but the rest of the line is still read.
        if (!first.quoted && first.text.size() > 1 && first.text.back() == ':') {
            const std::string name = first.text.substr(0, first.text.size() - 1);
            if (!IsName(name)) {
                Error(line.number, first, "not a label name: '" + name + "'");
            } else if (!labels_.emplace(name, size_).second) {
                Error(line.number, first, "label '" + name + "' is placed twice");
            }
            tokens = tokens.subspan(1);
            if (tokens.empty()) {
                continue;
            }
        }
        BodyStatement(line, tokens);
    }
    if (!inBody_ && !raw_ && result_.errors.empty()) {
        Error(lines_.empty() ? 1 : lines_.back().number, 1, "no .body (or .raw) in the file");
    }
    // Statements in error are mostly not laid out, so labels behind them may be off; writing now
    // would add misleading errors.
    if (!result_.errors.empty()) {
        return std::move(result_);
    }
    // The gap lies between header and body. The zero fill matters, because fields that a statement
    // leaves out are not written later.
    bodyStart_ = raw_ ? 0 : nexus::kDescriptorHeaderSize + gap_.size();
    out_.assign(bodyStart_ + size_, 0);
    if (!raw_) {
        WriteHeader();
    }
    constexpr std::size_t kLongestInstruction = 0x7FFF;  // the length is an i16
    // The length is checked here and not while reading, because .case, .region and .extra lengthen
    // an instruction after it was added.
    for (const Item& item : items_) {
        if ((item.kind == ItemKind::kInstruction || item.kind == ItemKind::kRawInstruction) &&
            item.size > kLongestInstruction) {
            Error(item.line, 1, "an instruction holds at most 32767 bytes");
            continue;
        }
        const std::size_t at = bodyStart_ + item.offset;
        // Label references count from the start of the item that holds them: in an item at 12, a
        // label at 40 gives 28.
        const auto base = static_cast<std::int64_t>(item.offset);
        switch (item.kind) {
            case ItemKind::kInstruction: {
                Put(at, item.instruction->opcode, 2);
                Put(at + 2, item.size, 2);
                WriteFields(item.line, item.instruction->fields, item.fields, at, base);
                const std::span<const Field> tail = ins::TailFields(item.instruction->tail);
                std::size_t entryAt = at + ins::TailStart(item.set, item.instruction->tail);
                // Entries lie back to back. Labels in them still count from the instruction's
                // start, not from the entry's, which is why base stays the same.
                for (const Entry& entry : item.tail) {
                    WriteFields(entry.line, tail, entry.fields, entryAt, base);
                    entryAt += ins::FieldsEnd(tail);
                }
                // Extra bytes close the instruction, so their place is found from its end: with a
                // size of 23 and 3 extra bytes they start at 20.
                std::copy(
                    item.bytes.begin(), item.bytes.end(),
                    out_.begin() + static_cast<std::ptrdiff_t>(at + item.size - item.bytes.size()));
                break;
            }
            // Opcode and length take the first 4 bytes, which BodyStatement has counted in size.
            case ItemKind::kRawInstruction:
                Put(at, item.opcode, 2);
                Put(at + 2, item.size, 2);
                std::copy(item.bytes.begin(), item.bytes.end(),
                          out_.begin() + static_cast<std::ptrdiff_t>(at + 4));
                break;
            case ItemKind::kObject:
                WriteFields(item.line, ins::kObjectBlockFields, item.fields, at, base);
                break;
            case ItemKind::kBytes:
                std::copy(item.bytes.begin(), item.bytes.end(),
                          out_.begin() + static_cast<std::ptrdiff_t>(at));
                break;
            case ItemKind::kValue:
                // .i32 and .u32 both resolve as kU32, whose range also admits negative numbers, so
                // .i32 -1 gives four bytes of 0xFF.
                if (const auto bits =
                        Resolve(item.line, item.value,
                                item.width == 2 ? FieldType::kU16 : FieldType::kU32, base)) {
                    Put(at, *bits, item.width);
                }
                break;
        }
    }
    // Errors can still turn up while writing, such as a label that is never placed; the partly
    // filled buffer is then not handed out.
    if (result_.errors.empty()) {
        result_.bytes = std::move(out_);
    }
    return std::move(result_);
}

// Keeps values as text. Numbers, labels and masks are worked out in WriteHeader, once the labels
// and the body's start are known.
void Assembler::HeaderStatement(const Line& line) {
    const Token& key = line.tokens.front();
    if (key.text == ".body" || key.text == ".raw") {
        if (line.tokens.size() > 1) {
            Error(line.number, line.tokens[1], "nothing may follow " + key.text);
        }
        // Set even when the line has an error, so that what follows is still read as body
        // statements and not as unknown header fields.
        inBody_ = true;
        raw_ = key.text == ".raw";
        if (raw_ && !header_.empty()) {
            Error(line.number, key, ".raw files have no header fields");
        }
        return;
    }
    // Several gap lines add up, while a header field may be given only once.
    if (key.text == "gap") {
        if (auto bytes = HexBytes(line, std::span(line.tokens).subspan(1))) {
            gap_.insert(gap_.end(), bytes->begin(), bytes->end());
        }
        return;
    }
    // signature is let in by name because WriteHeader handles it as text, before its search of
    // kHeaderFields.
    bool known = key.text == "signature";
    for (const HeaderField& f : kHeaderFields) {
        known = known || f.name == key.text;
    }
    if (!known) {
        Error(line.number, key, "unknown header field '" + key.text + "'");
        return;
    }
    if (header_.contains(key.text)) {
        Error(line.number, key, "header field '" + key.text + "' is given twice");
        return;
    }
    // flags and the mask_ fields take several words; mask_e is the exception and takes one value
    // like the rest.
    const bool list =
        key.text == "flags" || (key.text.starts_with("mask_") && key.text != "mask_e");
    if (line.tokens.size() < 2 || (!list && line.tokens.size() > 2)) {
        Error(line.number, key, "'" + key.text + "' takes " + (list ? "values" : "one value"));
        return;
    }
    // Lists keep their words in one token, separated by spaces.
    Token value = line.tokens[1];
    for (std::size_t i = 2; i < line.tokens.size(); ++i) {
        value.text += ' ' + line.tokens[i].text;
    }
    header_.emplace(key.text, value);
    headerLines_.emplace(key.text, line.number);
}

// Items lie end to end in source order, so size must be set before an item gets here.
void Assembler::Add(Item item) {
    item.offset = size_;
    size_ += item.size;
    items_.push_back(std::move(item));
}

void Assembler::BodyStatement(const Line& line, std::span<const Token> tokens) {
    const Token& key = tokens.front();
    const std::span<const Token> rest = tokens.subspan(1);
    // The set holds for the mnemonics that follow until it is changed. No item is added, so a
    // .case behind it still belongs to the instruction before.
    if (const std::optional<ins::Set> set = SetByName(key.text)) {
        set_ = *set;
        return;
    }
    // These lines lengthen the last item instead of adding one. Only an instruction found by its
    // mnemonic can be lengthened, not an .insn or data.
    if (key.text == ".case" || key.text == ".region" || key.text == ".extra") {
        Item* last = items_.empty() ? nullptr : &items_.back();
        if (last == nullptr || last->kind != ItemKind::kInstruction) {
            Error(line.number, key, key.text + " must follow an instruction");
            return;
        }
        if (key.text == ".extra") {
            if (auto bytes = HexBytes(line, rest)) {
                last->bytes.insert(last->bytes.end(), bytes->begin(), bytes->end());
                last->size += bytes->size();
                size_ += bytes->size();
            }
            return;
        }
        const ins::Tail want = key.text == ".case" ? ins::Tail::kCases : ins::Tail::kRegions;
        // Entries are written ahead of the extra bytes, so an entry given after .extra would break
        // the match between source order and byte order.
        if (last->instruction->tail != want || !last->bytes.empty()) {
            Error(line.number, key,
                  key.text + " cannot follow '" + std::string(last->instruction->mnemonic) +
                      (last->bytes.empty() ? "'" : "' and its .extra"));
            return;
        }
        Entry entry{line.number, {}};
        if (Assignments(line, rest, ins::TailFields(want), entry.fields)) {
            last->tail.push_back(std::move(entry));
            // An entry takes its full size whichever fields it names; those left out stay zero.
            const std::size_t entrySize = ins::FieldsEnd(ins::TailFields(want));
            last->size += entrySize;
            size_ += entrySize;
        }
        return;
    }
    Item item{};
    item.line = line.number;
    if (key.text == ".insn") {
        // An empty rest gives no opcode and ends in the error below, so the later subspan(1) has a
        // token to skip.
        const std::optional<std::int64_t> opcode =
            rest.empty() ? std::nullopt : ParseInteger(rest.front().text);
        if (!opcode || *opcode < 0 || *opcode > 0xFFFF) {
            Error(line.number, rest.empty() ? key : rest.front(),
                  ".insn needs an opcode 0..0xFFFF");
            return;
        }
        auto bytes = HexBytes(line, rest.subspan(1));
        if (!bytes) {
            return;
        }
        item.kind = ItemKind::kRawInstruction;
        item.opcode = static_cast<std::uint16_t>(*opcode);
        item.bytes = std::move(*bytes);
        item.size = 4 + item.bytes.size();
    } else if (key.text == ".object") {
        item.kind = ItemKind::kObject;
        item.size = nexus::kObjectBlockSize;
        if (!Assignments(line, rest, ins::kObjectBlockFields, item.fields)) {
            return;
        }
    } else if (key.text == ".bytes") {
        // With nothing after it, .bytes makes an item of size 0.
        auto bytes = HexBytes(line, rest);
        if (!bytes) {
            return;
        }
        item.kind = ItemKind::kBytes;
        item.bytes = std::move(*bytes);
        item.size = item.bytes.size();
    } else if (key.text == ".text") {
        if (rest.size() != 1 || !rest.front().quoted) {
            Error(line.number, key, ".text takes one quoted text");
            return;
        }
        item.kind = ItemKind::kBytes;
        item.bytes.assign(rest.front().text.begin(), rest.front().text.end());
        // The closing zero counts in the size: "AB" takes 3 bytes, an empty text 1.
        item.bytes.push_back(0);
        item.size = item.bytes.size();
    } else if (key.text == ".zeros") {
        const std::optional<std::int64_t> n =
            rest.size() == 1 ? ParseInteger(rest.front().text) : std::nullopt;
        // Limits how much memory a single line can ask for.
        constexpr std::int64_t kMostZeros = 0x10000;
        if (!n || *n < 0 || *n > kMostZeros) {
            Error(line.number, key, ".zeros takes a count 0..65536");
            return;
        }
        item.kind = ItemKind::kBytes;
        item.bytes.assign(static_cast<std::size_t>(*n), 0);
        item.size = item.bytes.size();
    } else if (key.text == ".i32" || key.text == ".u32" || key.text == ".u16") {
        if (rest.size() != 1) {
            Error(line.number, key, key.text + " takes one value");
            return;
        }
        item.kind = ItemKind::kValue;
        item.width = key.text == ".u16" ? 2 : 4;
        item.size = item.width;
        item.value = rest.front();
    } else if (const ins::Instruction* instruction = ByMnemonic(set_, key.text)) {
        // Mnemonics are tried last, so a directive wins over an instruction of the same name. The
        // size starts at the fixed length and grows with the .case, .region and .extra lines
        // behind it.
        item.kind = ItemKind::kInstruction;
        item.set = set_;
        item.instruction = instruction;
        item.size = ins::FixedLength(set_, *instruction);
        if (!Assignments(line, rest, instruction->fields, item.fields)) {
            return;
        }
    } else {
        Error(line.number, key,
              "unknown " + std::string(set_ == ins::Set::kScript ? "script" : "motion") +
                  " instruction or directive '" + key.text + "'");
        return;
    }
    Add(std::move(item));
}

// A bad token does not end the loop, so one line can report several. On false, out may hold the
// good fields, and the callers drop the whole statement.
bool Assembler::Assignments(const Line& line, std::span<const Token> tokens,
                            std::span<const Field> known, ::aerolane::orbtool::Assignments& out) {
    bool ok = true;
    for (const Token& token : tokens) {
        const std::size_t eq = token.text.find('=');
        if (token.quoted || eq == std::string::npos || eq == 0) {
            Error(line.number, token, "expected name=value, found '" + token.text + "'");
            ok = false;
            continue;
        }
        const std::string name = token.text.substr(0, eq);
        bool found = false;
        for (const Field& f : known) {
            found = found || f.name == name;
        }
        if (!found) {
            Error(line.number, token, "no field '" + name + "' here");
            ok = false;
            continue;
        }
        // The value gets its own column so that later errors point at it and not at the name:
        // "name=@end+4" in column 9 has its value in column 9 + 4 + 1 = 14.
        Token value{token.text.substr(eq + 1), token.column + eq + 1, false};
        if (!out.emplace(name, value).second) {
            Error(line.number, token, "field '" + name + "' is given twice");
            ok = false;
        }
    }
    return ok;
}

// Digits pair up within a token: "0A1B 2C" gives 0A, 1B, 2C, while "0A1" is refused. No tokens
// give an empty list, which is no error. No value means that the error is already recorded, so
// callers just return.
std::optional<std::vector<std::uint8_t>> Assembler::HexBytes(const Line& line,
                                                             std::span<const Token> tokens) {
    std::vector<std::uint8_t> bytes;
    for (const Token& token : tokens) {
        const std::string& t = token.text;
        if (token.quoted || t.size() % 2 != 0) {
            Error(line.number, token, "expected hexadecimal bytes, found '" + t + "'");
            return std::nullopt;
        }
        for (std::size_t i = 0; i < t.size(); i += 2) {
            const std::optional<std::int64_t> b = ParseInteger("0x" + t.substr(i, 2));
            if (!b) {
                Error(line.number, token.column + i, "expected hexadecimal bytes");
                return std::nullopt;
            }
            bytes.push_back(static_cast<std::uint8_t>(*b));
        }
    }
    return bytes;
}

// Gives the label's body offset plus the adjustment, less base: with "loop" at 40 and a base of
// 12, "@loop-2" gives 40 - 2 - 12 = 26. The caller has checked for the '@'. A label that lies
// before base gives a negative number.
std::optional<std::int64_t> Assembler::LabelValue(std::size_t line, const Token& token,
                                                  std::int64_t base) {
    std::string_view text = token.text;
    text.remove_prefix(1);
    std::size_t end = 0;
    while (end < text.size() && text[end] != '+' && text[end] != '-') {
        ++end;
    }
    const std::string_view name = text.substr(0, end);
    std::int64_t adjust = 0;
    if (end < text.size()) {
        // The sign is parsed along with the digits, so the result can simply be added.
        const std::optional<std::int64_t> n = ParseInteger(text.substr(end));
        if (!n) {
            Error(line, token, "bad label adjustment in '" + token.text + "'");
            return std::nullopt;
        }
        adjust = *n;
    }
    const auto found = labels_.find(name);
    if (found == labels_.end()) {
        Error(line, token, "label '" + std::string(name) + "' is never placed");
        return std::nullopt;
    }
    return static_cast<std::int64_t>(found->second) + adjust - base;
}

std::optional<std::uint64_t> Assembler::Resolve(std::size_t line, const Token& token,
                                                FieldType type, std::int64_t base) {
    const std::string& t = token.text;
    // The reading depends on type and spelling. An '@' means a label for every type, and a point
    // selects the conversion of the fixed, latitude and longitude types. Without a point the
    // number is taken as the stored value: a latitude of 47.5 is converted from degrees, while 47
    // is stored as 47.
    std::optional<std::int64_t> value;
    if (!t.empty() && t.front() == '@') {
        value = LabelValue(line, token, base);
        // LabelValue has recorded the reason; going on would report the same token twice.
        if (!value) {
            return std::nullopt;
        }
    } else if (type == FieldType::kFixed && t.find('.') != std::string::npos) {
        value = FixedFromDecimal(t);
    } else if (type == FieldType::kLatitude && t.find('.') != std::string::npos) {
        value = LatitudeFromDegrees(t);
    } else if (type == FieldType::kLongitude && t.find('.') != std::string::npos) {
        value = LongitudeFromDegrees(t);
    } else {
        value = ParseInteger(t);
    }
    if (!value) {
        Error(line, token, "not a value: '" + t + "'");
        return std::nullopt;
    }
    // The range spans signed and unsigned numbers alike: in 16 bits both -1 and 65535 pass and
    // give the same two bytes.
    std::int64_t low = -0x80000000LL;
    std::int64_t high = 0xFFFFFFFFLL;
    if (type == FieldType::kU16) {
        low = -0x8000;
        high = 0xFFFF;
    } else if (type == FieldType::kFixed) {
        // Leaves before the range test, which is for 16 and 32 bits.
        return static_cast<std::uint64_t>(*value);
    }
    if (*value < low || *value > high) {
        Error(line, token,
              "'" + t + "' does not fit in " + (type == FieldType::kU16 ? "16" : "32") + " bits");
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(*value);
}

// A value that does not resolve is skipped and the loop goes on, so the remaining fields are
// checked in the same run.
void Assembler::WriteFields(std::size_t line, std::span<const Field> fields,
                            const ::aerolane::orbtool::Assignments& values, std::size_t at,
                            std::int64_t base) {
    for (const Field& f : fields) {
        const auto found = values.find(f.name);
        if (found == values.end()) {
            continue;  // zero
        }
        if (const auto bits = Resolve(line, found->second, f.type, base)) {
            Put(at + f.offset, *bits, ins::Width(f.type));
        }
    }
}

void Assembler::WriteHeader() {
    // Settled ahead of the other fields, since their label values count from it. Without a
    // body_offset line it is the place where the body really starts.
    std::uint32_t bodyOffset = static_cast<std::uint32_t>(bodyStart_);
    if (const auto given = header_.find("body_offset"); given != header_.end()) {
        if (const auto bits =
                Resolve(headerLines_["body_offset"], given->second, FieldType::kU32, 0)) {
            bodyOffset = static_cast<std::uint32_t>(*bits);
        }
    }
    // Header offsets count from the body offset the header names.
    const std::int64_t headerBase =
        static_cast<std::int64_t>(bodyOffset) - static_cast<std::int64_t>(bodyStart_);
    Put(offsetof(nexus::DescriptorConditions, bodyOffset), bodyOffset, 4);
    // Version and signature are defaults, written ahead of the loop so that a given field can
    // replace them.
    Put(offsetof(nexus::DescriptorHeader, version),
        static_cast<std::uint32_t>(nexus::kNewestDescriptorVersion), 4);
    std::memcpy(out_.data() + kSignatureOffset, nexus::kDescriptorSignature, nexus::kSignatureSize);
    for (const auto& [name, value] : header_) {
        const std::size_t line = headerLines_[name];
        if (name == "signature") {
            if (!value.quoted || value.text.size() > nexus::kSignatureSize) {
                Error(line, value, "signature takes a quoted text of at most 8 bytes");
                continue;
            }
            // Cleared first, or the end of the default signature would show behind a shorter text.
            std::memset(out_.data() + kSignatureOffset, 0, nexus::kSignatureSize);
            std::memcpy(out_.data() + kSignatureOffset, value.text.data(), value.text.size());
            continue;
        }
        const HeaderField* field = nullptr;
        for (const HeaderField& f : kHeaderFields) {
            field = f.name == name ? &f : field;
        }
        // body_offset is already in place and must not be resolved again against headerBase.
        if (field == nullptr || name == "body_offset") {
            continue;
        }
        switch (field->kind) {
            case HeaderKind::kU16:
            case HeaderKind::kBodyRef16:
                if (const auto bits = Resolve(line, value, FieldType::kU16, headerBase)) {
                    Put(field->offset, *bits, 2);
                }
                break;
            case HeaderKind::kU32:
            case HeaderKind::kI32:
            case HeaderKind::kBodyRef32:
                if (const auto bits = Resolve(line, value, FieldType::kU32, headerBase)) {
                    Put(field->offset, *bits, 4);
                }
                break;
            case HeaderKind::kLatitude:
            case HeaderKind::kLongitude:
                if (const auto bits =
                        Resolve(line, value,
                                field->kind == HeaderKind::kLatitude ? FieldType::kLatitude
                                                                     : FieldType::kLongitude,
                                0)) {
                    Put(field->offset, *bits, 4);
                }
                break;
            case HeaderKind::kMask:
            // Mask words are bit numbers, while flag words are names or whole numbers that are
            // combined: the mask "0 3 5" gives 1 + 8 + 32 = 0x29, the flags "1 4" give 5. "none"
            // adds nothing, so an empty list can be written out.
            case HeaderKind::kFlags: {
                const bool mask = field->kind == HeaderKind::kMask;
                std::uint32_t bits = 0;
                std::size_t column = value.column;
                for (const std::string_view word : Words(value.text)) {
                    bool named = false;
                    if (!mask) {
                        for (const FlagName& flag : kFlagNames) {
                            if (flag.name == word) {
                                bits |= flag.bit;
                                named = true;
                            }
                        }
                    }
                    // Without a number, a word that is neither a known flag nor "none" falls
                    // through to the error below.
                    const std::optional<std::int64_t> n =
                        named || word == "none" ? std::nullopt : ParseInteger(word);
                    if (mask && n && *n >= 0 && *n < 16) {
                        bits |= 1U << *n;
                    } else if (!mask && n && *n >= 0 && *n <= 0xFFFFFFFF) {
                        bits |= static_cast<std::uint32_t>(*n);
                    } else if (!named && word != "none") {
                        Error(line, column,
                              mask ? "a mask lists index values 0..15 (or none)"
                                   : "not a descriptor flag: '" + std::string(word) + "'");
                    }
                    // HeaderStatement joined the words with single spaces, so in that text the
                    // next word starts one past this one's end.
                    column += word.size() + 1;
                }
                Put(field->offset, bits, mask ? 2 : 4);
                break;
            }
        }
    }
    // Fills the bytes that bodyStart_ left free between header and body.
    std::copy(gap_.begin(), gap_.end(),
              out_.begin() + static_cast<std::ptrdiff_t>(nexus::kDescriptorHeaderSize));
}

// Lowest byte first: 0x1234 in 2 bytes gives 34 12. Higher bits are dropped, so a negative number
// comes out in two's complement, -2 as FE FF. at + width must lie within out_, which Run sizes
// before the first call.
void Assembler::Put(std::size_t at, std::uint64_t value, std::size_t width) {
    for (std::size_t i = 0; i < width; ++i) {
        out_[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
    }
}

}  // namespace

// Takes a new Assembler for each text, since labels and layout stay in the object after a run.
AssembleResult Assemble(std::string_view text) {
    return Assembler(text).Run();
}

std::string FormatError(std::string_view file, const TextError& error) {
    return std::string(file) + ":" + std::to_string(error.line) + ":" +
           std::to_string(error.column) + ": " + error.message;
}

}  // namespace aerolane::orbtool
