#include "common/disk_file.h"

#include <cerrno>
#include <cstring>
#include <exception>
#include <new>
#include <random>
#include <system_error>
#include <vector>

#include "common/src/disk_platform.h"

namespace aerolane::tracksmith {

namespace {

using disk::SeekTo;
using disk::SeekToEnd;

// Collects appended bytes in a large buffer of its own and hands them to the
// file in big unbuffered writes: a save appends one small record after the
// other. Patches of bytes already written go to the buffer or the file.
class DiskFileSink final : public ByteSink {
public:
    explicit DiskFileSink(std::FILE* file) : file_(file), buffer_(kBufferSize) {}
    std::uint64_t Size() const override { return size_; }

    bool Append(std::span<const std::uint8_t> bytes) override {
        if (!ok_) {
            return false;
        }
        const bool direct = bytes.size() > buffer_.size() / 2;
        // What the buffer holds goes first, also before a piece written directly.
        if ((direct || used_ + bytes.size() > buffer_.size()) && !Flush()) {
            return false;
        }
        if (direct) {
            if (!Put(bytes)) {
                return false;
            }
        } else if (!bytes.empty()) {
            std::memcpy(buffer_.data() + used_, bytes.data(), bytes.size());
            used_ += bytes.size();
        }
        size_ += bytes.size();
        return true;
    }

    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (!ok_ || offset > size_ || bytes.size() > size_ - offset) {
            return false;
        }
        const std::uint64_t bufferedFrom = size_ - used_;
        if (offset >= bufferedFrom) {
            if (!bytes.empty()) {
                std::memcpy(buffer_.data() + (offset - bufferedFrom), bytes.data(), bytes.size());
            }
            return true;
        }
        if (!Flush() || !SeekTo(file_, offset) || !Put(bytes) || !SeekToEnd(file_)) {
            Fail();
            return false;
        }
        return true;
    }

    // Writes out what the buffer holds.
    bool Flush() {
        if (!ok_) {
            return false;
        }
        const bool written = Put({buffer_.data(), used_});
        used_ = 0;
        return written;
    }

    bool Ok() const { return ok_; }
    int Error() const { return error_; }

private:
    static constexpr std::size_t kBufferSize = 4 << 20;

    bool Put(std::span<const std::uint8_t> bytes) {
        if (!bytes.empty() && std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
            Fail();
            return false;
        }
        return true;
    }

    void Fail() {
        if (ok_) {
            error_ = errno != 0 ? errno : EIO;
        }
        ok_ = false;
    }

    std::FILE* file_;
    std::vector<std::uint8_t> buffer_;
    std::size_t used_ = 0;
    std::uint64_t size_ = 0;
    bool ok_ = true;
    int error_ = 0;
};

std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                  static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFULL));
    std::filesystem::path name = target;
    name.replace_filename("." + target.filename().string() + suffix);
    return name;
}

}  // namespace

std::unique_ptr<DiskFileSource> DiskFileSource::Open(const std::filesystem::path& path,
                                                     std::string* error) {
    std::uint64_t size = 0;
    std::string reason;
    std::FILE* file = disk::OpenForReading(path, size, reason);
    if (file == nullptr) {
        if (error != nullptr) {
            *error = path.string() + ": " + reason;
        }
        return nullptr;
    }
    // The reader keeps its own window over the file.
    std::setvbuf(file, nullptr, _IONBF, 0);
    return std::unique_ptr<DiskFileSource>(new DiskFileSource(file, size));
}

DiskFileSource::~DiskFileSource() {
    std::fclose(file_);
}

bool DiskFileSource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    if (offset > size_ || out.size() > size_ - offset) {
        return false;
    }
    if (out.empty()) {
        return true;
    }
    return SeekTo(file_, offset) && std::fread(out.data(), 1, out.size(), file_) == out.size();
}

SaveResult SafeSave(const std::filesystem::path& target,
                    const std::function<bool(ByteSink&)>& write) {
    SaveResult result;
    std::filesystem::path temporary;
    std::FILE* file = nullptr;
    std::string reason;
    for (int attempt = 0; attempt < 8 && file == nullptr; ++attempt) {
        temporary = TemporaryNameBeside(target);
        bool exists = false;
        file = disk::CreateNew(temporary, exists, reason);
        if (file == nullptr && !exists) {
            break;
        }
    }
    if (file == nullptr) {
        result.error = "cannot create a file beside " + target.string() + ": " + reason;
        return result;
    }
    // The sink buffers for itself.
    std::setvbuf(file, nullptr, _IONBF, 0);
    reason.clear();

    bool written = false;
    int error = 0;
    // A writer that throws (memory for a long list) fails the save like any
    // other error: the file is closed and the temporary removed.
    try {
        DiskFileSink sink(file);
        written = write(sink) && sink.Flush();
        if (!sink.Ok()) {
            written = false;
            error = sink.Error();
        }
    } catch (const std::bad_alloc&) {
        error = ENOMEM;
    } catch (const std::exception&) {
        error = EIO;
    }
    bool flushed = written && std::fflush(file) == 0;
    if (written && !flushed) {
        error = errno;
    }
    if (error != 0) {
        reason = std::strerror(error);
    }
    if (flushed && !disk::SyncToDisk(file, reason)) {
        flushed = false;
    }
    if (std::fclose(file) != 0 && flushed) {
        flushed = false;
        reason = std::strerror(errno);
    }
    std::error_code ec;
    if (!flushed) {
        std::filesystem::remove(temporary, ec);
        result.error = "cannot write " + target.string() + (reason.empty() ? "" : ": " + reason);
        return result;
    }
    if (!disk::ReplaceWith(temporary, target, reason)) {
        result.error = "cannot replace " + target.string() + ": " + reason;
        std::filesystem::remove(temporary, ec);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace aerolane::tracksmith
