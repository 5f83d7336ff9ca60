/*
 * Searches for descriptor files and reads them through the Win32 file calls. A search hands out
 * bare names, so the folder has to be put in front of one before it is opened. An opened file owns
 * its handle until the object is destroyed.
 */
#include "nexus/core/descriptor_files_win32.h"

#include <windows.h>

#include <algorithm>

namespace aerolane::nexus {
namespace {

class Win32DescriptorFile final : public DescriptorFile {
public:
    explicit Win32DescriptorFile(HANDLE file) : file_(file) {}
    // A copy would close the same handle a second time.
    Win32DescriptorFile(const Win32DescriptorFile&) = delete;
    Win32DescriptorFile& operator=(const Win32DescriptorFile&) = delete;
    ~Win32DescriptorFile() override { CloseHandle(file_); }

    std::optional<std::uint32_t> Size() override {
        DWORD high = 0;
        const DWORD low = GetFileSize(file_, &high);
        // INVALID_FILE_SIZE is also the low half of a real size, 4294967295 bytes, so the error
        // code decides between the two.
        if ((low == INVALID_FILE_SIZE && GetLastError() != NO_ERROR) || high != 0) {
            return std::nullopt;  // a descriptor of 4 GB or more is none of ours
        }
        return low;
    }
    bool Seek(std::uint32_t offset) override {
        LARGE_INTEGER to{};
        to.QuadPart = offset;
        return SetFilePointerEx(file_, to, nullptr, FILE_BEGIN) != 0;
    }
    std::size_t Read(std::span<std::uint8_t> out) override {
        std::size_t done = 0;
        while (done < out.size()) {
            // ReadFile takes a 32-bit count, so a larger span is read in pieces of at most 1 GiB.
            // Getting no bytes means the end of the file; a failed read ends the loop too, and the
            // count so far is returned.
            const DWORD want =
                static_cast<DWORD>(std::min<std::size_t>(out.size() - done, 1U << 30));
            DWORD got = 0;
            if (ReadFile(file_, out.data() + done, want, &got, nullptr) == 0 || got == 0) {
                break;
            }
            done += got;
        }
        return done;
    }

private:
    HANDLE file_;
};

}  // namespace

void Win32DescriptorFiles::FindFiles(const char* pattern,
                                     const std::function<bool(const char*)>& visit) {
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(pattern, &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0 && !visit(found.cFileName)) {
            break;
        }
    } while (FindNextFileA(search, &found) != 0);
    FindClose(search);
}

std::unique_ptr<DescriptorFile> Win32DescriptorFiles::Open(const char* path) {
    // Others may read the file while it is open here, but not open it for writing.
    HANDLE file = CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    return std::make_unique<Win32DescriptorFile>(file);
}

}  // namespace aerolane::nexus
