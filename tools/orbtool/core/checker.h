// `orbtool check`: what the hub would accept or refuse in a descriptor. The
// header goes through the scan's own JudgeDescriptorHeader; the body is
// loaded as the hub loads it; every script the header starts (and every
// script, thread, object and motion program reached from there) is walked
// instruction by instruction with the interpreters' own rules: an
// instruction outside the body, a length below 4 or below its fields, and a
// text, variable or block an instruction names outside the body end the
// script when reached. Scripts run synchronously skip waits as the hub does.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace aerolane::orbtool {

enum class Severity : std::uint8_t { kWarning, kRefused };

struct Finding {
    Severity severity;
    std::size_t fileOffset;
    std::string message;
};

struct CheckReport {
    std::vector<Finding> findings;  // in file order
    // 0 accepted, 1 accepted with warnings, 2 something is refused.
    int ExitCode() const;
    // False when the scan or the body load refuses the whole file.
    bool fileAccepted = false;
};

inline constexpr int kCheckAccepted = 0;
inline constexpr int kCheckWarnings = 1;
inline constexpr int kCheckRefused = 2;

CheckReport Check(std::span<const std::uint8_t> file);

// "0x0044: refused: ..." or "0x0044: warning: ...".
std::string FormatFinding(const Finding& finding);

}  // namespace aerolane::orbtool
