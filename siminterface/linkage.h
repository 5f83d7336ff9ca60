// The records a module exports: Linkage (module id, init, deinit, services)
// and ImportTable (the modules it calls).
//
// Every module entry (init, deinit), every host service and every service a
// module offers uses one calling convention, SIMCALL (__stdcall on i686).
// All arguments and results are 32 bits wide on the 32-bit build.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(_WIN32) && defined(__i386__)
#define SIMCALL __stdcall
#else
#define SIMCALL
#endif

namespace aerolane::sim {

// ---------------------------------------------------------------------------
// Linkage record: u32 module id, init, deinit, three u32 zeros, then the
// service pointers; service k is the pointer at byte 24 + 4k (0 = none).

// Init and deinit take nothing; the host ignores what they return.
using ModuleEntry = std::int32_t(SIMCALL*)();
// Generic type of a slot in a service table; cast to the service's own type.
using ServiceProc = void(SIMCALL*)();

inline constexpr std::size_t kLinkageServicesOffset = 24;

struct ModuleLinkage {
    std::uint32_t moduleId;
    ModuleEntry init;
    ModuleEntry deinit;
    std::uint32_t reserved[3];  // always 0
};

template <std::size_t ServiceCount>
struct Linkage {
    ModuleLinkage header;
    ServiceProc services[ServiceCount];
};

// Address of the pointer of service k in a bound module's record.
inline constexpr std::size_t ServiceOffset(std::size_t k) {
    return kLinkageServicesOffset + k * sizeof(ServiceProc);
}

// Service k of a bound module record (its Linkage address), as type Fn;
// nullptr when the record is missing or the slot is 0.
template <typename Fn>
inline Fn HostService(const void* linkage, std::size_t k) {
    if (linkage == nullptr) {
        return nullptr;
    }
    ServiceProc proc = nullptr;
    std::memcpy(&proc, static_cast<const std::uint8_t*>(linkage) + ServiceOffset(k), sizeof(proc));
    return reinterpret_cast<Fn>(proc);
}

// ---------------------------------------------------------------------------
// ImportTable: {module id, pointer} pairs ended by {0, 0}. Before init the host
// stores the module's Linkage address in the pointer (for module 2: the data
// block).

struct ImportEntry {
    std::uint32_t moduleId;
    void* linkage;
};

// Layout checks of the 32-bit build, where the records are what the host reads.
#if defined(__i386__) || defined(_M_IX86)
static_assert(sizeof(ModuleLinkage) == kLinkageServicesOffset);
static_assert(offsetof(ModuleLinkage, init) == 4);
static_assert(offsetof(ModuleLinkage, deinit) == 8);
static_assert(offsetof(ModuleLinkage, reserved) == 12);
static_assert(sizeof(ImportEntry) == 8);
#endif

}  // namespace aerolane::sim
