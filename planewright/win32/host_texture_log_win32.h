// The texture log through the host's profile services (module 1, services
// 54 and 55) as "ORB\Common\AddBMP" with file kind 28. Without a bound
// module 1 reads give empty values and writes do nothing.
#pragma once

#include "planewright/conversion/texture_log.h"

namespace aerolane::planewright {

class HostTextureLog final : public TextureLog {
public:
    // coreModule: the Linkage record of host module 1.
    explicit HostTextureLog(const void* coreModule);

    std::string Read(const std::string& section, const std::string& key,
                     std::size_t maxLength) override;
    void Write(const std::string& section, const std::string& key,
               const std::string& value) override;
    void DeleteSection(const std::string& section) override;

private:
    const void* coreModule_;
};

}  // namespace aerolane::planewright
