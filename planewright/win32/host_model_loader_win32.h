// The host's module loader (1/149, 1/150), a model's descriptor (its service
// 0) and its raw-data resource 1 through the instance handle (1/160, 1/161)
// and the system's resource functions.
#pragma once

#include "planewright/conversion/model_loader.h"

namespace aerolane::planewright {

class HostModelLoader : public ModelLoader {
public:
    // `core`: the Linkage of host module 1.
    explicit HostModelLoader(const void* core) : core_(core) {}

    std::optional<ModelHandle> Load(const std::string& path, std::uint32_t kind) override;
    void Unload(ModelHandle model) override;
    std::optional<ModelDescriptorFields> Descriptor(ModelHandle model) override;
    CodeResource FindCodeResource(ModelHandle model) override;

private:
    const void* core_;
};

}  // namespace aerolane::planewright
