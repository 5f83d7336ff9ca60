/*
 * Loads bitmap pictures from disk and shares them by name, so a second request for a loaded
 * picture only raises its use count. LoadPicture reads through CreateFromFile and adds an entry;
 * ReleasePicture finds the entry by its bitmap and undoes one use. LoadDefaultPicture has to run
 * before other loads, because FallBack hands out whichever entry stands first. ReleaseAll empties
 * the list at the end.
 */
#include "nexus/ui/picture_cache_win32.h"

#include <cstring>
#include <memory>
#include <vector>

#include "nexus/host/host_services.h"
#include "nexus/ui/picture_file.h"

namespace aerolane::nexus {
namespace {

// Far above any box picture; a larger file is refused rather than read whole.
constexpr DWORD kMaxPictureFileSize = 64U << 20;

struct FileCloser {
    void operator()(HANDLE h) const { CloseHandle(h); }
};
using File = std::unique_ptr<void, FileCloser>;

bool FileExists(const char* path) {
    WIN32_FIND_DATAA found;
    HANDLE h = FindFirstFileA(path, &found);
    if (h == INVALID_HANDLE_VALUE) {
        return false;
    }
    FindClose(h);
    return true;
}

bool ReadAll(HANDLE file, void* buffer, DWORD size) {
    DWORD read = 0;
    // ReadFile also succeeds when the file ends early, so the byte count is compared too.
    return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

// The bitmap of a picture file; 0 when the file cannot be read or is no
// picture the reader accepts.
HBITMAP CreateFromFile(HANDLE file) {
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size == 0 || size > kMaxPictureFileSize) {
        return nullptr;
    }
    // The spans in the parsed picture point into this buffer, so it has to live until the bitmap
    // is made.
    std::vector<std::uint8_t> bytes(size);
    if (!ReadAll(file, bytes.data(), size)) {
        return nullptr;
    }
    const PictureResult read = ReadPictureFile(bytes);
    if (!read.Ok()) {
        return nullptr;
    }
    // The info header sits at byte 14 of the file; the system reads it as a
    // BITMAPINFO, so it gets a copy with the alignment that needs.
    std::vector<DWORD> info((read.picture.info.size() + sizeof(DWORD) - 1) / sizeof(DWORD));
    // With 256 colours the header and table take 40 + 1024 = 1064 bytes, which is 266 DWORDs.
    std::memcpy(info.data(), read.picture.info.data(), read.picture.info.size());
    const auto* header = reinterpret_cast<const BITMAPINFO*>(info.data());
    HWND window = static_cast<HWND>(host::MainWindow());
    HDC dc = GetDC(window);
    // CBM_INIT copies the pixels into the new bitmap, so the buffers may go when this returns. A
    // failure gives null, which the caller treats like an unreadable file.
    HBITMAP bitmap = CreateDIBitmap(dc, &header->bmiHeader, CBM_INIT, read.picture.pixels.data(),
                                    header, DIB_RGB_COLORS);
    ReleaseDC(window, dc);
    return bitmap;
}

}  // namespace

PictureEntry* Win32PictureCache::First() {
    return list_.count > 0 ? reinterpret_cast<PictureEntry*>(list_.elements) : nullptr;
}

HBITMAP Win32PictureCache::FallBack() {
    PictureEntry* first = First();
    if (first == nullptr) {
        return nullptr;
    }
    // Counted like a normal load, so the caller's later ReleasePicture balances it.
    ++first->useCount;
    return first->bitmap;
}

PictureHandle Win32PictureCache::LoadDefaultPicture() {
    if (!FileExists(kDefaultPicturePath)) {
        // The placeholder takes the first place, so later failed loads fall back to a null bitmap
        // instead of some unrelated picture.
        if (auto* entry = static_cast<PictureEntry*>(host::ListAppend(list_))) {
            // Never freed: an entry without a bitmap owns no name copy.
            entry->name = const_cast<char*>(kUnknownPictureName);
            entry->bitmap = nullptr;
            entry->useCount = 0;
        }
        return nullptr;
    }
    // LoadPicture changes the name in place, so it needs a writable array, not the constant.
    char name[] = "ORB\\Banner.SUR";
    return LoadPicture(name);
}

HBITMAP Win32PictureCache::LoadPicture(char* name) {
    if (name == nullptr) {
        return FallBack();
    }
    // Makes the name the list key regardless of case: "orb\banner.sur" and "ORB\Banner.SUR" both
    // become "ORB\BANNER.SUR".
    CharUpperA(name);
    const auto length = static_cast<std::uint32_t>(std::strlen(name));
    if (auto* found =
            static_cast<PictureEntry*>(host::ListFind(list_, 0, name, length + 1, true))) {
        ++found->useCount;
        return found->bitmap;
    }
    HANDLE opened = CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        return FallBack();
    }
    // Wrapped only after the check above: INVALID_HANDLE_VALUE is not null, so the closer would
    // run on it.
    File file(opened);
    HBITMAP bitmap = CreateFromFile(file.get());
    if (bitmap == nullptr) {
        return FallBack();
    }
    char* copy = static_cast<char*>(LocalAlloc(LMEM_FIXED, length + 1));
    // Both allocations come before any field is filled, so a failure leaves no half-made entry
    // behind.
    auto* entry = copy != nullptr ? static_cast<PictureEntry*>(host::ListAppend(list_)) : nullptr;
    if (entry == nullptr) {
        if (copy != nullptr) {
            LocalFree(copy);
        }
        DeleteObject(bitmap);
        return FallBack();
    }
    std::memcpy(copy, name, length + 1);
    entry->name = copy;
    entry->bitmap = bitmap;
    entry->useCount = 1;
    return bitmap;
}

void Win32PictureCache::ReleasePicture(HBITMAP bitmap) {
    auto* entry = static_cast<PictureEntry*>(host::ListFind(
        list_, offsetof(PictureEntry, bitmap), &bitmap, sizeof(PictureEntry::bitmap), false));
    if (entry == nullptr) {
        return;
    }
    // A placeholder is dropped at once, whatever its count; its name is a constant that must not
    // reach LocalFree.
    if (entry->bitmap == nullptr) {
        host::ListRemove(list_, entry);
        return;
    }
    if (entry->useCount > 0) {
        --entry->useCount;
    }
    if (entry->useCount == 0) {
        // The bitmap and name are freed while the entry can still be read; removing the record
        // comes last.
        DeleteObject(entry->bitmap);
        LocalFree(entry->name);
        host::ListRemove(list_, entry);
    }
}

void Win32PictureCache::ReleaseAll() {
    // Each pass takes one use from the first entry, so a count of 3 needs three passes before the
    // entry goes.
    while (PictureEntry* first = First()) {
        const std::uint32_t count = list_.count;
        const std::uint32_t uses = first->useCount;
        ReleasePicture(first->bitmap);
        // The list count is compared first: once it has changed, the record may be gone and its
        // use count must not be read.
        if (list_.count == count && First() == first && first->useCount == uses) {
            break;  // nothing released: stop rather than spin
        }
    }
    host::ListFree(list_);
}

}  // namespace aerolane::nexus
