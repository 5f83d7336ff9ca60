#include "planewright/win32/host_model_code_win32.h"

#include <cstdint>

#include "planewright/win32/readable_memory_win32.h"
#include "siminterface/host_services.h"
#include "siminterface/linkage.h"

namespace aerolane::planewright {

static_assert(sizeof(void*) == sizeof(CodeAddress), "code addresses are the module's pointers");

namespace {

std::uint8_t* PointerOf(CodeAddress address) {
    return reinterpret_cast<std::uint8_t*>(  // NOLINT(performance-no-int-to-ptr)
        static_cast<std::uintptr_t>(address));
}

}  // namespace

// The texture step writes new names into the code where it lies, and the
// code of a model with a resource lies in the module's resource section,
// which the system maps read-only.
std::uint8_t* HostModelCode::Bytes(CodeAddress address, std::size_t length) {
    std::uint8_t* bytes = PointerOf(address);
    return Readable(bytes, length) && MakeWritable(bytes, length) ? bytes : nullptr;
}

CodeAddress HostModelCode::NextInstruction(CodeAddress address) {
    auto next = sim::HostService<sim::NextInstructionFn>(scenery_, sim::kNextInstruction);
    if (next == nullptr) {
        return address;  // the walk stops where it is
    }
    return static_cast<CodeAddress>(reinterpret_cast<std::uintptr_t>(next(PointerOf(address))));
}

}  // namespace aerolane::planewright
