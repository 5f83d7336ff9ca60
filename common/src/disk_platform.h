// What the disk files need from the operating system, one implementation per
// platform (disk_file_posix.cpp, disk_file_win32.cpp). Failures say why in
// `reason`, in the system's words.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace aerolane::tracksmith::disk {

bool SeekTo(std::FILE* file, std::uint64_t offset);
bool SeekToEnd(std::FILE* file);

// An existing regular file opened for binary reading, with its size. Named
// pipes, devices and folders are refused without waiting on them: opening
// such a thing for reading can block for good.
std::FILE* OpenForReading(const std::filesystem::path& path, std::uint64_t& size,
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

}  // namespace aerolane::tracksmith::disk
