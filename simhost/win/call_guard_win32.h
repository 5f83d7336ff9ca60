// Checks of the stack pointer on every call across the host/module boundary.
//
// The simulator pops exactly the bytes a service takes (SIMCALL is stdcall),
// and a module that disagrees about a convention or an argument count leaves
// the stack pointer off by the difference. The host and its modules share
// one header, so such a disagreement cannot show by itself: these thunks
// compare the stack pointer before and after each call instead.
//
// - Guard: an entry point taking `argBytes` of arguments that calls the real
//   function with copies of them, reports a callee that did not pop exactly
//   those bytes, and returns popping `argBytes` as the simulator does.
// - Trap: an entry point for a slot nobody serves; it reports the call and
//   returns 0 popping nothing.
// - CheckedCall: the host calling a module's code (entries, handlers,
//   callbacks) with the stack pointer compared after the call.
//
// 32-bit x86 only; the thunks live in pages of executable memory the guard
// owns, so it must outlive every record that points at them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <span>
#include <vector>

#include "siminterface/linkage.h"

namespace aerolane::simhost {

// A call the guard caught: the slot (module id and service number, or the
// number the owner gave a callback), and how many bytes the callee left on
// the stack (negative: it popped that many too many). A trap has 0.
struct GuardedCallFault {
    enum class Kind { kStack, kTrap };
    Kind kind;
    std::uint32_t module;
    std::uint32_t number;
    std::int32_t unpopped;
};

class CallGuard {
public:
    using Sink = std::function<void(const GuardedCallFault&)>;

    explicit CallGuard(Sink sink);
    ~CallGuard();
    CallGuard(const CallGuard&) = delete;
    CallGuard& operator=(const CallGuard&) = delete;

    // At most kMaxArgBytes of arguments (a multiple of 4).
    static constexpr std::uint32_t kMaxArgBytes = 112;
    sim::ServiceProc Guard(const void* target, std::uint32_t argBytes, std::uint32_t module,
                           std::uint32_t number);
    sim::ServiceProc Trap(std::uint32_t module, std::uint32_t number);

    void Report(const GuardedCallFault& fault) const;

private:
    struct Site {
        const CallGuard* guard;
        std::uint32_t module;
        std::uint32_t number;
    };
    std::uint8_t* Emit(std::span<const std::uint8_t> code);
    static void __stdcall OnStackFault(const Site* site, std::int32_t unpopped);
    static void __stdcall OnTrap(const Site* site);

    Sink sink_;
    std::deque<Site> sites_;            // stable addresses, baked into the code
    std::vector<std::uint8_t*> pages_;  // executable pages
    std::size_t used_ = 0;              // bytes used of the last page
};

// Calls `fn` (SIMCALL) with `args` pushed as the simulator pushes them;
// *unpopped receives the bytes the callee left on the stack (0 when it
// popped exactly the arguments). The stack pointer is put back either way.
// Returns what the callee left in EAX.
std::uint32_t CheckedCall(const void* fn, std::span<const std::uint32_t> args,
                          std::int32_t* unpopped);

}  // namespace aerolane::simhost
