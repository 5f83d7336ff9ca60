/*
 * Loads and unloads models through services looked up in the core Linkage, and reads a model's
 * descriptor and code resource. A ModelHandle is itself the address of the model's Linkage, so a
 * handle from Load serves directly for Descriptor and FindCodeResource. Pointers obtained from a
 * model are probed with Readable before the descriptor is read. Failures come back as an empty
 * optional or a ResourceLookup state, not as exceptions.
 */
#include "planewright/win32/host_model_loader_win32.h"

#include <windows.h>

#include <cstring>

#include "planewright/win32/readable_memory_win32.h"
#include "siminterface/host_services.h"
#include "siminterface/linkage.h"
#include "siminterface/model_descriptor.h"

namespace aerolane::planewright {

namespace {

const void* LinkageOf(ModelHandle model) {
    return reinterpret_cast<const void*>(model);  // NOLINT(performance-no-int-to-ptr)
}

CodeAddress AddressOf(const void* pointer) {
    return static_cast<CodeAddress>(reinterpret_cast<std::uintptr_t>(pointer));
}

}  // namespace

std::optional<ModelHandle> HostModelLoader::Load(const std::string& path, std::uint32_t kind) {
    auto load = sim::HostService<sim::LoadModuleFn>(core_, sim::kLoadModule);
    if (load == nullptr) {
        return std::nullopt;
    }
    // The slot starts at the failure value, so a service that returns without writing it counts as
    // a failed load, as a zero does.
    std::uintptr_t slot = sim::kLoadModuleFailed;
    load(&slot, path.c_str(), kind);
    if (slot == sim::kLoadModuleFailed || slot == 0) {
        return std::nullopt;
    }
    return slot;
}

void HostModelLoader::Unload(ModelHandle model) {
    if (auto unload = sim::HostService<sim::UnloadModuleFn>(core_, sim::kUnloadModule)) {
        std::uintptr_t slot = model;
        unload(&slot);
    }
}

std::optional<ModelDescriptorFields> HostModelLoader::Descriptor(ModelHandle model) {
    // The probe runs to the offset of the service after the descriptor's, so the descriptor's own
    // entry is covered before HostService looks it up.
    if (!Readable(LinkageOf(model), sim::ServiceOffset(sim::kModelDescriptorService + 1))) {
        return std::nullopt;
    }
    auto describe =
        sim::HostService<sim::GetModelDescriptorFn>(LinkageOf(model), sim::kModelDescriptorService);
    if (describe == nullptr) {
        return std::nullopt;
    }
    // Starts null because Readable refuses null: a service that sets nothing ends in nullopt, not
    // in a read through a stray pointer.
    sim::ModelDescriptor* descriptor = nullptr;
    describe(&descriptor);
    if (!Readable(descriptor, sizeof(sim::ModelDescriptor))) {
        return std::nullopt;
    }
    ModelDescriptorFields fields;
    fields.code = AddressOf(descriptor->code);
    fields.length = descriptor->length;
    fields.count = descriptor->count;
    std::memcpy(fields.tag.data(), descriptor->tag.data(), fields.tag.size());
    return fields;
}

CodeResource HostModelLoader::FindCodeResource(ModelHandle model) {
    CodeResource resource;
    auto instanceOf = sim::HostService<sim::GetModuleInstanceFn>(core_, sim::kGetModuleInstance);
    auto use = sim::HostService<sim::UseModuleInstanceFn>(core_, sim::kUseModuleInstance);
    sim::InstanceHandle instance = nullptr;
    if (instanceOf != nullptr) {
        instanceOf(LinkageOf(model), &instance);
    }
    if (instance == nullptr) {
        return resource;  // a model without a module has no resources
    }
    if (use != nullptr) {
        use(instance);
    }
    auto* module = static_cast<HMODULE>(instance);
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(1), RT_RCDATA);
    if (found == nullptr) {
        // The lookup state keeps its default here, as it does for a model without an instance; the
        // later exits set their own state.
        return resource;
    }
    // The size is taken before loading, so the two failure results below still carry it.
    resource.size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    if (loaded == nullptr) {
        resource.lookup = ResourceLookup::kLoadFailed;
        return resource;
    }
    const void* bytes = LockResource(loaded);
    if (bytes == nullptr) {
        resource.lookup = ResourceLookup::kLockFailed;
        return resource;
    }
    resource.lookup = ResourceLookup::kFound;
    // The address points into the module's own image. Nothing is freed here, and it holds only
    // while the model stays loaded.
    resource.address = AddressOf(bytes);
    return resource;
}

}  // namespace aerolane::planewright
