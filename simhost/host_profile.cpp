// Profile files by kind (1/54, 1/55): the path comes without extension and
// relative to the simulator folder; the kind gives the extension.
#include <optional>

#include "simhost/host_state.h"

namespace aerolane::simhost {
namespace {

// Gives modules read and write access to private-profile files through the Windows API. Both calls
// turn the kind into an extension, append it to the path and hand Windows a full path. A refused
// call is logged and returns 0 without touching a file. A read that goes ahead leaves no log
// entry, while each write that reaches Windows is logged and kept in profileWrites, even when it
// failed.
std::optional<std::string> Extension(std::uint32_t kind) {
    switch (kind) {
        case sim::kProfileKindLog:
            return ".LOG";
        case sim::kProfileKindCfg:
            return ".CFG";
        default:
            return std::nullopt;
    }
}

// The private-profile functions look for bare names in the Windows folder;
// a full path keeps every file in the simulator folder.
std::string FullPath(const std::string& path) {
    char full[MAX_PATH * 2];
    // On success the count excludes the terminator, so it is below the buffer size; a buffer that
    // is too small yields the size needed, and an error yields 0. In both bad cases the path goes
    // on unresolved. Resolution uses the current directory, so that must be the simulator folder.
    const DWORD n = GetFullPathNameA(path.c_str(), sizeof full, full, nullptr);
    return n > 0 && n < sizeof full ? std::string(full) : path;
}

}  // namespace

std::uint32_t HostState::ReadProfile(const char* section, const char* key, char* buffer,
                                     std::uint32_t size, const char* path, std::uint32_t kind) {
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    // Emptied before the checks, so a refused read still leaves the caller a terminated string.
    buffer[0] = '\0';
    const auto extension = Extension(kind);
    if (path == nullptr || !extension) {
        Record(Event("profile_read_refused", "profile read of " + TextOf(path) +
                                                 ": unknown file kind " + std::to_string(kind))
                   .Set("path", TextOf(path))
                   .Set("kind", kind));
        return 0;
    }
    const std::string file = FullPath(path + *extension);
    // Returns the characters copied without the terminator: a 10-character value read with size 8
    // is cut to 7 and returns 7. A missing key gives an empty string and 0.
    return GetPrivateProfileStringA(section, key, "", buffer, size, file.c_str());
}

std::int32_t HostState::WriteProfile(const char* section, const char* key, const char* value,
                                     const char* path, std::uint32_t kind) {
    const auto extension = Extension(kind);
    // A null section must stop here because it is joined into the log text below.
    if (path == nullptr || section == nullptr || !extension) {
        Record(Event("profile_write_refused", "profile write to " + TextOf(path) +
                                                  ": refused (no section or unknown kind " +
                                                  std::to_string(kind) + ")")
                   .Set("path", TextOf(path))
                   .Set("kind", kind));
        return 0;
    }
    const std::string relative = path + *extension;
    // A null key makes Windows delete the whole section, and a null value deletes just that key.
    const bool ok = WritePrivateProfileStringA(section, key, key != nullptr ? value : nullptr,
                                               FullPath(relative).c_str()) != 0;
    // The two optionals tell the cases apart: both empty is a deleted section, a key alone is a
    // deleted key, both set is an assignment.
    ProfileWrite write{relative, section, std::nullopt, std::nullopt, ok};
    std::string text = "profile " + relative + " [" + section + "] ";
    if (key == nullptr) {
        text += "deleted";
    } else {
        write.key = key;
        if (value != nullptr) {
            write.value = value;
            text += std::string(key) + "=" + value;
        } else {
            text += std::string(key) + " deleted";
        }
    }
    Event event("profile_write", text + (ok ? "" : " (failed)"));
    event.Set("file", relative).Set("section", section);
    if (write.key) {
        event.Set("key", *write.key);
    }
    if (write.value) {
        event.Set("value", *write.value);
    }
    Record(std::move(event.Set("ok", ok)));
    profileWrites.push_back(std::move(write));
    return ok ? 1 : 0;
}

}  // namespace aerolane::simhost
