// `orbtool asm`: the text form of a client descriptor to its bytes. Two
// passes over the statements: the first lays every item out (each one's
// size follows from its kind alone), the second writes the bytes with every
// label resolved. Any error stops the output; all errors are reported with
// their line and column.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace aerolane::orbtool {

struct TextError {
    std::size_t line = 0;    // from 1
    std::size_t column = 0;  // from 1
    std::string message;
};

struct AssembleResult {
    std::vector<std::uint8_t> bytes;  // empty when there are errors
    std::vector<TextError> errors;
    bool Ok() const { return errors.empty(); }
};

AssembleResult Assemble(std::string_view text);

// "FILE:LINE:COLUMN: message".
std::string FormatError(std::string_view file, const TextError& error);

}  // namespace aerolane::orbtool
