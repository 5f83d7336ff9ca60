/*
 * Turns one aircraft model into a library object: checks its scenery code, has its textures copied
 * and hands prologue and body to the class library. Convert loads the model, runs a Conversion on
 * it and unloads it. Check works in a fixed order: settle the code's range, find the head's
 * instructions, refuse unsupported models, then copy textures and write the object. A failed check
 * comes back as a ConversionError, which Run reports through MessageOf; a refusal by the texture
 * or library step shows only in handedOn_.
 */
#include "planewright/conversion/model_conversion.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "common/byte_order.h"
#include "planewright/conversion/code_resource.h"
#include "planewright/conversion/instruction_search.h"
#include "planewright/conversion/model_prologue.h"

namespace aerolane::planewright {

namespace {

constexpr std::uint16_t kScaleOpcode = 0x34;
constexpr std::uint16_t kJumpOpcode = 0x3B;
constexpr std::uint16_t kHeadEndOpcode = 0x22;
constexpr std::uint16_t kUnsupportedOpcode = 0x46;
constexpr std::uint32_t kScaleExponentAt = 8;
constexpr std::uint32_t kJumpAt = 2;
constexpr std::uint32_t kHeadEndSize = 2;
constexpr CodeAddress kHighestAddress = 0xFFFFFFFF;

// Addresses past 4 GiB cannot be mapped; an end that would wrap stops there.
CodeAddress EndOf(CodeAddress start, std::uint64_t length) {
    // With start 0xFFFFFF00 and length 0x200 the 64-bit sum is 0x100000100, so the end becomes
    // 0xFFFFFFFF.
    return static_cast<CodeAddress>(std::min<std::uint64_t>(start + length, kHighestAddress));
}

template <typename T>
std::optional<T> ReadAt(ModelCode& code, CodeAddress address, std::uint32_t offset) {
    if (address > kHighestAddress - offset) {
        return std::nullopt;
    }
    const std::uint8_t* bytes = code.Bytes(address + offset, sizeof(T));
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return LoadLEUnchecked<T>(bytes);
}

// The descriptor once any resource of an "AAF5" model has been applied.
struct CheckedCode {
    ModelDescriptorFields descriptor;
    CodeAddress endLimit = 0;
};

// Replaces the descriptor's length by one measured on the resource's bytes; with no resource the
// descriptor stands unchanged.
ConversionError ApplyResource(ModelCode& code, const CodeResource& resource, CheckedCode& checked) {
    switch (resource.lookup) {
        case ResourceLookup::kAbsent:
            return ConversionError::kNone;
        // A size of 0 outranks the failed step, so an empty resource gives the same error whether
        // it fails to load, fails to lock or is found.
        case ResourceLookup::kLoadFailed:
            return resource.size == 0 ? ConversionError::kEmptyResource
                                      : ConversionError::kResourceNotLoaded;
        case ResourceLookup::kLockFailed:
            return resource.size == 0 ? ConversionError::kEmptyResource
                                      : ConversionError::kResourceNotLocked;
        case ResourceLookup::kFound:
            break;
    }
    if (resource.size == 0) {
        return ConversionError::kEmptyResource;
    }
    // An unreadable header is an empty optional, which never equals 12, so it is reported as a bad
    // header and not as unreadable.
    const auto header = ReadAt<std::uint32_t>(code, resource.address, 0);
    if (header != kResourceHeaderSize) {
        return ConversionError::kBadResourceHeader;
    }
    const auto lengthField = ReadAt<std::uint32_t>(code, resource.address, 4);
    if (!lengthField) {
        return ConversionError::kResourceUnreadable;
    }
    const std::uint64_t span = ResourceSpan(checked.descriptor.length, resource.size, *lengthField);
    // The span can pass 4 GiB, so its range is checked in 64 bits before the cast to size_t, which
    // could cut it where size_t has 32 bits.
    const std::uint8_t* bytes = std::uint64_t{resource.address} + span > kHighestAddress
                                    ? nullptr
                                    : code.Bytes(resource.address, static_cast<std::size_t>(span));
    if (bytes == nullptr) {
        return ConversionError::kResourceUnreadable;
    }
    if (*lengthField != checked.descriptor.length) {
        checked.endLimit = kOpenEndLimit;
    }
    // The header's size word is not zero, so the walk back ends inside it.
    std::size_t last = static_cast<std::size_t>(span) - 5;
    // The walk starts at span - 5, so the last four bytes are not looked at: a span of 100 starts
    // at index 95.
    while (last > 0 && bytes[last] == 0) {
        --last;
    }
    const std::uint64_t lastAddress = std::uint64_t{resource.address} + last;
    const std::uint64_t codeStart = checked.descriptor.code;
    // Keeps the last non-zero byte and the one after it, since a final 0x22 opcode is stored as 22
    // 00. With that byte at 0x1040 and the code at 0x100C the length is 0x1042 - 0x100C = 0x36.
    // Code that starts beyond it gives 0 rather than a wrapped difference.
    checked.descriptor.length =
        lastAddress + kHeadEndSize > codeStart
            ? static_cast<std::uint32_t>(lastAddress + kHeadEndSize - codeStart)
            : 0;
    return ConversionError::kNone;
}

class Conversion {
public:
    Conversion(const ConversionSeams& seams, AircraftRecord& aircraft,
               const ConversionRequest& request)
        : seams_(seams), aircraft_(aircraft), request_(request) {}

    // False when a check failed (reported here) or a step refused (reported
    // by the step).
    bool Run(ModelHandle model) {
        const ConversionError error = Check(model);
        if (error != ConversionError::kNone) {
            const ErrorMessage message = MessageOf(error);
            seams_.messages.Show(message.title, message.text, aircraft_.title, nullptr,
                                 static_cast<int>(error));
            return false;
        }
        return handedOn_;
    }

private:
    // kNone means only that no check failed: it is also returned when the texture or library step
    // refuses, and Run then answers false from handedOn_ without showing a message.
    ConversionError Check(ModelHandle model) {
        const auto descriptor = seams_.loader.Descriptor(model);
        if (!descriptor) {
            return ConversionError::kNoDescriptor;
        }
        // The end limit comes from the descriptor's own length; ApplyResource may change that
        // length afterwards, so `end` below can differ from it.
        CheckedCode checked{*descriptor, EndOf(descriptor->code, descriptor->length)};
        if (std::memcmp(descriptor->tag.data(), "AAF5", 4) == 0) {
            const ConversionError resourceError =
                ApplyResource(seams_.code, seams_.loader.FindCodeResource(model), checked);
            if (resourceError != ConversionError::kNone) {
                return resourceError;
            }
        }
        ModelCode& code = seams_.code;
        const CodeAddress start = checked.descriptor.code;
        const CodeAddress end = EndOf(start, checked.descriptor.length);

        ModelHead head;
        const auto scale = FindInstruction(code, start, end, kScaleOpcode);
        const auto exponent =
            scale ? ReadAt<std::int16_t>(code, *scale, kScaleExponentAt) : std::nullopt;
        if (!exponent) {
            return ConversionError::kNoScale;
        }
        head.exponent = *exponent;
        // Searched from the start again, not from the scale instruction, so the two may come in
        // either order.
        const auto jumpAt = FindInstruction(code, start, end, kJumpOpcode);
        const auto jump = jumpAt ? ReadAt<std::int16_t>(code, *jumpAt, kJumpAt) : std::nullopt;
        if (!jump) {
            return ConversionError::kNoJump;
        }
        head.jumpAt = *jumpAt;
        head.jump = *jump;
        const auto headEnd = FindInstruction(code, head.jumpAt, end, kHeadEndOpcode);
        if (!headEnd) {
            return ConversionError::kNoHeadEnd;
        }
        head.bodyStart = *headEnd + kHeadEndSize;

        if (seams_.files.ReadWord(aircraft_.modelPath + ".MDL", kModelMarkerOffset) ==
            kModelMarker) {
            aircraft_.flags = kModelMarkerFound;
        }
        // A flag already on the record counts as much as one set just now: either skips the search
        // for opcode 0x46.
        if ((aircraft_.flags & kModelMarkerFound) == 0 &&
            FindInstruction(code, head.bodyStart, end, kUnsupportedOpcode)) {
            return ConversionError::kUnsupportedInstruction;
        }
        if (checked.descriptor.count > kMaxModelCount) {
            return ConversionError::kTooManyParts;
        }
        // The 0x22 opcode may begin at end - 1, which puts bodyStart at end + 1; without this
        // check the unsigned bodyLength would wrap.
        if (head.bodyStart >= end) {
            return ConversionError::kEmptyBody;
        }

        // The whole body is stored, so it must be readable before the texture
        // step rewrites names in it; the step writes in place, so the bytes
        // handed on are the same ones.
        const std::size_t bodyLength = end - head.bodyStart;
        const std::uint8_t* body = code.Bytes(head.bodyStart, bodyLength);
        if (body == nullptr) {
            return ConversionError::kResourceUnreadable;
        }
        TextureRequest textures;
        textures.bodyStart = head.bodyStart;
        // The displacement is signed and counts from the jump instruction itself: jumpAt 0x1000
        // with jump -16 gives 0x0FF0.
        textures.jumpTarget = head.jumpAt + static_cast<CodeAddress>(std::int32_t{head.jump});
        textures.codeEnd = end;
        textures.endLimit = checked.endLimit;
        textures.classNumber = request_.classNumber;
        textures.serial = request_.serial;
        if (!seams_.textures.CopyTextures(code, textures, aircraft_)) {
            return ConversionError::kNone;
        }
        LibraryObject object;
        object.classNumber = request_.classNumber;
        object.slot = request_.slot;
        object.libraryName = request_.libraryName;
        object.airA = aircraft_.airA;
        object.title = aircraft_.title;
        object.prologue = BuildPrologue(head, request_.classNumber);
        object.body = ByteSpan(body, bodyLength);
        handedOn_ = seams_.library.WriteObject(object, aircraft_);
        // The textures are already copied by now, so a refused write has them taken back.
        if (!handedOn_) {
            seams_.textures.TakeBack(aircraft_);
        }
        return ConversionError::kNone;
    }

    const ConversionSeams& seams_;
    AircraftRecord& aircraft_;
    const ConversionRequest& request_;
    bool handedOn_ = false;
};

}  // namespace

// Several errors share one text; the error number passed to Show beside it tells them apart.
ErrorMessage MessageOf(ConversionError error) {
    switch (error) {
        case ConversionError::kLoadFailed:
            return {ConverterString::kErrorTitle, ConverterString::kLoadFailedText};
        case ConversionError::kResourceUnreadable:
            return {ConverterString::kErrorTitle, ConverterString::kInaccessibleText};
        case ConversionError::kUnsupportedInstruction:
        case ConversionError::kTooManyParts:
            return {ConverterString::kErrorTitle, ConverterString::kUnsupportedText};
        default:
            return {ConverterString::kUnrecognizedTitle, ConverterString::kUnparsableText};
    }
}

bool Convert(const ConversionSeams& seams, AircraftRecord& aircraft,
             const ConversionRequest& request) {
    const auto model = seams.loader.Load(aircraft.modelPath, kModelKind);
    if (!model) {
        const ErrorMessage message = MessageOf(ConversionError::kLoadFailed);
        seams.messages.Show(message.title, message.text, aircraft.title, nullptr,
                            static_cast<int>(ConversionError::kLoadFailed));
        return false;
    }
    // Unload waits until Run is over, since the object's body points into the model's code, and it
    // happens whether or not the conversion succeeded.
    const bool converted = Conversion(seams, aircraft, request).Run(*model);
    seams.loader.Unload(*model);
    return converted;
}

}  // namespace aerolane::planewright
