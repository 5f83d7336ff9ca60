// Model code as the module holds it: the address is the pointer, readability
// is the system's, and instruction lengths come from the host (14/11).
#pragma once

#include "planewright/core/model_code.h"

namespace aerolane::planewright {

class HostModelCode : public ModelCode {
public:
    // `scenery`: the Linkage of host module 14.
    explicit HostModelCode(const void* scenery) : scenery_(scenery) {}

    std::uint8_t* Bytes(CodeAddress address, std::size_t length) override;
    CodeAddress NextInstruction(CodeAddress address) override;

private:
    const void* scenery_;
};

}  // namespace aerolane::planewright
