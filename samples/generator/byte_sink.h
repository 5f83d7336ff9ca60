// Appends little-endian numbers to a byte vector and patches them later. The
// generator writes every byte itself so its files check the editor's reader
// independently.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace aerolane::samples {

class ByteSink {
public:
    explicit ByteSink(std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}

    std::size_t Size() const { return bytes_.size(); }

    void U8(std::uint8_t value) { bytes_.push_back(value); }
    void U16(std::uint16_t value) { Unsigned(value, 2); }
    void U32(std::uint32_t value) { Unsigned(value, 4); }
    void I32(std::int32_t value) { Unsigned(static_cast<std::uint32_t>(value), 4); }
    void I64(std::int64_t value) { Unsigned(static_cast<std::uint64_t>(value), 8); }
    void Zeros(std::size_t count) { bytes_.insert(bytes_.end(), count, 0); }
    // Text cut or zero-padded to exactly `width` bytes.
    void Text(std::string_view text, std::size_t width) {
        for (std::size_t i = 0; i < width; ++i) {
            U8(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
        }
    }

    void PatchU16(std::size_t offset, std::uint16_t value) { Patch(offset, value, 2); }
    void PatchU32(std::size_t offset, std::uint32_t value) { Patch(offset, value, 4); }

private:
    void Unsigned(std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes_.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
        }
    }
    void Patch(std::size_t offset, std::uint64_t value, int width) {
        for (int i = 0; i < width; ++i) {
            bytes_[offset + static_cast<std::size_t>(i)] =
                static_cast<std::uint8_t>(value >> (8 * i));
        }
    }

    std::vector<std::uint8_t>& bytes_;
};

}  // namespace aerolane::samples
