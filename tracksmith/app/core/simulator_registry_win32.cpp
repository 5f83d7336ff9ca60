#include "tracksmith/app/core/simulator_registry_win32.h"

#include <windows.h>

namespace aerolane::tracksmith {

std::optional<SimulatorFolder> Win32SimulatorRegistry::Query(Simulator simulator) const {
    const char* key = simulator == Simulator::kFs98 ? kFs98Key : kFs2000Key;
    const char* name = simulator == Simulator::kFs98 ? kFs98Value : kFs2000Value;
    HKEY handle = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ | KEY_WOW64_32KEY, &handle) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    char buffer[kRegistryValueBuffer] = {};
    DWORD size = sizeof buffer;
    const LONG status =
        RegQueryValueExA(handle, name, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer), &size);
    RegCloseKey(handle);
    if (status != ERROR_SUCCESS) {
        return std::nullopt;
    }
    buffer[sizeof buffer - 1] = '\0';
    SimulatorFolder result{buffer, std::filesystem::path(buffer)};
    return result;
}

}  // namespace aerolane::tracksmith
