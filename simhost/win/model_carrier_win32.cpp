/*
 * Turns raw resource bytes into a loaded DLL whose resource 1 can be written to. MakeModelCarrier
 * copies the carrier to a temporary file, adds the bytes there, loads the copy and hands back its
 * module, path and resource pointer. The update has to be finished before the load, since the
 * loader maps the file as it stands on disk. The caller owns the result and must end it with
 * ReleaseModelCarrier, as the struct has no destructor.
 */
#include "simhost/win/model_carrier_win32.h"

#include <vector>

namespace aerolane::simhost {

namespace {

std::string ErrorText(const char* what) {
    return std::string(what) + " (error " + std::to_string(GetLastError()) + ")";
}

}  // namespace

std::string DefaultModelCarrierPath() {
    char program[MAX_PATH];
    const DWORD n = GetModuleFileNameA(nullptr, program, MAX_PATH);
    // A result of MAX_PATH means the path was cut short; it is then treated as empty, which leaves
    // the bare carrier name.
    std::string path(program, n < MAX_PATH ? n : 0);
    const auto slash = path.find_last_of("\\/");
    path.erase(slash == std::string::npos ? 0 : slash + 1);
    return path + kModelCarrierName;
}

std::optional<ModelCarrier> MakeModelCarrier(const std::string& carrierPath,
                                             aerolane::ByteSpan resource, std::string* error) {
    auto fail = [error](std::string why) -> std::optional<ModelCarrier> {
        *error = std::move(why);
        return std::nullopt;
    };
    char folder[MAX_PATH];
    char copy[MAX_PATH];
    const DWORD n = GetTempPathA(MAX_PATH, folder);
    // A unique number of 0 makes GetTempFileNameA create the file, so the copy below has to be
    // allowed to overwrite it.
    if (n == 0 || n >= MAX_PATH || GetTempFileNameA(folder, "smc", 0, copy) == 0) {
        return fail(ErrorText("no temporary file for the model's module"));
    }
    ModelCarrier carrier;
    carrier.path = copy;
    auto failAndDelete = [&](const char* what) {
        // The text is built first because DeleteFileA may change the last error.
        std::string why = ErrorText(what);
        DeleteFileA(carrier.path.c_str());
        return fail(std::move(why));
    };
    if (!CopyFileA(carrierPath.c_str(), copy, FALSE)) {
        return failAndDelete("the model carrier cannot be copied");
    }
    HANDLE update = BeginUpdateResourceA(copy, FALSE);
    if (update == nullptr) {
        return failAndDelete("the model carrier cannot be updated");
    }
    // UpdateResource takes a non-const pointer; it only reads the bytes.
    std::vector<std::uint8_t> bytes(resource.begin(), resource.end());
    const bool added = UpdateResourceA(update, RT_RCDATA, MAKEINTRESOURCEA(1),
                                       MAKELANGID(LANG_NEUTRAL, SUBLANG_NEUTRAL), bytes.data(),
                                       static_cast<DWORD>(bytes.size())) != FALSE;
    // EndUpdateResourceA runs in either case to close the handle; TRUE drops the changes when
    // adding failed.
    if (!EndUpdateResourceA(update, added ? FALSE : TRUE) || !added) {
        return failAndDelete("the model's resource cannot be added");
    }
    carrier.module = LoadLibraryA(copy);
    if (carrier.module == nullptr) {
        return failAndDelete("the model's module cannot be loaded");
    }
    HRSRC found = FindResourceA(carrier.module, MAKEINTRESOURCEA(1), RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(carrier.module, found) : nullptr;
    carrier.resource =
        loaded != nullptr ? static_cast<std::uint8_t*>(LockResource(loaded)) : nullptr;
    DWORD old = 0;
    if (carrier.resource == nullptr ||
        SizeofResource(carrier.module, found) != static_cast<DWORD>(resource.size()) ||
        !VirtualProtect(carrier.resource, resource.size(), PAGE_READWRITE, &old)) {
        FreeLibrary(carrier.module);
        return failAndDelete("the model's resource cannot be reached");
    }
    return carrier;
}

void ReleaseModelCarrier(ModelCarrier& carrier) {
    if (carrier.module != nullptr) {
        // Unloading comes first: Windows refuses to delete a DLL that is still mapped.
        FreeLibrary(carrier.module);
        carrier.module = nullptr;
    }
    if (!carrier.path.empty()) {
        DeleteFileA(carrier.path.c_str());
        carrier.path.clear();
    }
    carrier.resource = nullptr;
}

}  // namespace aerolane::simhost
