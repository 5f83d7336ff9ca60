// Finding one opcode in a model's scenery code by walking it with the host's
// next-instruction service, which is the only source of instruction lengths.
#pragma once

#include <cstdint>
#include <optional>

#include "planewright/core/model_code.h"

namespace aerolane::planewright {

// The opcode at `address`, or nullopt when its two bytes are not mapped.
std::optional<std::uint16_t> OpcodeAt(ModelCode& code, CodeAddress address);

// The first instruction with `opcode` from `start` on. The one at `start`
// counts without further checks; the walk stops at an unreadable address, an
// invalid opcode, `end` or beyond, a step that does not move, or after more
// steps than two-byte instructions fit between `start` and `end`.
std::optional<CodeAddress> FindInstruction(ModelCode& code, CodeAddress start, CodeAddress end,
                                           std::uint16_t opcode);

}  // namespace aerolane::planewright
