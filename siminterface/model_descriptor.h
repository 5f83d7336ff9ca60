// Aircraft model modules (LoadModule kind 20) and the descriptor their
// service 0 hands out.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "siminterface/linkage.h"

namespace aerolane::sim {

// Service 0 of a loaded model's record stores the address of its 32-byte
// descriptor in *descriptor; callers do not use the result.

struct ModelDescriptor {
    std::uint32_t reserved0;
    const std::uint8_t* code;  // 4: start of the model's scenery code
    std::uint32_t length;      // 8: length of that code in bytes
    std::uint32_t reserved[3];
    std::uint32_t count;      // 24
    std::array<char, 4> tag;  // 28: "AAF5" = the code lies in the module's data resource
};

inline constexpr std::size_t kModelDescriptorService = 0;
using GetModelDescriptorFn = std::int32_t(SIMCALL*)(ModelDescriptor** descriptor);

#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(ModelDescriptor) == 32);
static_assert(offsetof(ModelDescriptor, code) == 4);
static_assert(offsetof(ModelDescriptor, length) == 8);
static_assert(offsetof(ModelDescriptor, count) == 24);
static_assert(offsetof(ModelDescriptor, tag) == 28);
#endif

}  // namespace aerolane::sim
