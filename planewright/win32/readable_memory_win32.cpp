#include "planewright/win32/readable_memory_win32.h"

#include <windows.h>

#include <cstdint>

namespace aerolane::planewright {

bool Readable(const void* address, std::size_t length) {
    constexpr DWORD kReadable = PAGE_READONLY | PAGE_READWRITE | PAGE_WRITECOPY |
                                PAGE_EXECUTE_READ | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    auto at = reinterpret_cast<std::uintptr_t>(address);
    if (address == nullptr || at + length < at) {
        return false;
    }
    const std::uintptr_t end = at + length;
    do {
        MEMORY_BASIC_INFORMATION info{};
        const auto* page = reinterpret_cast<const void*>(at);  // NOLINT(performance-no-int-to-ptr)
        if (VirtualQuery(page, &info, sizeof info) == 0 || info.State != MEM_COMMIT ||
            (info.Protect & kReadable) == 0 || (info.Protect & PAGE_GUARD) != 0) {
            return false;
        }
        const std::uintptr_t regionEnd =
            reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (regionEnd <= at) {
            return false;
        }
        at = regionEnd;
    } while (at < end);
    return true;
}

}  // namespace aerolane::planewright
