// A source of private-profile (INI) values: the editor parses the file itself,
// the converter asks the simulator host, the Windows build can ask Windows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace aerolane {

class ProfileSource {
public:
    virtual ~ProfileSource() = default;

    // What GetPrivateProfileStringA leaves in a buffer of `bufferSize` bytes
    // for this section and key (at most buffer_size - 1 characters): the
    // value, or the default when the section or key is missing.
    virtual std::string GetString(std::string_view section, std::string_view key,
                                  std::string_view defaultValue, std::size_t bufferSize) const = 0;

    // GetPrivateProfileIntA on top of GetString, as Windows builds it: the
    // value read as into a 30-character buffer; the default when that is
    // empty; otherwise its leading number (blanks, an optional sign, a
    // "0b", "0o" or "0x" prefix, digits up to the first other character;
    // none gives 0), modulo 2^32.
    std::uint32_t GetInt(std::string_view section, std::string_view key,
                         std::int32_t defaultValue) const;
};

}  // namespace aerolane
