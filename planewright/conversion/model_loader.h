// The host's module loader as the conversion sees it: a model module loaded
// by path and kind, its descriptor, and the raw-data resource 1 that holds
// the code of "AAF5" models. The module binds it to services 149/150, 160/161
// and the resource functions of the system; tests fake it.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "planewright/core/model_code.h"

namespace aerolane::planewright {

inline constexpr std::uint32_t kModelKind = 20;

// A loaded module as the loader knows it (in the module, its Linkage).
using ModelHandle = std::uintptr_t;

// The descriptor's fields the conversion reads. Code and length are the
// model's word and not trusted: every access goes through ModelCode.
struct ModelDescriptorFields {
    CodeAddress code = 0;
    std::uint32_t length = 0;
    std::uint32_t count = 0;
    std::array<char, 4> tag{};
};

enum class ResourceLookup : std::uint8_t {
    kAbsent,      // no raw-data resource 1
    kFound,       // `address` and `size` hold it
    kLoadFailed,  // found, but it could not be loaded
    kLockFailed,  // loaded, but it could not be locked
};

struct CodeResource {
    ResourceLookup lookup = ResourceLookup::kAbsent;
    std::uint32_t size = 0;   // as the system reports it (may be 0)
    CodeAddress address = 0;  // its bytes, read through ModelCode
};

class ModelLoader {
public:
    virtual ~ModelLoader() = default;
    // Nullopt when the host answers -1.
    virtual std::optional<ModelHandle> Load(const std::string& path, std::uint32_t kind) = 0;
    virtual void Unload(ModelHandle model) = 0;
    // Service 0 of the module; nullopt when its entry is null.
    virtual std::optional<ModelDescriptorFields> Descriptor(ModelHandle model) = 0;
    // The module's instance (services 160, then 161) and its resource 1.
    virtual CodeResource FindCodeResource(ModelHandle model) = 0;
};

// The model file's u32 at a byte offset; nullopt when the file cannot be
// opened or is too short.
class ModelFileReader {
public:
    virtual ~ModelFileReader() = default;
    virtual std::optional<std::uint32_t> ReadWord(const std::string& path,
                                                  std::uint32_t offset) = 0;
};

}  // namespace aerolane::planewright
