// Little-endian loads and stores on byte buffers. Every checked access tests
// the range first and fails instead of reading or writing past the end.
#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace aerolane {

using ByteSpan = std::span<const std::uint8_t>;
using MutableByteSpan = std::span<std::uint8_t>;

// Views of char buffers (QByteArray, std::string) as bytes.
inline ByteSpan AsByteSpan(const char* data, std::size_t size) {
    return {reinterpret_cast<const std::uint8_t*>(data), size};  // NOLINT
}
inline MutableByteSpan AsMutableByteSpan(char* data, std::size_t size) {
    return {reinterpret_cast<std::uint8_t*>(data), size};  // NOLINT
}

// True when [offset, offset + length) lies inside a buffer of `size` bytes.
constexpr bool InRange(std::size_t size, std::size_t offset, std::size_t length) {
    return offset <= size && length <= size - offset;
}

template <typename T>
concept LittleEndianValue = std::integral<T> && !std::same_as<T, bool>;

// Unchecked: the caller has tested InRange.
template <LittleEndianValue T>
constexpr T LoadLEUnchecked(const std::uint8_t* p) {
    // On a little-endian machine the bytes are the value: one copy, which
    // compilers make a plain load (the byte loop below stays a loop of
    // shifts for 64-bit values on i686).
    if constexpr (std::endian::native == std::endian::little) {
        if (!std::is_constant_evaluated()) {
            T value{};
            std::memcpy(&value, p, sizeof(T));
            return value;
        }
    }
    using U = std::make_unsigned_t<T>;
    U value = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        value = static_cast<U>(value | (static_cast<U>(p[i]) << (8 * i)));
    }
    return static_cast<T>(value);
}

template <LittleEndianValue T>
constexpr void StoreLEUnchecked(std::uint8_t* p, T value) {
    if constexpr (std::endian::native == std::endian::little) {
        if (!std::is_constant_evaluated()) {
            std::memcpy(p, &value, sizeof(T));
            return;
        }
    }
    using U = std::make_unsigned_t<T>;
    const auto bits = static_cast<U>(value);
    for (std::size_t i = 0; i < sizeof(T); ++i) {
        p[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    }
}

template <LittleEndianValue T>
constexpr std::optional<T> LoadLE(ByteSpan bytes, std::size_t offset) {
    if (!InRange(bytes.size(), offset, sizeof(T))) {
        return std::nullopt;
    }
    return LoadLEUnchecked<T>(bytes.data() + offset);
}

template <LittleEndianValue T>
constexpr bool StoreLE(MutableByteSpan bytes, std::size_t offset, T value) {
    if (!InRange(bytes.size(), offset, sizeof(T))) {
        return false;
    }
    StoreLEUnchecked(bytes.data() + offset, value);
    return true;
}

template <LittleEndianValue T>
void AppendLE(std::vector<std::uint8_t>& out, T value) {
    std::uint8_t bytes[sizeof(T)];
    StoreLEUnchecked(bytes, value);
    out.insert(out.end(), bytes, bytes + sizeof(T));
}

// Sequential reader over a byte buffer. A read past the end fails, leaves the
// position where it was and marks the reader failed; later reads keep failing.
class ByteReader {
public:
    explicit ByteReader(ByteSpan bytes, std::size_t position = 0)
        : bytes_(bytes), position_(position), ok_(position <= bytes.size()) {}

    template <LittleEndianValue T>
    bool Read(T& out) {
        if (!Require(sizeof(T))) {
            return false;
        }
        out = LoadLEUnchecked<T>(bytes_.data() + position_);
        position_ += sizeof(T);
        return true;
    }

    bool ReadBytes(std::span<std::uint8_t> out) {
        if (!Require(out.size())) {
            return false;
        }
        if (!out.empty()) {
            std::memcpy(out.data(), bytes_.data() + position_, out.size());
        }
        position_ += out.size();
        return true;
    }

    bool Skip(std::size_t count) {
        if (!Require(count)) {
            return false;
        }
        position_ += count;
        return true;
    }

    bool Seek(std::size_t position) {
        if (!ok_ || position > bytes_.size()) {
            ok_ = false;
            return false;
        }
        position_ = position;
        return true;
    }

    std::size_t Position() const { return position_; }
    std::size_t Remaining() const { return ok_ ? bytes_.size() - position_ : 0; }
    bool Ok() const { return ok_; }

private:
    bool Require(std::size_t count) {
        if (!ok_ || !InRange(bytes_.size(), position_, count)) {
            ok_ = false;
            return false;
        }
        return true;
    }

    ByteSpan bytes_;
    std::size_t position_;
    bool ok_;
};

}  // namespace aerolane
