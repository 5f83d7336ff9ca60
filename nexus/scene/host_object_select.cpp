/*
 * Reports the host object's current name, then asks the host to select another and reads the name
 * back to see whether it took. The old name must be copied before the selection, because both
 * readings go through the same object. A null name makes the call a query that returns 0.
 */
#include "nexus/scene/host_object_select.h"

#include <algorithm>
#include <cstring>

#include "siminterface/data_block.h"

namespace aerolane::nexus {
namespace {

namespace data = aerolane::sim::data;

constexpr std::uint32_t kNameBufferSize = 80;

void CopyBounded(char* dest, std::uint32_t size, const char* text) {
    // With size 0 the size - 1 below would wrap.
    if (size == 0) {
        return;
    }
    const std::size_t n = std::min<std::size_t>(std::strlen(text), size - 1);
    std::memcpy(dest, text, n);
    dest[n] = '\0';
}

}  // namespace

std::int32_t SelectHostObjectByName(aerolane::ByteSpan dataBlock, HostObjects& host,
                                    const char* name, char* previous, std::uint32_t size) {
    if (!aerolane::InRange(dataBlock.size(), data::kHostObject, data::kHostObjectSize)) {
        return 0;
    }
    const void* object = dataBlock.data() + data::kHostObject;
    if (previous != nullptr) {
        const std::uint32_t named =
            aerolane::LoadLEUnchecked<std::uint32_t>(dataBlock.data() + data::kHostObjectNamed);
        if (named != 0) {
            host.GetName(object, previous, size);
        } else {
            CopyBounded(previous, size, kUnknownHostObjectName);
        }
    }
    if (name == nullptr) {
        return 0;
    }
    host.SelectByName(name);
    char current[kNameBufferSize] = {};
    host.GetName(object, current, kNameBufferSize);
    // At most 79 characters remain, so a longer name never matches and gives 0.
    current[kNameBufferSize - 1] = '\0';
    return std::strcmp(current, name) == 0 ? 1 : 0;
}

}  // namespace aerolane::nexus
