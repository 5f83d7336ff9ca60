// Files on disk: a ranged source over an open file and the safe save, which
// writes a temporary file beside the target and renames it over the original
// only when everything was written and reached the disk.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "common/byte_stream.h"

namespace aerolane {

class DiskFileSource final : public ByteSource {
public:
    // Null when the file cannot be opened; `error` then says why.
    static std::unique_ptr<DiskFileSource> Open(const std::filesystem::path& path,
                                                std::string* error = nullptr);
    ~DiskFileSource() override;
    DiskFileSource(const DiskFileSource&) = delete;
    DiskFileSource& operator=(const DiskFileSource&) = delete;

    std::uint64_t Size() const override { return size_; }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;

private:
    DiskFileSource(std::FILE* file, std::uint64_t size) : file_(file), size_(size) {}
    std::FILE* file_;
    std::uint64_t size_;
};

struct SaveResult {
    bool ok = false;
    std::string error;  // why the save failed; the old file is untouched then
};

struct SaveOptions {
    // False: always a named temporary file, as on file systems that have no
    // unnamed ones.
    bool unnamedTemporary = true;
};

// Runs `write` on a sink over a new temporary file in the target's folder; when
// it returns true and the data reached the disk, the temporary file replaces
// `target`. On any failure the temporary file is removed and `target` keeps its
// old content. A symbolic link is followed and the file it leads to replaced;
// a target that is read-only or no regular file is refused and left alone.
// On Linux the temporary file has no name until it is complete, so a killed
// save leaves nothing; a named one left by an earlier killed save of the same
// target is removed.
SaveResult SafeSave(const std::filesystem::path& target,
                    const std::function<bool(ByteSink&)>& write, const SaveOptions& options = {});

}  // namespace aerolane
