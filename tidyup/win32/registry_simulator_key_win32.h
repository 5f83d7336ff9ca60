// The simulator's folder as recorded by its installer in the local machine's
// registry.
#pragma once

#include <windows.h>

#include "tidyup/core/simulator_key.h"

namespace aerolane::tidyup {

class RegistrySimulatorKey final : public SimulatorKey {
public:
    RegistrySimulatorKey() = default;
    RegistrySimulatorKey(const RegistrySimulatorKey&) = delete;
    RegistrySimulatorKey& operator=(const RegistrySimulatorKey&) = delete;
    ~RegistrySimulatorKey() override;

    bool Open() override;
    std::optional<std::uint32_t> PathSize() override;
    std::optional<std::uint32_t> ReadPath(char* buffer, std::uint32_t capacity) override;
    void Close() override;

private:
    HKEY key_ = nullptr;
};

}  // namespace aerolane::tidyup
