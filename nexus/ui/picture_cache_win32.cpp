#include "nexus/ui/picture_cache_win32.h"

#include <cstring>
#include <memory>
#include <vector>

#include "common/byte_order.h"
#include "nexus/host/host_services.h"

namespace nexus {
namespace {

constexpr std::size_t kFileHeaderSize = 14;
constexpr std::uint16_t kBitmapMagic = 0x4D42;  // "BM"
constexpr std::uint32_t kInfoHeaderSize = 40;
constexpr std::uint32_t kPixelOffsetField = 10;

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
    return ReadFile(file, buffer, size, &read, nullptr) && read == size;
}

// True when the colour table and the pixels the info header describes lie
// inside `dib` (info header first, pixels at `pixels`), so the system reads
// no byte beyond the file.
bool DibFits(const std::vector<std::uint8_t>& dib, std::size_t pixels) {
    BITMAPINFOHEADER h;
    std::memcpy(&h, dib.data(), sizeof(h));
    if (h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1) {
        return false;
    }
    std::uint64_t colours = h.biClrUsed;
    if (colours == 0 && h.biBitCount <= 8) {
        colours = std::uint64_t{1} << h.biBitCount;
    }
    std::uint64_t table = colours * sizeof(RGBQUAD);
    std::uint64_t image = 0;
    switch (h.biCompression) {
        case BI_BITFIELDS:
            table += 3 * sizeof(DWORD);
            [[fallthrough]];
        case BI_RGB: {
            const std::uint64_t height =
                h.biHeight < 0 ? 0 - static_cast<std::int64_t>(h.biHeight) : h.biHeight;
            const std::uint64_t stride =
                (static_cast<std::uint64_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
            image = stride * height;
            break;
        }
        case BI_RLE8:
        case BI_RLE4:
            image = h.biSizeImage;
            break;
        default:
            return false;
    }
    return image != 0 && kInfoHeaderSize + table <= dib.size() && pixels <= dib.size() &&
           image <= dib.size() - pixels;
}

// The bitmap of a DIB file: 14-byte file header, then the info header (40
// bytes), colours and pixels. 0 when the file is not such a bitmap.
HBITMAP CreateFromFile(HANDLE file) {
    std::uint8_t header[kFileHeaderSize];
    if (!ReadAll(file, header, kFileHeaderSize) ||
        aerolane::LoadLEUnchecked<std::uint16_t>(header) != kBitmapMagic) {
        return nullptr;
    }
    const DWORD size = GetFileSize(file, nullptr);
    if (size == INVALID_FILE_SIZE || size < kFileHeaderSize + kInfoHeaderSize) {
        return nullptr;
    }
    std::vector<std::uint8_t> rest(size - kFileHeaderSize);
    if (!ReadAll(file, rest.data(), static_cast<DWORD>(rest.size())) ||
        aerolane::LoadLEUnchecked<std::uint32_t>(rest.data()) != kInfoHeaderSize) {
        return nullptr;
    }
    const std::uint32_t pixelOffset =
        aerolane::LoadLEUnchecked<std::uint32_t>(header + kPixelOffsetField);
    if (pixelOffset < kFileHeaderSize + kInfoHeaderSize ||
        !DibFits(rest, pixelOffset - kFileHeaderSize)) {
        return nullptr;
    }
    const auto* info = reinterpret_cast<const BITMAPINFO*>(rest.data());
    HWND window = static_cast<HWND>(host::MainWindow());
    HDC dc = GetDC(window);
    HBITMAP bitmap =
        CreateDIBitmap(dc, &info->bmiHeader, CBM_INIT,
                       rest.data() + (pixelOffset - kFileHeaderSize), info, DIB_RGB_COLORS);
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
    ++first->useCount;
    return first->bitmap;
}

PictureHandle Win32PictureCache::LoadDefaultPicture() {
    if (!FileExists(kDefaultPicturePath)) {
        if (auto* entry = static_cast<PictureEntry*>(host::ListAppend(list_))) {
            // Never freed: an entry without a bitmap owns no name copy.
            entry->name = const_cast<char*>(kUnknownPictureName);
            entry->bitmap = nullptr;
            entry->useCount = 0;
        }
        return nullptr;
    }
    char name[] = "ORB\\Banner.SUR";
    return LoadPicture(name);
}

HBITMAP Win32PictureCache::LoadPicture(char* name) {
    if (name == nullptr) {
        return FallBack();
    }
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
    File file(opened);
    HBITMAP bitmap = CreateFromFile(file.get());
    if (bitmap == nullptr) {
        return FallBack();
    }
    char* copy = static_cast<char*>(LocalAlloc(LMEM_FIXED, length + 1));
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
    if (entry->bitmap == nullptr) {
        host::ListRemove(list_, entry);
        return;
    }
    if (entry->useCount > 0) {
        --entry->useCount;
    }
    if (entry->useCount == 0) {
        DeleteObject(entry->bitmap);
        LocalFree(entry->name);
        host::ListRemove(list_, entry);
    }
}

void Win32PictureCache::ReleaseAll() {
    while (PictureEntry* first = First()) {
        const std::uint32_t count = list_.count;
        const std::uint32_t uses = first->useCount;
        ReleasePicture(first->bitmap);
        if (list_.count == count && First() == first && first->useCount == uses) {
            break;  // nothing released: stop rather than spin
        }
    }
    host::ListFree(list_);
}

}  // namespace nexus
