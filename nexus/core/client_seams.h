// What the client descriptors ask of the system: the descriptor files, the
// growable memory blocks of the client table, the path block and the
// bodies, and the host's data block for the activation check.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>

#include "common/byte_order.h"
#include "nexus/layout/scene_layout.h"

namespace aerolane::nexus {

// One file open for reading; closed when released.
class DescriptorFile {
public:
    virtual ~DescriptorFile() = default;
    virtual std::optional<std::uint32_t> Size() = 0;
    virtual bool Seek(std::uint32_t offset) = 0;
    // Reads up to out.size() bytes; the count read.
    virtual std::size_t Read(std::span<std::uint8_t> out) = 0;

protected:
    DescriptorFile() = default;
    DescriptorFile(const DescriptorFile&) = default;
    DescriptorFile& operator=(const DescriptorFile&) = default;
};

class DescriptorFiles {
public:
    virtual ~DescriptorFiles() = default;
    // Gives `visit` the name (without folder) of each file matching
    // `pattern`, in the system's order, until it returns false.
    virtual void FindFiles(const char* pattern, const std::function<bool(const char*)>& visit) = 0;
    // Null when the file cannot be opened for reading.
    virtual std::unique_ptr<DescriptorFile> Open(const char* path) = 0;
};

// Memory blocks at 32-bit addresses. A failed call leaves the block as it
// was.
class MemoryBlocks {
public:
    virtual ~MemoryBlocks() = default;
    // 0 = out of memory.
    virtual Address Allocate(std::size_t size) = 0;
    // The block's address after the change, 0 = failed. A movable block may
    // move; otherwise it changes in place or not at all.
    virtual Address Resize(Address block, std::size_t size, bool movable) = 0;
    virtual void Free(Address block) = 0;
    // The bytes [address, address + length), or null when not all inside one block.
    virtual std::uint8_t* Bytes(Address address, std::size_t length) = 0;
};

class DataBlockSource {
public:
    virtual ~DataBlockSource() = default;
    // The simulator's data block; empty when unbound.
    virtual aerolane::ByteSpan DataBlock() = 0;
};

}  // namespace aerolane::nexus
