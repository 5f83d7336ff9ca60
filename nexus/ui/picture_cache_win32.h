// Reference-counted cache of bitmap pictures loaded from DIB files, kept in a
// host record list of {upper-case name, bitmap, use count}. The first entry
// is the default picture.
#pragma once

#include <windows.h>

#include <cstdint>

#include "nexus/core/hub_seams.h"
#include "siminterface/record_list.h"

namespace aerolane::nexus {

inline constexpr char kDefaultPicturePath[] = "ORB\\Banner.SUR";
inline constexpr char kUnknownPictureName[] = "UNKNOWN";

struct PictureEntry {
    char* name;
    HBITMAP bitmap;
    std::uint32_t useCount;
};
#if defined(__i386__)
static_assert(sizeof(PictureEntry) == 12);
#endif

class Win32PictureCache final : public PictureCache {
public:
    Win32PictureCache() { list_.elementSize = sizeof(PictureEntry); }

    PictureHandle LoadDefaultPicture() override;
    void ReleaseAll() override;

    // Upper-cases `name` in place. Any failure yields the first entry's
    // bitmap (possibly none) with its count raised.
    HBITMAP LoadPicture(char* name);
    void ReleasePicture(HBITMAP bitmap);

    const aerolane::sim::RecordList& Entries() const { return list_; }

private:
    PictureEntry* First();
    HBITMAP FallBack();

    aerolane::sim::RecordList list_{};
};

}  // namespace aerolane::nexus
