// The converter's messages: string-table entries of the module, formatted
// with the aircraft title, an optional second text and the error number, and
// shown in the hub's message box (OK, centred text).
#pragma once

#include <cstdint>
#include <string>

namespace aerolane::planewright {

// String ids of the converter's string table (resources/Planewright.rc).
enum class ConverterString : std::uint16_t {
    kErrorTitle = 200,         // "Aerolane Aircraft Converter ERROR"
    kUnrecognizedTitle = 201,  // "UNRECOGNIZED STRUCTURE!"
    kDuplicateTitle = 202,     // "DUPLICATE BITMAP NAME!"
    kLoadFailedText = 210,     // error 1
    kUnparsableText = 211,     // errors 2, 4, 6-9, 12-15
    kInaccessibleText = 212,   // error 10
    kUnsupportedText = 213,    // errors 16, 18
    kOutputFailedText = 214,   // error 3 (file name, then title)
    kDuplicateText = 215,      // error 5 (title, then texture name)
    kNoMemoryText = 216,       // "\n\n\n\nNo enough memory for this operation."
};

class ConverterMessages {
public:
    virtual ~ConverterMessages() = default;
    // The text formatted with `first`, then `second` when given, then `error`.
    virtual void Show(ConverterString title, ConverterString text, const std::string& first,
                      const std::string* second, int error) = 0;
    // A text without arguments (the out-of-memory message).
    virtual void ShowPlain(ConverterString title, ConverterString text) = 0;
};

}  // namespace aerolane::planewright
