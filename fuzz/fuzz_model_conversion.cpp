// Convert on a model image of any shape: every read of the code or the
// resource must stay inside what is mapped, the model is released once, and
// a converted body lies inside the image. The host's instruction lengths
// (0x18: 24, 0x34: 10, 0x3B, 0x40, 0x41, 0x46: 4, 0x43: 12 + name length +
// 2 rounded down to even, others 2; invalid: the same address).
#include <cstring>
#include <optional>

#include "fuzz/conversion_fuzz_input.h"
#include "fuzz/require.h"
#include "planewright/conversion/model_conversion.h"

namespace {

namespace pw = aerolane::planewright;
using aerolane::fuzz::Require;

// The target runs one Convert over a private copy of the input's image, with small fakes standing
// in for the host, the files and the later steps. FuzzImageCode maps exactly that copy at
// kFuzzImageBase, and the loader's descriptor and resource point into the same address range with
// values taken from the input. The texture and library fakes check the ranges Convert hands them,
// while the loader and message fakes count calls. After Convert returns, those counts are compared
// with its result. The image vector is shared by reference, so it must outlive the fakes and keep
// its size while pointers into it are in use.
class FuzzImageCode : public pw::ModelCode {
public:
    explicit FuzzImageCode(std::vector<std::uint8_t>& image) : image_(image) {}
    std::uint8_t* Bytes(pw::CodeAddress address, std::size_t length) override {
        // The lower bound is tested first because the subtraction is meaningful only for addresses
        // at or above the base; InRange then checks offset and length together against the image.
        if (address < aerolane::fuzz::kFuzzImageBase ||
            !aerolane::InRange(image_.size(), address - aerolane::fuzz::kFuzzImageBase, length)) {
            return nullptr;
        }
        return image_.data() + (address - aerolane::fuzz::kFuzzImageBase);
    }
    pw::CodeAddress NextInstruction(pw::CodeAddress address) override {
        // An opcode takes two bytes, so an address with fewer than two mapped bytes left counts as
        // invalid and is returned unchanged.
        const std::uint8_t* at = Bytes(address, 2);
        if (at == nullptr) {
            return address;
        }
        const auto opcode = aerolane::LoadLEUnchecked<std::uint16_t>(at);
        switch (opcode) {
            case 0x18:
                return address + 24;
            case 0x34:
                return address + 10;
            case 0x3B:
            case 0x40:
            case 0x41:
            case 0x46:
                return address + 4;
            case 0x43: {
                std::size_t name = 0;
                // The scan asks Bytes for one byte at a time, so a name without a terminator ends
                // at the edge of the image instead of running past it.
                while (Bytes(address + 12 + static_cast<pw::CodeAddress>(name), 1) != nullptr &&
                       *Bytes(address + 12 + static_cast<pw::CodeAddress>(name), 1) != 0) {
                    ++name;
                }
                // Covers the name, its terminator and padding to an even length: an empty name
                // gives 12 + 2 = 14, while names of 2 and 3 characters both give 12 + 4 = 16.
                // After an unterminated name the result may lie beyond the image, where Bytes
                // returns null.
                return address + 12 + static_cast<pw::CodeAddress>((name + 2) & ~std::size_t{1});
            }
            default:
                return opcode >= pw::kFirstOpcode && opcode <= pw::kLastOpcode ? address + 2
                                                                               : address;
        }
    }

private:
    std::vector<std::uint8_t>& image_;
};

class FuzzLoader : public pw::ModelLoader {
public:
    explicit FuzzLoader(const aerolane::fuzz::ConversionInput& input) : input_(input) {}
    int loads = 0;
    int unloads = 0;
    std::optional<pw::ModelHandle> Load(const std::string& /*path*/,
                                        std::uint32_t /*kind*/) override {
        ++loads;
        // Loading succeeds for any path, so each run gets past this step and the final count of
        // one load and one unload holds whether or not the conversion succeeds.
        return pw::ModelHandle{1};
    }
    void Unload(pw::ModelHandle model) override {
        Require(model == 1);
        ++unloads;
    }
    std::optional<pw::ModelDescriptorFields> Descriptor(pw::ModelHandle /*model*/) override {
        pw::ModelDescriptorFields fields;
        // The offset, length and count come from the input and are not compared with the image
        // here; Bytes is what refuses a range that leaves it.
        fields.code = aerolane::fuzz::kFuzzImageBase + input_.codeOffset;
        fields.length = input_.length;
        fields.count = input_.count;
        // Copies four characters without the terminator, so the tag is not a C string.
        std::memcpy(fields.tag.data(), input_.aaf5 ? "AAF5" : "TEST", 4);
        return fields;
    }
    pw::CodeResource FindCodeResource(pw::ModelHandle /*model*/) override {
        static constexpr pw::ResourceLookup kLookups[] = {
            pw::ResourceLookup::kAbsent, pw::ResourceLookup::kFound,
            pw::ResourceLookup::kLoadFailed, pw::ResourceLookup::kLockFailed};
        // resourceLookup is used as an index without a check, so it must be 0 to 3; 1 selects
        // kFound. The size is passed on as given and may differ from the image's real size.
        return {kLookups[input_.resourceLookup], input_.resourceSize,
                aerolane::fuzz::kFuzzImageBase};
    }

private:
    const aerolane::fuzz::ConversionInput& input_;
};

class FuzzFiles : public pw::ModelFileReader {
public:
    explicit FuzzFiles(bool marker) : marker_(marker) {}
    std::optional<std::uint32_t> ReadWord(const std::string& /*path*/,
                                          std::uint32_t /*offset*/) override {
        // Path and offset are ignored: the read yields either the expected marker or no value at
        // all, never a different word.
        return marker_ ? std::optional<std::uint32_t>(pw::kModelMarker) : std::nullopt;
    }

private:
    bool marker_;
};

class FuzzTextures : public pw::TextureStep {
public:
    bool CopyTextures(pw::ModelCode& code, const pw::TextureRequest& request,
                      const pw::AircraftRecord& /*aircraft*/) override {
        // Start before end comes first, so that the length computed on the next line is positive
        // and cannot wrap.
        Require(request.bodyStart < request.codeEnd);
        Require(code.Bytes(request.bodyStart, request.codeEnd - request.bodyStart) != nullptr);
        return true;
    }
};

class FuzzLibrary : public pw::LibraryStep {
public:
    explicit FuzzLibrary(std::vector<std::uint8_t>& image) : image_(image) {}
    bool WriteObject(const pw::LibraryObject& object,
                     const pw::AircraftRecord& /*aircraft*/) override {
        Require(!object.body.empty());
        // The body has to be a view into the image itself; a copy with the same bytes would fail
        // this pointer check.
        Require(object.body.data() >= image_.data() &&
                object.body.data() + object.body.size() <= image_.data() + image_.size());
        return true;
    }

private:
    std::vector<std::uint8_t>& image_;
};

class FuzzMessages : public pw::ConverterMessages {
public:
    void Show(pw::ConverterString /*title*/, pw::ConverterString /*text*/,
              const std::string& /*first*/, const std::string* /*second*/, int error) override {
        // These are the error numbers a conversion may report here; any other number stops the
        // run.
        Require(error == 2 || (error >= 6 && error <= 10) || (error >= 12 && error <= 16) ||
                error == 18);
        ++shown;
    }
    void ShowPlain(pw::ConverterString /*title*/, pw::ConverterString /*text*/) override {
        // Convert is expected to report through Show alone, so a single plain message fails the
        // run.
        Require(false);
    }
    int shown = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    aerolane::fuzz::ConversionInput input;
    if (!aerolane::fuzz::ReadConversionInput(std::span(data, size), input)) {
        return 0;
    }
    // A copy: the texture step may rewrite the code in place.
    std::vector<std::uint8_t> image(input.image.begin(), input.image.end());
    FuzzImageCode code(image);
    FuzzLoader loader(input);
    FuzzFiles files(input.marker);
    FuzzTextures textures;
    FuzzLibrary library(image);
    FuzzMessages messages;
    pw::AircraftRecord aircraft;
    aircraft.title = "Fuzzed";
    aircraft.modelPath = "Aircraft\\Fuzzed\\Model\\Fuzzed";
    const bool converted =
        pw::Convert({loader, code, files, textures, library, messages}, aircraft, {});
    Require(loader.loads == 1 && loader.unloads == 1);
    // Ties the result to the messages in both directions: success must be silent, and failure must
    // have shown at least one message.
    Require(converted == (messages.shown == 0));
    return 0;
}
