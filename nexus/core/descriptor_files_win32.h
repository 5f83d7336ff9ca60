// Descriptor files on disk: directory search and plain reads.
#pragma once

#include "nexus/core/client_seams.h"

namespace aerolane::nexus {

class Win32DescriptorFiles final : public DescriptorFiles {
public:
    void FindFiles(const char* pattern, const std::function<bool(const char*)>& visit) override;
    std::unique_ptr<DescriptorFile> Open(const char* path) override;
};

}  // namespace aerolane::nexus
