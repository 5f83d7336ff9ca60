/*
 * Replaces the disk in the class library tests with a map from path to bytes. OpenForReading hands
 * out a source over a copy, CreateTemporary a staged file that writes into its own map entry, and
 * ReplaceInto moves those bytes to the target. Sources and staged files refer back to the
 * ClasslibMemoryFiles, which must outlive them. Each operation that can fail asks Fails() once
 * before it touches any bytes, so a test can break off there.
 */
#include "planewright/tests/classlib_fakes.h"

#include <algorithm>

namespace aerolane::planewright::testing {

namespace {

class FakeSource final : public ByteSource {
public:
    FakeSource(ClasslibMemoryFiles& files, Bytes bytes) : files_(files), bytes_(std::move(bytes)) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // The offset is tested first so that the subtraction cannot wrap. With 12 bytes, offset 10
        // and 4 wanted, 4 > 2 refuses the read.
        if (files_.Fails() || offset > bytes_.size() || out.size() > bytes_.size() - offset) {
            return false;
        }
        std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(offset), out.size(), out.begin());
        return true;
    }

private:
    ClasslibMemoryFiles& files_;
    Bytes bytes_;
};

// Writes straight into the temporary file's entry, so an interruption leaves
// a half-written temporary file, as on a disk.
class FakeStaged final : public StagedFile {
public:
    FakeStaged(ClasslibMemoryFiles& files, std::string path)
        : files_(files), path_(std::move(path)) {}
    ~FakeStaged() override {
        if (!done_) {
            files_.files.erase(path_);
        }
    }
    FakeStaged(const FakeStaged&) = delete;
    FakeStaged& operator=(const FakeStaged&) = delete;

    std::uint64_t Size() const override { return Content().size(); }
    bool Append(std::span<const std::uint8_t> bytes) override {
        if (files_.Fails()) {
            return false;
        }
        Content().insert(Content().end(), bytes.begin(), bytes.end());
        return true;
    }
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override {
        if (files_.Fails() || offset > Size() || bytes.size() > Size() - offset) {
            return false;
        }
        std::copy(bytes.begin(), bytes.end(),
                  Content().begin() + static_cast<std::ptrdiff_t>(offset));
        return true;
    }
    bool ReplaceInto(const std::string& target) override {
        // Set even when the replace fails, as the temporary entry is erased here and the
        // destructor has nothing left to do. The target then keeps its old bytes.
        done_ = true;
        if (files_.Fails()) {
            files_.files.erase(path_);
            return false;
        }
        // The bytes are moved out before the erase, because Content() refers into the entry that
        // goes away.
        Bytes moved = std::move(Content());
        files_.files.erase(path_);
        files_.files[target] = std::move(moved);
        return true;
    }

private:
    // Looks the entry up on each call; operator[] makes an empty one if the path is gone.
    Bytes& Content() const { return files_.files[path_]; }
    ClasslibMemoryFiles& files_;
    std::string path_;
    bool done_ = false;
};

}  // namespace

std::unique_ptr<ByteSource> ClasslibMemoryFiles::OpenForReading(const std::string& path) {
    if (Fails() || locked.count(path) != 0) {
        return nullptr;
    }
    const auto found = files.find(path);
    if (found == files.end()) {
        return nullptr;
    }
    return std::make_unique<FakeSource>(*this, found->second);
}

std::unique_ptr<StagedFile> ClasslibMemoryFiles::CreateTemporary(const std::string& path) {
    if (Fails()) {
        return nullptr;
    }
    files[path].clear();
    return std::make_unique<FakeStaged>(*this, path);
}

bool ClasslibMemoryFiles::Delete(const std::string& path) {
    // A failing delete removes nothing, but a file that was not there still counts as deleted.
    if (Fails()) {
        return files.count(path) == 0;
    }
    files.erase(path);
    return true;
}

}  // namespace aerolane::planewright::testing
