#include "simhost/core/model_file.h"

#include <cstring>

namespace aerolane::simhost {

bool IsModelModule(aerolane::ByteSpan bytes) {
    return bytes.size() >= 2 && bytes[0] == 'M' && bytes[1] == 'Z';
}

std::optional<ModelFile> ParseModelFile(aerolane::ByteSpan bytes, std::string* error) {
    auto fail = [error](const char* why) -> std::optional<ModelFile> {
        if (error != nullptr) {
            *error = why;
        }
        return std::nullopt;
    };
    if (bytes.size() < kModelHeaderSize) {
        return fail("shorter than the model header");
    }
    if (std::memcmp(bytes.data(), "AMDL", 4) != 0) {
        return fail("not a model file (no AMDL signature)");
    }
    if (aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 4) != kModelVersion) {
        return fail("unknown model file version");
    }
    const auto codeOffset = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 8);
    const auto codeLength = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 12);
    if (codeOffset < kModelHeaderSize || !aerolane::InRange(bytes.size(), codeOffset, codeLength)) {
        return fail("scenery code lies outside the file");
    }
    ModelFile model;
    model.count = aerolane::LoadLEUnchecked<std::uint32_t>(bytes.data() + 16);
    std::memcpy(model.tag.data(), bytes.data() + 20, 4);
    model.code.assign(bytes.begin() + codeOffset, bytes.begin() + codeOffset + codeLength);
    return model;
}

std::vector<std::uint8_t> BuildModelFile(const ModelFile& model, std::size_t gap) {
    std::array<std::uint8_t, kModelHeaderSize> header{};
    std::memcpy(header.data(), "AMDL", 4);
    aerolane::StoreLEUnchecked(header.data() + 4, kModelVersion);
    aerolane::StoreLEUnchecked(header.data() + 8,
                               static_cast<std::uint32_t>(kModelHeaderSize + gap));
    aerolane::StoreLEUnchecked(header.data() + 12, static_cast<std::uint32_t>(model.code.size()));
    aerolane::StoreLEUnchecked(header.data() + 16, model.count);
    std::memcpy(header.data() + 20, model.tag.data(), 4);
    std::vector<std::uint8_t> bytes(header.begin(), header.end());
    bytes.resize(kModelHeaderSize + gap, 0);
    bytes.insert(bytes.end(), model.code.begin(), model.code.end());
    return bytes;
}

}  // namespace aerolane::simhost
