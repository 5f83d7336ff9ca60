/*
 * Tells DLL models from model files and converts the latter between a byte image and a ModelFile.
 * Parsing checks offsets and lengths against the input size before it copies the code or resource.
 * Code that starts inside the resource is kept only as an offset into it, otherwise as its own
 * bytes, and BuildModelFile makes the same distinction when it writes.
 */
#include "simhost/core/model_file.h"

#include <cstring>

namespace aerolane::simhost {

bool IsModelModule(aerolane::ByteSpan bytes) {
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

std::optional<ModelFile> ParseModelFile(aerolane::ByteSpan bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<ModelFile> {
        // The caller may pass null when it needs no reason; on success *error is left as it was.
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    // The version at offset 4 decides the real header size, so the smaller header is required
    // first. A 28-byte version 2 file passes here and fails at the second check.
    if (bytes.size() < kModelHeaderSize) {
        return fail("shorter than the model header");
    }
    if (std::memcmp(bytes.data(), "AMDL", 4) != 0) {
        return fail("not a model file (no AMDL signature)");
    }
    const auto version = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 4);
    if (version != kModelVersion && version != kModelVersionWithResource) {
        return fail("unknown model file version");
    }
    const std::size_t headerSize =
        version == kModelVersion ? kModelHeaderSize : kModelHeaderSizeWithResource;
    if (bytes.size() < headerSize) {
        return fail("shorter than the model header");
    }
    const auto codeOffset = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 8);
    const auto codeLength = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 12);
    if (codeOffset < headerSize || !aerolane::InRange(bytes.size(), codeOffset, codeLength)) {
        return fail("scenery code lies outside the file");
    }
    ModelFile model;
    model.count = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 16);
    std::memcpy(model.tag.data(), bytes.data() + 20, 4);
    model.codeLength = codeLength;
    if (version == kModelVersionWithResource) {
        const auto resourceOffset = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 24);
        const auto resourceSize = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 28);
        // An empty resource is refused because an empty `resource` vector stands for version 1 in
        // ModelFile.
        if (resourceSize == 0 || resourceOffset < headerSize ||
            !aerolane::InRange(bytes.size(), resourceOffset, resourceSize)) {
            return fail("resource lies outside the file");
        }
        model.resource.assign(bytes.begin() + resourceOffset,
                              bytes.begin() + resourceOffset + resourceSize);
        // Only the start of the code decides. With a resource at 32 of size 100, code at 40 gives
        // codeInResource 8; a length of 50 fits, 95 runs past the end.
        if (codeOffset >= resourceOffset && codeOffset < resourceOffset + resourceSize) {
            if (!aerolane::InRange(resourceSize, codeOffset - resourceOffset, codeLength)) {
                return fail("scenery code runs past the end of the resource");
            }
            model.codeInResource = codeOffset - resourceOffset;
            return model;
        }
    }
    // Code that starts before the resource is copied whole, even if it runs on into it.
    model.code.assign(bytes.begin() + codeOffset, bytes.begin() + codeOffset + codeLength);
    return model;
}

std::vector<std::uint8_t> BuildModelFile(const ModelFile& model, std::size_t gap) {
    const bool withResource = !model.resource.empty();
    const std::size_t headerSize = withResource ? kModelHeaderSizeWithResource : kModelHeaderSize;
    std::vector<std::uint8_t> bytes(headerSize + gap, 0);
    std::memcpy(bytes.data(), "AMDL", 4);
    aerolane::StoreLEUnchecked(bytes.data() + 4,
                               withResource ? kModelVersionWithResource : kModelVersion);
    const auto afterGap = static_cast<std::uint32_t>(headerSize + gap);
    // With no gap and 10 code bytes, a version 2 image has its code at 32 and its resource at 42.
    const auto resourceOffset = static_cast<std::uint32_t>(afterGap + model.code.size());
    const bool inResource = withResource && model.codeInResource.has_value();
    aerolane::StoreLEUnchecked(bytes.data() + 8,
                               inResource ? resourceOffset + *model.codeInResource : afterGap);
    // codeLength counts only for code in the resource; otherwise the vector's size is written and
    // codeLength is ignored.
    aerolane::StoreLEUnchecked(
        bytes.data() + 12,
        inResource ? model.codeLength : static_cast<std::uint32_t>(model.code.size()));
    aerolane::StoreLEUnchecked(bytes.data() + 16, model.count);
    std::memcpy(bytes.data() + 20, model.tag.data(), 4);
    if (withResource) {
        aerolane::StoreLEUnchecked(bytes.data() + 24, resourceOffset);
        aerolane::StoreLEUnchecked(bytes.data() + 28,
                                   static_cast<std::uint32_t>(model.resource.size()));
    }
    bytes.insert(bytes.end(), model.code.begin(), model.code.end());
    bytes.insert(bytes.end(), model.resource.begin(), model.resource.end());
    return bytes;
}

}  // namespace aerolane::simhost
