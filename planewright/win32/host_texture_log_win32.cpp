/*
 * Reads, writes and deletes entries of the texture log, looking up the host's profile service
 * afresh on each call. Every call passes the same log path and file kind, so callers choose only
 * section, key and value.
 */
#include "planewright/win32/host_texture_log_win32.h"

#include <vector>

#include "planewright/core/converter_paths.h"
#include "siminterface/host_services.h"

namespace aerolane::planewright {

HostTextureLog::HostTextureLog(const void* coreModule) : coreModule_(coreModule) {}

std::string HostTextureLog::Read(const std::string& section, const std::string& key,
                                 std::size_t maxLength) {
    const auto read =
        sim::HostService<sim::ReadProfileStringFn>(coreModule_, sim::kReadProfileString);
    if (read == nullptr) {
        return {};
    }
    // One byte more than maxLength, for the terminator: maxLength 10 gives 11 bytes and at most 10
    // characters back.
    std::vector<char> buffer(maxLength + 1, '\0');
    read(section.c_str(), key.c_str(), buffer.data(), static_cast<std::uint32_t>(buffer.size()),
         kTextureLogPath, sim::kProfileKindLog);
    // The result is built up to the first zero, so the last byte is forced to zero in case the
    // service filled the whole buffer.
    buffer.back() = '\0';
    return buffer.data();
}

void HostTextureLog::Write(const std::string& section, const std::string& key,
                           const std::string& value) {
    const auto write =
        sim::HostService<sim::WriteProfileStringFn>(coreModule_, sim::kWriteProfileString);
    if (write != nullptr) {
        write(section.c_str(), key.c_str(), value.c_str(), kTextureLogPath, sim::kProfileKindLog);
    }
}

void HostTextureLog::DeleteSection(const std::string& section) {
    const auto write =
        sim::HostService<sim::WriteProfileStringFn>(coreModule_, sim::kWriteProfileString);
    if (write != nullptr) {
        write(section.c_str(), nullptr, nullptr, kTextureLogPath, sim::kProfileKindLog);
    }
}

}  // namespace aerolane::planewright
