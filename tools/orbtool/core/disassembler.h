// `orbtool dis`: a client descriptor's bytes as the text form. Scripts,
// motion programs and object blocks are found by following the header's
// scripts and every offset the instructions name; whatever is not reached
// that way, or cannot be an instruction (a length that runs off the body,
// bytes already taken), stays data. Assembling the output gives the same
// bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace aerolane::orbtool {

std::string Disassemble(std::span<const std::uint8_t> file);

}  // namespace aerolane::orbtool
