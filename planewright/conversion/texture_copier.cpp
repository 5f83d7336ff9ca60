/*
 * Walks a model body instruction by instruction, copies each texture it names into the shared
 * folder and writes the new name back into the body. CopyTextures drives it: Walk finds the
 * references, TakeReference handles each one, and table_ remembers what was copied, so a repeated
 * reference reuses the first copy. A failed walk deletes the files in that table. A successful one
 * logs the renamed files and keeps their names in lastCopies_, from which TakeBack can undo the
 * run later.
 */
#include "planewright/conversion/texture_copier.h"

#include <array>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>

#include "common/byte_order.h"
#include "planewright/conversion/texture_names.h"
#include "planewright/conversion/texture_reference.h"
#include "planewright/core/converter_paths.h"

namespace aerolane::planewright {
namespace {

// A renamed file has at least 12 characters and a closing zero, 13 bytes in all, so a key of 12
// bytes or fewer cannot take one and its texture keeps its own name.
constexpr std::size_t kShortKeyLength = 12;  // a 0x43 name of up to 11 characters
constexpr std::size_t kTableGrowth = 10;
constexpr std::int64_t kEndLimitSlack = 256;
constexpr std::int64_t kCodeEndSlack = 1024;

struct Variant {
    std::uint32_t bit;
    std::string_view suffix;
};
constexpr std::array<Variant, 5> kVariants{{
    {8, "_SP"},
    {16, "_FA"},
    {32, "_WI"},
    {64, "_HA"},
    {128, "_LM"},
}};

std::optional<std::uint16_t> OpcodeAt(ModelCode& code, CodeAddress address, CodeAddress codeEnd) {
    const std::uint8_t* bytes = CodeBytes(code, address, 2, codeEnd);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return LoadLEUnchecked<std::uint16_t>(bytes);
}

bool CanStepTo(ModelCode& code, CodeAddress next, CodeAddress current, CodeAddress codeEnd) {
    // An answer of zero, of the same address or of one at or past the code end is turned down
    // before its opcode is read. Walk then treats the current instruction as the end of this
    // stretch.
    if (next == 0 || next == current || next >= codeEnd) {
        return false;
    }
    const auto opcode = OpcodeAt(code, next, codeEnd);
    return opcode && *opcode >= kFirstOpcode && *opcode <= kLastOpcode;
}

// The old name as text: up to its first zero byte.
std::string_view TextOf(const std::string& bytes) {
    return std::string_view(bytes.c_str());
}

}  // namespace

TextureCopier::TextureCopier(TextureFiles& files, TextureLog& log, ConverterMessages& messages)
    : files_(files), log_(log), messages_(messages) {}

bool TextureCopier::CopyTextures(ModelCode& code, const TextureRequest& request,
                                 const AircraftRecord& aircraft) {
    table_.clear();
    counter_ = 0;
    lastCopies_.clear();
    lastLogged_ = false;
    const Outcome outcome = Walk(code, request, aircraft);
    if (outcome == Outcome::kFailed) {
        // Both branches read table_, so it may be emptied only after them. lastCopies_ was cleared
        // at the start and is filled only on success, so after a failure TakeBack finds nothing to
        // delete.
        DeleteCopies();
    } else {
        Log(aircraft);
        for (const Record& record : table_) {
            lastCopies_.push_back(record.newName);
        }
    }
    table_.clear();
    table_.shrink_to_fit();
    return outcome == Outcome::kDone;
}

TextureCopier::Outcome TextureCopier::Walk(ModelCode& code, const TextureRequest& request,
                                           const AircraftRecord& aircraft) {
    const CodeAddress codeEnd = request.codeEnd;
    CodeAddress at = request.bodyStart;
    // A forward walk meets at most one instruction per two bytes; answers of
    // the next-instruction service that lead in circles end it.
    std::uint64_t budget =
        (codeEnd > request.bodyStart ? std::uint64_t{codeEnd} - request.bodyStart : 0) + 2;
    while (budget-- > 0) {
        const auto opcode = OpcodeAt(code, at, codeEnd);
        if (opcode && (*opcode == kTextureOpcode || *opcode == kNamedTextureOpcode)) {
            if (TakeReference(code, at, *opcode, request, aircraft) == Outcome::kFailed) {
                return Outcome::kFailed;
            }
            const CodeAddress next = code.NextInstruction(at);
            if (next >= codeEnd) {
                return Outcome::kDone;  // complete: no early-end test
            }
            at = next;
            continue;
        }
        if (opcode) {
            const CodeAddress next = code.NextInstruction(at);
            if (CanStepTo(code, next, at, codeEnd)) {
                at = next;
                continue;
            }
        }
        // A stretch that ends before the jump target does not end the walk: stuck at 1500 with a
        // target of 2000, it resumes at 2000. From there on, the same dead end stops it.
        if (at < request.jumpTarget) {
            at = request.jumpTarget;
            continue;
        }
        break;
    }
    const std::int64_t stop = at;
    // Stopping early is refused only if both distances are too large. With both limits at 5000, a
    // stop at 4500 passes, since 500 is over 256 but not over 1024, while a stop at 3900 leaves
    // 1100 and fails. The 64-bit signed arithmetic lets a stop beyond a limit give a negative
    // distance instead of a huge one.
    if (std::int64_t{request.endLimit} - stop > kEndLimitSlack &&
        std::int64_t{codeEnd} - stop > kCodeEndSlack) {
        RefuseStructure(aircraft);
        return Outcome::kFailed;
    }
    return Outcome::kDone;
}

TextureCopier::Outcome TextureCopier::TakeReference(ModelCode& code, CodeAddress address,
                                                    std::uint16_t opcode,
                                                    const TextureRequest& request,
                                                    const AircraftRecord& aircraft) {
    const auto reference = ReadTextureReference(code, address, opcode, request.codeEnd);
    if (!reference) {
        RefuseStructure(aircraft);
        return Outcome::kFailed;
    }
    std::ptrdiff_t index = Find(reference->key);
    if (index < 0) {
        // The record is made before the file is copied, so running out of memory here leaves no
        // copy that the clean-up doesn't know of.
        if (!Append()) {
            messages_.ShowPlain(ConverterString::kErrorTitle, ConverterString::kNoMemoryText);
            return Outcome::kFailed;
        }
        index = static_cast<std::ptrdiff_t>(table_.size()) - 1;
        const std::string source = aircraft.textureFolder + reference->sourceName;
        std::string newName;
        if (reference->key.size() <= kShortKeyLength) {
            newName = reference->sourceName;
            // Only the first reference to a texture gets here. Later ones are found in the table,
            // so the copy made by this run is not mistaken for a file that was there before.
            if (files_.Exists(kTextureFolder + newName)) {
                // Taken out again so the clean-up leaves the existing file alone.
                table_.pop_back();
                messages_.Show(ConverterString::kDuplicateTitle, ConverterString::kDuplicateText,
                               aircraft.title, &newName, kDuplicateTextureError);
                return Outcome::kFailed;
            }
        } else {
            // The check comes before the counter moves on, so the numbers used are 0 to 998. The
            // unfinished record is dropped because it has no file name for DeleteCopies to work
            // with.
            if (counter_ >= kMaxRenamedTextures) {
                table_.pop_back();
                RefuseStructure(aircraft);
                return Outcome::kFailed;
            }
            newName = RenamedTextureName(request.classNumber, request.serial, counter_++);
        }
        Record& record = table_.back();
        record.oldName = reference->key;
        record.newName = newName;
        record.flags = reference->flags;
        const std::string destination = kTextureFolder + newName;
        files_.Copy(source, destination);  // a missing source is not reported
        files_.ClearReadOnly(destination);
        if ((reference->flags & kVariantMask) != 0) {
            CopyVariants(source, destination, reference->sourceName, newName, reference->flags);
        }
    }
    // Looked up afresh by index, because CopyVariants can append records and move the table, which
    // leaves the earlier record reference invalid. The index still holds, as variants go in behind
    // the base record.
    const std::string& newName = table_[static_cast<std::size_t>(index)].newName;
    std::uint8_t* field = nullptr;
    // The name and its zero must fit in the bytes the old key took up: a 12-character name needs a
    // key of at least 13. A refusal here comes after the copy, but the record is already in the
    // table, so the file is deleted with the rest.
    if (newName.size() + 1 <= reference->key.size()) {
        field = code.Bytes(reference->field, newName.size() + 1);
    }
    if (field == nullptr) {
        RefuseStructure(aircraft);
        return Outcome::kFailed;
    }
    std::memcpy(field, newName.c_str(), newName.size() + 1);
    return Outcome::kDone;
}

void TextureCopier::CopyVariants(const std::string& source, const std::string& destination,
                                 const std::string& sourceName, const std::string& newName,
                                 std::uint32_t flags) {
    for (const Variant& variant : kVariants) {
        // Each set bit asks for one sibling file: flags 40 is 8 + 32, so the _SP and _WI files are
        // tried. One that cannot be copied is skipped and does not fail the conversion.
        if ((flags & variant.bit) == 0) {
            continue;
        }
        const std::string variantDestination = VariantPath(destination, variant.suffix);
        if (!files_.Copy(VariantPath(source, variant.suffix), variantDestination)) {
            continue;
        }
        // Without a record the copy stays, unrecorded.
        if (Append()) {
            Record& record = table_.back();
            record.oldName = VariantPath(sourceName, variant.suffix);
            record.newName = VariantPath(newName, variant.suffix);
        }
        files_.ClearReadOnly(variantDestination);
    }
}

std::ptrdiff_t TextureCopier::Find(const std::string& key) const {
    for (std::size_t i = 0; i < table_.size(); ++i) {
        const std::string& old = table_[i].oldName;
        bool same = true;
        for (std::size_t k = 0; k < key.size() && same; ++k) {
            // Past its end the old name counts as zeros, so a variant stored as "A.BMP" also
            // matches the key "A.BMP" followed by zero bytes. Bytes of the old name beyond the
            // key's length are not compared.
            same = (k < old.size() ? old[k] : '\0') == key[k];
        }
        if (same) {
            return static_cast<std::ptrdiff_t>(i);
        }
    }
    return -1;
}

bool TextureCopier::Append() {
    try {
        if (table_.size() == table_.capacity()) {
            // Room is reserved ten records at a time, before the new one is added. If that throws,
            // the table is unchanged and its records can still be cleaned up. Growth moves the
            // records, so references into the table do not survive this call.
            table_.reserve(table_.capacity() + kTableGrowth);
        }
        table_.emplace_back();
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

void TextureCopier::Log(const AircraftRecord& aircraft) {
    const std::string section = TextureLogSection(aircraft.title);
    int n = 0;
    for (const Record& record : table_) {
        // The old name may carry its closing zero and whatever follows, so it is cut there before
        // comparing. n moves on only when a line is written, which keeps the keys without gaps:
        // BMP0, BMP1 and so on.
        if (TextOf(record.oldName) != record.newName) {
            log_.Write(section, TextureLogKey(n++), record.newName);
        }
    }
    lastLogged_ = n > 0;
}

// Undoes the last successful CopyTextures and must get the same aircraft, as the log section is
// found by its title. Clearing the list and the flag at the end makes a second call do nothing.
void TextureCopier::TakeBack(const AircraftRecord& aircraft) {
    for (const std::string& name : lastCopies_) {
        files_.ClearReadOnly(kTextureFolder + name);
        files_.Delete(kTextureFolder + name);
    }
    if (lastLogged_) {
        log_.DeleteSection(TextureLogSection(aircraft.title));
    }
    lastCopies_.clear();
    lastLogged_ = false;
}

void TextureCopier::DeleteCopies() {
    for (const Record& record : table_) {
        files_.Delete(kTextureFolder + record.newName);
    }
}

void TextureCopier::RefuseStructure(const AircraftRecord& aircraft) {
    messages_.Show(ConverterString::kUnrecognizedTitle, ConverterString::kUnparsableText,
                   aircraft.title, nullptr, kTextureStructureError);
}

}  // namespace aerolane::planewright
