// orbtool's text form: any input as text through asm, and as bytes through
// dis. Whatever asm accepts must come back from dis and asm unchanged, and
// so must whatever dis writes; check must take any bytes.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/require.h"
#include "tools/orbtool/core/assembler.h"
#include "tools/orbtool/core/checker.h"
#include "tools/orbtool/core/disassembler.h"

namespace {

namespace orb = aerolane::orbtool;
using aerolane::fuzz::Require;

void ExpectRoundTrip(std::span<const std::uint8_t> bytes) {
    const orb::AssembleResult again = orb::Assemble(orb::Disassemble(bytes));
    Require(again.Ok());
    Require(std::equal(bytes.begin(), bytes.end(), again.bytes.begin(), again.bytes.end()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);  // NOLINT
    const orb::AssembleResult assembled = orb::Assemble(text);
    if (assembled.Ok()) {
        ExpectRoundTrip(assembled.bytes);
        orb::Check(assembled.bytes);
    } else {
        Require(assembled.bytes.empty());
    }
    const std::span<const std::uint8_t> bytes(data, size);
    ExpectRoundTrip(bytes);
    orb::Check(bytes);
    return 0;
}
