// Fakes of the conversion's seams: scenery code laid out by a builder that
// records each instruction's successor, a loader, a model file reader and
// the steps that follow the checks.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "common/byte_order.h"
#include "planewright/conversion/model_loader.h"
#include "planewright/core/conversion_steps.h"
#include "planewright/core/converter_messages.h"
#include "planewright/core/model_code.h"

namespace aerolane::planewright::testing {

// Mapped regions of code; NextInstruction answers what the builder recorded
// and the same address for anything else, as the host does for junk.
class ConvertFakeCode : public ModelCode {
public:
    void Map(CodeAddress base, std::vector<std::uint8_t> bytes) {
        regions_[base] = std::move(bytes);
    }
    void SetNext(CodeAddress from, CodeAddress to) { next_[from] = to; }
    std::uint8_t* Bytes(CodeAddress address, std::size_t length) override {
        for (auto& [base, bytes] : regions_) {
            if (address >= base && InRange(bytes.size(), address - base, length)) {
                return bytes.data() + (address - base);
            }
        }
        return nullptr;
    }
    CodeAddress NextInstruction(CodeAddress address) override {
        const auto it = next_.find(address);
        return it != next_.end() ? it->second : address;
    }

private:
    std::map<CodeAddress, std::vector<std::uint8_t>> regions_;
    std::map<CodeAddress, CodeAddress> next_;
};

// Lays out instructions from `base`; Place maps them and their successors.
class ConvertCodeBuilder {
public:
    explicit ConvertCodeBuilder(CodeAddress base) : base_(base) {}

    CodeAddress Here() const { return base_ + static_cast<CodeAddress>(bytes_.size()); }

    // An instruction of `size` bytes (at least 2) with its fields zeroed.
    CodeAddress Op(std::uint16_t opcode, std::size_t size = 2) {
        const CodeAddress at = Here();
        starts_.push_back(at);
        AppendLE(bytes_, opcode);
        bytes_.resize(bytes_.size() + size - 2, 0);
        return at;
    }
    CodeAddress Scale(std::int16_t exponent) {
        const CodeAddress at = Op(0x34, 10);
        StoreLEUnchecked(bytes_.data() + (at - base_) + 8, exponent);
        return at;
    }
    CodeAddress Jump(std::int16_t jump) {
        const CodeAddress at = Op(0x3B, 4);
        StoreLEUnchecked(bytes_.data() + (at - base_) + 2, jump);
        return at;
    }
    void Raw(std::size_t count, std::uint8_t value) { bytes_.resize(bytes_.size() + count, value); }

    std::uint32_t Length() const { return static_cast<std::uint32_t>(bytes_.size()); }
    std::vector<std::uint8_t> Bytes() const { return bytes_; }
    std::vector<std::uint8_t> BytesFrom(CodeAddress from, CodeAddress to) const {
        return {bytes_.begin() + (from - base_), bytes_.begin() + (to - base_)};
    }

    // Maps the bytes (after `prefix`, at base - prefix.size()) and links every
    // instruction to the next; the last one to the end of the code.
    void Place(ConvertFakeCode& code, std::vector<std::uint8_t> prefix = {}) const {
        const auto prefixSize = static_cast<CodeAddress>(prefix.size());
        prefix.insert(prefix.end(), bytes_.begin(), bytes_.end());
        code.Map(base_ - prefixSize, std::move(prefix));
        for (std::size_t i = 0; i < starts_.size(); ++i) {
            code.SetNext(starts_[i], i + 1 < starts_.size() ? starts_[i + 1] : Here());
        }
    }

private:
    CodeAddress base_;
    std::vector<std::uint8_t> bytes_;
    std::vector<CodeAddress> starts_;
};

class ConvertFakeLoader : public ModelLoader {
public:
    bool loads = true;
    std::optional<ModelDescriptorFields> descriptor;
    CodeResource resource;
    std::vector<std::string> loadedPaths;
    std::vector<std::uint32_t> loadedKinds;
    int unloads = 0;
    int resourceLookups = 0;

    std::optional<ModelHandle> Load(const std::string& path, std::uint32_t kind) override {
        loadedPaths.push_back(path);
        loadedKinds.push_back(kind);
        return loads ? std::optional<ModelHandle>(kHandle) : std::nullopt;
    }
    void Unload(ModelHandle model) override {
        if (model == kHandle) {
            ++unloads;
        }
    }
    std::optional<ModelDescriptorFields> Descriptor(ModelHandle /*model*/) override {
        return descriptor;
    }
    CodeResource FindCodeResource(ModelHandle /*model*/) override {
        ++resourceLookups;
        return resource;
    }

private:
    static constexpr ModelHandle kHandle = 0x5150;
};

class ConvertFakeFiles : public ModelFileReader {
public:
    std::map<std::string, std::uint32_t> words;  // path -> the word at 1420
    std::optional<std::uint32_t> ReadWord(const std::string& path, std::uint32_t offset) override {
        const auto it = words.find(path);
        if (offset != 1420 || it == words.end()) {
            return std::nullopt;
        }
        return it->second;
    }
};

class ConvertFakeTextures : public TextureStep {
public:
    bool succeeds = true;
    std::optional<std::uint8_t> overwriteFirstBodyByte;
    std::vector<TextureRequest> requests;
    int takenBack = 0;
    void TakeBack(const AircraftRecord& /*aircraft*/) override { ++takenBack; }
    bool CopyTextures(ModelCode& code, const TextureRequest& request,
                      const AircraftRecord& /*aircraft*/) override {
        requests.push_back(request);
        if (overwriteFirstBodyByte) {
            if (std::uint8_t* byte = code.Bytes(request.bodyStart, 1)) {
                *byte = *overwriteFirstBodyByte;
            }
        }
        return succeeds;
    }
};

// What the library step was handed, with the body copied out of the code.
struct ConvertWrittenObject {
    LibraryObject object;
    std::vector<std::uint8_t> body;
    std::uint32_t flags = 0;
};

class ConvertFakeLibrary : public LibraryStep {
public:
    bool succeeds = true;
    std::vector<ConvertWrittenObject> written;
    bool WriteObject(const LibraryObject& object, const AircraftRecord& aircraft) override {
        written.push_back({object, {object.body.begin(), object.body.end()}, aircraft.flags});
        return succeeds;
    }
};

struct ConvertShownMessage {
    ConverterString title;
    ConverterString text;
    std::string first;
    int error = 0;
};

class ConvertFakeMessages : public ConverterMessages {
public:
    std::vector<ConvertShownMessage> shown;
    void Show(ConverterString title, ConverterString text, const std::string& first,
              const std::string* /*second*/, int error) override {
        shown.push_back({title, text, first, error});
    }
    void ShowPlain(ConverterString title, ConverterString text) override {
        shown.push_back({title, text, {}, 0});
    }
};

}  // namespace aerolane::planewright::testing
