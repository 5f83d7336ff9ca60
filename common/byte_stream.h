// The narrow seam between the file format code and storage: a source that
// reads ranges, a sink that appends and patches. Disk files implement both in
// disk_file.h; tests and the fuzz target use the in-memory ones here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace aerolane {

class ByteSource {
public:
    virtual ~ByteSource() = default;

    virtual std::uint64_t Size() const = 0;

    // Reads exactly out.size() bytes at `offset`; false when that range is not
    // inside the source or cannot be read.
    virtual bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) = 0;

    // The whole content when the source already holds it in memory (then the
    // reader copies from it directly); empty otherwise.
    virtual std::span<const std::uint8_t> Contiguous() const { return {}; }

protected:
    ByteSource() = default;
    ByteSource(const ByteSource&) = default;
    ByteSource& operator=(const ByteSource&) = default;
};

class ByteSink {
public:
    virtual ~ByteSink() = default;

    // Bytes written so far (the end of the file).
    virtual std::uint64_t Size() const = 0;
    virtual bool Append(std::span<const std::uint8_t> bytes) = 0;
    // Overwrites bytes already written.
    virtual bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) = 0;

protected:
    ByteSink() = default;
    ByteSink(const ByteSink&) = default;
    ByteSink& operator=(const ByteSink&) = default;
};

class MemorySource final : public ByteSource {
public:
    explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override;
    std::span<const std::uint8_t> Contiguous() const override { return bytes_; }

private:
    std::span<const std::uint8_t> bytes_;
};

class MemorySink final : public ByteSink {
public:
    std::uint64_t Size() const override { return bytes_.size(); }
    bool Append(std::span<const std::uint8_t> bytes) override;
    bool WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) override;

    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
    std::vector<std::uint8_t> TakeBytes() { return std::move(bytes_); }

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace aerolane
