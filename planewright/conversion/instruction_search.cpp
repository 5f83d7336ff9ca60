#include "planewright/conversion/instruction_search.h"

#include "common/byte_order.h"

namespace aerolane::planewright {

std::optional<std::uint16_t> OpcodeAt(ModelCode& code, CodeAddress address) {
    const std::uint8_t* bytes = code.Bytes(address, 2);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    return LoadLEUnchecked<std::uint16_t>(bytes);
}

std::optional<CodeAddress> FindInstruction(ModelCode& code, CodeAddress start, CodeAddress end,
                                           std::uint16_t opcode) {
    if (OpcodeAt(code, start) == opcode) {
        return start;
    }
    // Every instruction takes at least two bytes, so an honest walk reaches
    // the end within this many steps; the answers are the host's, and ones
    // that go in a circle must not hold the search for ever.
    const std::uint64_t mostSteps = (end > start ? std::uint64_t{end} - start : 0U) / 2U + 1U;
    CodeAddress current = start;
    for (std::uint64_t steps = 0; steps < mostSteps; ++steps) {
        const CodeAddress next = code.NextInstruction(current);
        const auto nextOpcode = OpcodeAt(code, next);
        if (!nextOpcode || *nextOpcode > kLastOpcode || *nextOpcode < kFirstOpcode || next >= end ||
            next == current) {
            return std::nullopt;
        }
        if (*nextOpcode == opcode) {
            return next;
        }
        current = next;
    }
    return std::nullopt;
}

}  // namespace aerolane::planewright
