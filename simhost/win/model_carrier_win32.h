// Model files with a raw-data resource (model file version 2) are given a
// real module: a copy of the empty carrier DLL with the resource added as
// RT_RCDATA 1, loaded for as long as the model is. Its resource is made
// writable because modules rewrite model code in place (texture names).
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "common/byte_order.h"

namespace aerolane::simhost {

inline constexpr const char* kModelCarrierName = "SimhostModelCarrier.dll";

struct ModelCarrier {
    HMODULE module = nullptr;
    std::string path;                  // the temporary copy, deleted on release
    std::uint8_t* resource = nullptr;  // the module's locked resource 1
};

// The carrier next to the running program.
std::string DefaultModelCarrierPath();

// A loaded copy of `carrierPath` holding `resource`; nullopt with the reason
// in *error.
std::optional<ModelCarrier> MakeModelCarrier(const std::string& carrierPath,
                                             aerolane::ByteSpan resource, std::string* error);

void ReleaseModelCarrier(ModelCarrier& carrier);

}  // namespace aerolane::simhost
