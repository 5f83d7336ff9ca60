#include "common/disk_file.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <exception>
#include <new>
#include <random>
#include <string_view>
#include <system_error>
#include <vector>

#include "common/src/disk_platform.h"

namespace aerolane {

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

constexpr std::size_t kTemporaryDigits = 12;
constexpr std::string_view kTemporaryEnd = ".tmp";

// ".NAME.<12 hex digits>.tmp" beside NAME; recognised again by IsTemporaryOf.
std::filesystem::path TemporaryNameBeside(const std::filesystem::path& target) {
    static std::mt19937_64 generator{std::random_device{}()};
    char suffix[24];
    std::snprintf(suffix, sizeof suffix, ".%012llx.tmp",
                  static_cast<unsigned long long>(generator() & 0xFFFFFFFFFFFFULL));
    std::filesystem::path name = target;
    name.replace_filename("." + target.filename().string() + suffix);
    return name;
}

bool IsTemporaryOf(std::string_view name, const std::string& targetName) {
    const std::string start = "." + targetName + ".";
    if (name.size() != start.size() + kTemporaryDigits + kTemporaryEnd.size() ||
        name.substr(0, start.size()) != start || !name.ends_with(kTemporaryEnd)) {
        return false;
    }
    const std::string_view digits = name.substr(start.size(), kTemporaryDigits);
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

// A save killed before it renamed its named temporary leaves it behind; the
// next save of the same file takes it away. Only files of exactly our
// pattern are touched, and only once they have not been written for ten
// minutes: a younger one may belong to a save of another process that is
// still running. One that is in use on Windows cannot be removed anyway.
constexpr std::chrono::minutes kTemporaryAbandoned{10};

void RemoveLeftTemporaries(const std::filesystem::path& target) {
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    const std::string targetName = target.filename().string();
    std::error_code ec;
    std::vector<std::filesystem::path> left;
    for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
         it.increment(ec)) {
        std::error_code statusError;
        if (IsTemporaryOf(it->path().filename().string(), targetName) &&
            it->symlink_status(statusError).type() == std::filesystem::file_type::regular &&
            std::filesystem::last_write_time(it->path(), statusError) <
                std::filesystem::file_time_type::clock::now() - kTemporaryAbandoned &&
            !statusError) {
            left.push_back(it->path());
        }
    }
    for (const std::filesystem::path& path : left) {
        std::filesystem::remove(path, ec);
    }
}

// Saving through a symbolic link replaces the file it leads to; the link
// stays. False when the links go round.
bool FollowLinks(const std::filesystem::path& target, std::filesystem::path& resolved) {
    constexpr int kMaxLinks = 40;
    resolved = target;
    for (int i = 0; i < kMaxLinks; ++i) {
        std::error_code ec;
        if (!std::filesystem::is_symlink(std::filesystem::symlink_status(resolved, ec))) {
            return true;
        }
        const std::filesystem::path to = std::filesystem::read_symlink(resolved, ec);
        if (ec) {
            return true;
        }
        resolved = to.is_absolute() ? to : resolved.parent_path() / to;
    }
    return false;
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
                    const std::function<bool(ByteSink&)>& write, const SaveOptions& options) {
    SaveResult result;
    std::string reason;
    std::filesystem::path real;
    if (!FollowLinks(target, real)) {
        result.error = "cannot replace " + target.string() + ": too many symbolic links";
        return result;
    }
    if (!disk::MayReplace(real, reason)) {
        result.error = "cannot replace " + target.string() + ": " + reason;
        return result;
    }
    RemoveLeftTemporaries(real);

    // Where the system allows it the file has no name while it is written,
    // so that a save killed midway leaves nothing behind.
    std::FILE* file = options.unnamedTemporary ? disk::CreateUnnamed(real.parent_path()) : nullptr;
    const bool unnamed = file != nullptr;
    std::filesystem::path temporary;
    for (int attempt = 0; attempt < 8 && file == nullptr; ++attempt) {
        temporary = TemporaryNameBeside(real);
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
    // Complete and on the disk: now it gets a name, beside the target.
    bool named = !unnamed;
    for (int attempt = 0; attempt < 8 && flushed && !named; ++attempt) {
        temporary = TemporaryNameBeside(real);
        bool exists = false;
        named = disk::GiveName(file, temporary, exists, reason);
        if (!named && !exists) {
            break;
        }
    }
    if (unnamed && flushed && !named) {
        // The system made the unnamed file but will not name it: save again
        // through a named temporary rather than fail every save.
        std::fclose(file);
        SaveOptions namedOptions = options;
        namedOptions.unnamedTemporary = false;
        return SafeSave(target, write, namedOptions);
    }
    if (!named) {
        flushed = false;
    }
    if (std::fclose(file) != 0 && flushed) {
        flushed = false;
        reason = std::strerror(errno);
    }
    std::error_code ec;
    if (!flushed) {
        if (named) {
            std::filesystem::remove(temporary, ec);
        }
        result.error = "cannot write " + target.string() + (reason.empty() ? "" : ": " + reason);
        return result;
    }
    if (!disk::ReplaceWith(temporary, real, reason)) {
        result.error = "cannot replace " + target.string() + ": " + reason;
        std::filesystem::remove(temporary, ec);
        return result;
    }
    result.ok = true;
    return result;
}

}  // namespace aerolane
