// The module's two commands: open the Aircraft Converter (service 0) and
// reset every converted aircraft (service 1), and what init does for them.
#pragma once

#include <cstdint>

#include "planewright/ui/converter_host.h"
#include "planewright/ui/converter_parts.h"
#include "planewright/ui/module_state.h"

namespace aerolane::planewright {

struct ConverterCommandParts {
    ConverterHost& host;
    SimulatorAircraft& aircraft;
    ConvertedAircraft& converted;
    ConversionWork& work;
    ModuleState& state;
};

// Init: opens the registry and takes InternalMode (Tempo's "Internal").
void StartConverter(const ConverterCommandParts& parts, std::uint32_t internalValue);

// Service 0. `picture` is the first u32 of the caller's block.
void OpenConverter(const ConverterCommandParts& parts, std::uint32_t picture);

// Service 1.
void ResetConverted(const ConverterCommandParts& parts, std::uint32_t picture);

}  // namespace aerolane::planewright
