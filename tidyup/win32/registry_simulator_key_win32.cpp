/*
 * Reads the simulator's path value from the registry through one key handle. Open has to succeed
 * before PathSize and ReadPath give a value; the handle is released by Close, by another Open or
 * by the destructor.
 */
#include "tidyup/win32/registry_simulator_key_win32.h"

#include <cstdint>

namespace aerolane::tidyup {
namespace {

constexpr const char* kSimulatorKey = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1";
constexpr const char* kPathValue = "Path";

// Only a string names a folder; bytes of any other type that happen to spell
// one are not the installer's record.
bool IsString(DWORD type) {
    return type == REG_SZ || type == REG_EXPAND_SZ;
}

}  // namespace

RegistrySimulatorKey::~RegistrySimulatorKey() {
    Close();
}

bool RegistrySimulatorKey::Open() {
    Close();
    // A local handle keeps key_ null when opening fails, so later reads return no value.
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_LOCAL_MACHINE, kSimulatorKey, 0, KEY_READ, &key) != ERROR_SUCCESS) {
        return false;
    }
    key_ = key;
    return true;
}

std::optional<std::uint32_t> RegistrySimulatorKey::PathSize() {
    DWORD size = 0;
    DWORD type = 0;
    if (key_ == nullptr ||
        RegQueryValueExA(key_, kPathValue, nullptr, &type, nullptr, &size) != ERROR_SUCCESS ||
        !IsString(type)) {
        return std::nullopt;
    }
    return size;
}

std::optional<std::uint32_t> RegistrySimulatorKey::ReadPath(char* buffer, std::uint32_t capacity) {
    // Goes in as the buffer's capacity and comes back as the bytes stored. A buffer that is too
    // small makes the query fail. The registry does not guarantee a terminating null in the data.
    DWORD size = capacity;
    DWORD type = 0;
    if (key_ == nullptr ||
        RegQueryValueExA(key_, kPathValue, nullptr, &type, reinterpret_cast<BYTE*>(buffer),
                         &size) != ERROR_SUCCESS ||
        !IsString(type)) {
        return std::nullopt;
    }
    return size;
}

void RegistrySimulatorKey::Close() {
    if (key_ != nullptr) {
        RegCloseKey(key_);
        key_ = nullptr;
    }
}

}  // namespace aerolane::tidyup
