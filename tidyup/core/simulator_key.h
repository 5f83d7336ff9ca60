// The registry key that records the simulator's folder, as the clean-up sees
// it: open, ask the size of the folder value, read it, close.
#pragma once

#include <cstdint>
#include <optional>

namespace aerolane::tidyup {

class SimulatorKey {
public:
    virtual ~SimulatorKey() = default;

    virtual bool Open() = 0;
    // Size in bytes of the stored folder value, terminator included.
    virtual std::optional<std::uint32_t> PathSize() = 0;
    // Reads the value into buffer (at most capacity bytes); returns the bytes
    // written.
    virtual std::optional<std::uint32_t> ReadPath(char* buffer, std::uint32_t capacity) = 0;
    virtual void Close() = 0;
};

}  // namespace aerolane::tidyup
