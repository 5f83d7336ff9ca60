#include "simhost/win/call_guard_win32.h"

#include <windows.h>

#include <cstring>
#include <stdexcept>

namespace aerolane::simhost {
namespace {

constexpr std::size_t kPageBytes = 64 * 1024;

void Put32(std::vector<std::uint8_t>& code, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        code.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

std::uint32_t Address(const void* p) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(p));
}

}  // namespace

// The host's own calls into modules: push the arguments, call, and measure
// what the callee popped against a copy of ESP kept in EBX (callee-saved in
// every convention the modules could use).
extern "C" std::uint32_t __cdecl AerolaneCheckedCall(const void* fn, const std::uint32_t* args,
                                                     std::uint32_t count, std::int32_t* unpopped);
asm(R"(
    .text
    .globl _AerolaneCheckedCall
_AerolaneCheckedCall:
    pushl %ebp
    movl %esp, %ebp
    pushl %ebx
    pushl %esi
    pushl %edi
    movl %esp, %ebx
    movl 12(%ebp), %esi
    movl 16(%ebp), %ecx
1:  testl %ecx, %ecx
    jz 2f
    decl %ecx
    pushl (%esi,%ecx,4)
    jmp 1b
2:  call *8(%ebp)
    movl %ebx, %ecx
    subl %esp, %ecx
    movl %ebx, %esp
    movl 20(%ebp), %edi
    movl %ecx, (%edi)
    popl %edi
    popl %esi
    popl %ebx
    popl %ebp
    ret
)");

std::uint32_t CheckedCall(const void* fn, std::span<const std::uint32_t> args,
                          std::int32_t* unpopped) {
    std::int32_t left = 0;
    const std::uint32_t result =
        AerolaneCheckedCall(fn, args.data(), static_cast<std::uint32_t>(args.size()), &left);
    if (unpopped != nullptr) {
        *unpopped = left;
    }
    return result;
}

CallGuard::CallGuard(Sink sink) : sink_(std::move(sink)) {}

CallGuard::~CallGuard() {
    for (std::uint8_t* page : pages_) {
        VirtualFree(page, 0, MEM_RELEASE);
    }
}

void CallGuard::Report(const GuardedCallFault& fault) const {
    if (sink_) {
        sink_(fault);
    }
}

void __stdcall CallGuard::OnStackFault(const Site* site, std::int32_t unpopped) {
    site->guard->Report({GuardedCallFault::Kind::kStack, site->module, site->number, unpopped});
}

void __stdcall CallGuard::OnTrap(const Site* site) {
    site->guard->Report({GuardedCallFault::Kind::kTrap, site->module, site->number, 0});
}

std::uint8_t* CallGuard::Emit(std::span<const std::uint8_t> code) {
    if (pages_.empty() || used_ + code.size() > kPageBytes) {
        void* page =
            VirtualAlloc(nullptr, kPageBytes, MEM_COMMIT | MEM_RESERVE, PAGE_EXECUTE_READWRITE);
        if (page == nullptr) {
            throw std::runtime_error("no executable memory for call thunks");
        }
        pages_.push_back(static_cast<std::uint8_t*>(page));
        used_ = 0;
    }
    std::uint8_t* at = pages_.back() + used_;
    std::memcpy(at, code.data(), code.size());
    used_ += (code.size() + 15) & ~std::size_t{15};
    FlushInstructionCache(GetCurrentProcess(), at, code.size());
    return at;
}

sim::ServiceProc CallGuard::Guard(const void* target, std::uint32_t argBytes, std::uint32_t module,
                                  std::uint32_t number) {
    if (argBytes % 4 != 0 || argBytes > kMaxArgBytes) {
        throw std::invalid_argument("call thunk arguments must be whole words, at most 112 bytes");
    }
    const Site* site = &sites_.emplace_back(Site{this, module, number});
    std::vector<std::uint8_t> code = {
        0x55,        // push ebp
        0x89, 0xE5,  // mov ebp, esp
        0x53,        // push ebx
        0x89, 0xE3,  // mov ebx, esp
    };
    for (std::uint32_t i = argBytes / 4; i-- > 0;) {
        code.insert(code.end(),
                    {0xFF, 0x75, static_cast<std::uint8_t>(8 + 4 * i)});  // push [ebp+d]
    }
    code.push_back(0xB8);  // mov eax, target
    Put32(code, Address(target));
    code.insert(code.end(), {0xFF, 0xD0,                // call eax
                             0x39, 0xDC,                // cmp esp, ebx
                             0x74, 0x17});              // je done
    code.insert(code.end(), {0x89, 0xD9,                // mov ecx, ebx
                             0x29, 0xE1,                // sub ecx, esp: bytes left
                             0x89, 0xDC,                // mov esp, ebx
                             0x50, 0x52, 0x51, 0x68});  // push eax, edx, ecx; push site
    Put32(code, Address(site));
    code.push_back(0xB8);  // mov eax, OnStackFault
    Put32(code, Address(reinterpret_cast<const void*>(&CallGuard::OnStackFault)));
    code.insert(code.end(), {0xFF, 0xD0,  // call eax
                             0x5A, 0x58,  // pop edx, pop eax
                             // done:
                             0x5B, 0x5D,  // pop ebx, pop ebp
                             0xC2, static_cast<std::uint8_t>(argBytes & 0xFF),
                             static_cast<std::uint8_t>(argBytes >> 8)});  // ret argBytes
    return reinterpret_cast<sim::ServiceProc>(Emit(code));
}

sim::ServiceProc CallGuard::Trap(std::uint32_t module, std::uint32_t number) {
    const Site* site = &sites_.emplace_back(Site{this, module, number});
    std::vector<std::uint8_t> code = {0x68};  // push site
    Put32(code, Address(site));
    code.push_back(0xB8);  // mov eax, OnTrap
    Put32(code, Address(reinterpret_cast<const void*>(&CallGuard::OnTrap)));
    code.insert(code.end(), {0xFF, 0xD0,  // call eax
                             0x31, 0xC0,  // xor eax, eax
                             0xC3});      // ret
    return reinterpret_cast<sim::ServiceProc>(Emit(code));
}

}  // namespace aerolane::simhost
