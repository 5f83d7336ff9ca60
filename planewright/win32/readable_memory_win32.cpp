/*
 * Answers whether an address range can be read, and makes one writable, by asking VirtualQuery
 * about each region of equal protection in turn. Both walks jump from one region's end to the next
 * until the range is covered, and stop with false at the first region that does not fit.
 */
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
    // The body runs at least once, so even length 0 checks the page at the address. A range from
    // 0x1FF0 to 0x2010 whose first region ends at 0x2000 needs a second query.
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

bool MakeWritable(void* address, std::size_t length) {
    constexpr DWORD kWritable =
        PAGE_READWRITE | PAGE_WRITECOPY | PAGE_EXECUTE_READWRITE | PAGE_EXECUTE_WRITECOPY;
    auto at = reinterpret_cast<std::uintptr_t>(address);
    const std::uintptr_t end = at + length;
    if (address == nullptr || end < at) {
        return false;
    }
    // Unlike Readable, a length of 0 queries nothing and succeeds. On a later failure, regions
    // already changed keep their new protection.
    while (at < end) {
        MEMORY_BASIC_INFORMATION info{};
        auto* page = reinterpret_cast<void*>(at);  // NOLINT(performance-no-int-to-ptr)
        if (VirtualQuery(page, &info, sizeof info) == 0 || info.State != MEM_COMMIT) {
            return false;
        }
        const std::uintptr_t regionEnd =
            reinterpret_cast<std::uintptr_t>(info.BaseAddress) + info.RegionSize;
        if (regionEnd <= at) {
            return false;
        }
        if ((info.Protect & kWritable) == 0) {
            const DWORD wanted =
                (info.Protect & PAGE_EXECUTE_READ) != 0 ? PAGE_EXECUTE_READWRITE : PAGE_READWRITE;
            DWORD was = 0;
            // The change stops at the end of the range, but the system applies it to whole pages.
            const std::uintptr_t stop = regionEnd < end ? regionEnd : end;
            if ((info.Protect & (PAGE_READONLY | PAGE_EXECUTE_READ)) == 0 ||
                VirtualProtect(page, stop - at, wanted, &was) == 0) {
                return false;
            }
        }
        at = regionEnd;
    }
    return true;
}

}  // namespace aerolane::planewright
