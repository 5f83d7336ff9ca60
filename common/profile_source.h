// A source of private-profile (INI) values: the editor parses the file itself,
// the converter asks the simulator host, the Windows build can ask Windows.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace aerolane {

class ProfileSource {
public:
    virtual ~ProfileSource() = default;

    // What GetPrivateProfileStringA leaves in a buffer of `buffer_size` bytes
    // for this section and key (at most buffer_size - 1 characters): the
    // value, or the default when the section or key is missing.
    virtual std::string GetString(std::string_view section, std::string_view key,
                                  std::string_view default_value,
                                  std::size_t buffer_size) const = 0;
};

}  // namespace aerolane
