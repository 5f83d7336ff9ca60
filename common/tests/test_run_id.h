// A part for test folder names that two runs at once (two presets, two
// checkouts) never share: the process id keeps them apart on one system, the
// random part across Wine prefixes, whose process ids start alike.
#pragma once

#include <random>
#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <unistd.h>
#endif

namespace aerolane::testing {

inline std::string TestRunId() {
#ifdef _WIN32
    const unsigned long process = GetCurrentProcessId();
#else
    const long process = ::getpid();
#endif
    return std::to_string(process) + "_" + std::to_string(std::random_device{}());
}

}  // namespace aerolane::testing
