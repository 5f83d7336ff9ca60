// Services of the test probe module and the values its Query service reports.
#pragma once

#include <cstddef>
#include <cstdint>

namespace aerolane::simhost::testing {

inline constexpr std::uint32_t kProbeId = 0x7E57;
inline constexpr std::uint32_t kPartnerId = 0x7E58;
inline constexpr std::uint32_t kCrookedId = 0x7E59;  // wrong conventions on purpose

// Service numbers (u32 arguments and results, SIMCALL).
inline constexpr std::size_t kAttach = 0;         // (event) -> 1/0
inline constexpr std::size_t kDetach = 1;         // (event) -> 1/0
inline constexpr std::size_t kFired = 2;          // (event) -> times its handler ran
inline constexpr std::size_t kQuery = 3;          // (what) -> value
inline constexpr std::size_t kHook = 4;           // (1 = hook the main window, 0 = unhook)
inline constexpr std::size_t kPlay = 5;           // (const char* name) -> handle or 0
inline constexpr std::size_t kLeaveHandlers = 6;  // (1 = leave handlers and hook at deinit)
inline constexpr std::size_t kCallSlot = 7;       // (module, k): calls that host service, no args
inline constexpr std::size_t kServiceCount = 8;
// Stack bytes of each service, in order.
inline constexpr std::uint32_t kServiceArgBytes[kServiceCount] = {4, 4, 4, 4, 4, 4, 4, 8};

// Query values.
inline constexpr std::uint32_t kInitCalls = 0;
inline constexpr std::uint32_t kDeinitCalls = 1;
inline constexpr std::uint32_t kImportsSetAtInit = 2;  // bit i: import i was bound before init
inline constexpr std::uint32_t kImportCount = 3;
inline constexpr std::uint32_t kPartnerAnswer = 4;  // 0x1000 + the partner's init calls
inline constexpr std::uint32_t kSoundEnds = 5;
inline constexpr std::uint32_t kLastSoundEnded = 6;
inline constexpr std::uint32_t kSwallowed = 7;  // WM_COMMAND kProbeCommand taken by the hook

inline constexpr unsigned kProbeCommand = 777;

}  // namespace aerolane::simhost::testing
