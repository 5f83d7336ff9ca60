// Parses arbitrary bytes as a profile file and asks for keys taken from the
// input itself, with small and large buffers: no read past the input, and
// every answer fits its buffer.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "common/areas_config.h"
#include "common/private_profile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);  // NOLINT
    const auto profile = aerolane::PrivateProfile::Parse(bytes);

    // Section and key names from the first two lines of the input, so the
    // fuzzer can reach real matches.
    const std::size_t firstEnd = bytes.find('\n');
    const std::string_view first = bytes.substr(0, firstEnd);
    const std::string_view rest =
        firstEnd == std::string_view::npos ? std::string_view{} : bytes.substr(firstEnd + 1);
    const std::string_view second = rest.substr(0, rest.find('\n'));

    for (const std::size_t bufferSize : {0u, 1u, 2u, 5u, 64u, 4096u}) {
        char buffer[4096];
        const std::size_t n = profile.GetString(first, second, "d", buffer, bufferSize);
        if (bufferSize > 0 && (n >= bufferSize || buffer[n] != '\0')) {
            std::abort();
        }
        if (bufferSize == 0 && n != 0) {
            std::abort();
        }
    }
    (void)profile.GetInt(first, second, 7);
    (void)aerolane::ReadAreasConfig(profile);
    return 0;
}
