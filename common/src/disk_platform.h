// What the disk files need from the operating system, one implementation per
// platform (disk_file_posix.cpp, disk_file_win32.cpp). Failures say why in
// `reason`, in the system's words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace aerolane::disk {

bool SeekTo(std::FILE* file, std::uint64_t offset);
bool SeekToEnd(std::FILE* file);

// An existing regular file opened for binary reading, with its size. Named
// pipes, devices and folders are refused without waiting on them: opening
// such a thing for reading can block for good.
std::FILE* OpenForReading(const std::filesystem::path& path, std::uint64_t& size,
                          std::string& reason);

// Whether `target` (links already followed) may be replaced: a name not in
// use, or a regular file the user may write. A read-only file is refused on
// every platform alike.
bool MayReplace(const std::filesystem::path& target, std::string& reason);

// A new file without a name in `folder`, opened for binary writing, that
// vanishes with the process unless named; null where the system or the file
// system has no such files (the caller then uses a named one).
std::FILE* CreateUnnamed(const std::filesystem::path& folder);

// Gives the complete file from CreateUnnamed the name `path`; false with
// `exists` set when the name was taken.
bool GiveName(std::FILE* file, const std::filesystem::path& path, bool& exists,
              std::string& reason);

// A new file opened for binary writing; null when it cannot be made, with
// `exists` set when the name was taken.
std::FILE* CreateNew(const std::filesystem::path& path, bool& exists, std::string& reason);

// Pushes what the stream has handed to the system (it is flushed already)
// onto the disk, before the file is put in place.
bool SyncToDisk(std::FILE* file, std::string& reason);

// Puts the complete `temporary` in place of `target` in one step and makes
// that durable. An existing target's permissions (attributes on Windows) pass
// to the new file; when this fails, `target` is as it was.
bool ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& target,
                 std::string& reason);

}  // namespace aerolane::disk
