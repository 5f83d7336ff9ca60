// Windows paths on a file system that tells case apart: each component is
// looked up without regard to case, and drive letters of a Wine prefix lead
// through its dosdevices/ links ("c:" -> ../drive_c, "s:" -> a folder).
#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace aerolane::tracksmith {

// `relative` (components separated by '\' or '/'; "." and empty ones skipped,
// ".." goes up but never above `base`) below `base`, each component matched first exactly, then
// case-insensitively (the first match in name order). Nothing when a
// component does not exist.
std::optional<std::filesystem::path> ResolveNoCase(const std::filesystem::path& base,
                                                   std::string_view relative);

// A drive-letter path ("C:\FS98", "d:/Games/FS2000") as a path below the
// drive's dosdevices link of `prefix`. Nothing for other forms (UNC,
// relative), for a drive without a link, and when a component does not exist.
std::optional<std::filesystem::path> MapWindowsPath(const std::filesystem::path& prefix,
                                                    std::string_view windowsPath);

}  // namespace aerolane::tracksmith
