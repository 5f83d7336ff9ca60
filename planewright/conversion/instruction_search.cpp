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
    CodeAddress current = start;
    for (;;) {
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
}

}  // namespace aerolane::planewright
