#include "planewright/win32/host_model_code_win32.h"

#include <cstdint>

#include "planewright/win32/readable_memory_win32.h"
#include "siminterface/host_services.h"
#include "siminterface/linkage.h"

namespace aerolane::planewright {

static_assert(sizeof(void*) == sizeof(CodeAddress), "code addresses are the module's pointers");

std::uint8_t* HostModelCode::Bytes(CodeAddress address, std::size_t length) {
    auto* bytes = reinterpret_cast<std::uint8_t*>(static_cast<std::uintptr_t>(address));
    return Readable(bytes, length) ? bytes : nullptr;
}

CodeAddress HostModelCode::NextInstruction(CodeAddress address) {
    auto next = sim::HostService<sim::NextInstructionFn>(scenery_, sim::kNextInstruction);
    if (next == nullptr) {
        return address;  // the walk stops where it is
    }
    return static_cast<CodeAddress>(reinterpret_cast<std::uintptr_t>(
        next(reinterpret_cast<const void*>(static_cast<std::uintptr_t>(address)))));
}

}  // namespace aerolane::planewright
