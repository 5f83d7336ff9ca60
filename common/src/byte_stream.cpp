/*
 * Serves byte streams from memory: reads and patches must lie wholly inside the bytes already
 * held, and only appending makes the sink longer.
 */
#include "common/byte_stream.h"

#include <cstring>

namespace aerolane {

bool MemorySource::ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) {
    // The subtraction cannot wrap after the first test; with 10 bytes, 3 wanted at offset 8 fail
    // because 3 > 2.
    if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
        return false;
    }
    if (!out.empty()) {
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
    }
    return true;
}

bool MemorySink::Append(std::span<const std::uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return true;
}

bool MemorySink::WriteAt(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (offset > bytes_.size() || bytes.size() > bytes_.size() - offset) {
        return false;
    }
    if (!bytes.empty()) {
        std::memcpy(bytes_.data() + offset, bytes.data(), bytes.size());
    }
    return true;
}

}  // namespace aerolane
