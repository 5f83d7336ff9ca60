// The converter's messages: patterns from the module's own string table,
// filled in and shown by the hub's ShowMessageById (Nexus service 26) with
// the module's instance (the title's source), the picture the command entry
// was handed and flags 0x80000000 (OK, centred text).
#pragma once

#include <windows.h>

#include "planewright/core/converter_messages.h"

namespace aerolane::planewright {

inline constexpr std::uint32_t kOkCentredBox = 0x80000000;

class HubConverterMessages : public ConverterMessages {
public:
    // `hub`: Nexus's Linkage, as bound through the ImportTable.
    HubConverterMessages(HINSTANCE instance, const void* hub) : instance_(instance), hub_(hub) {}

    // The picture of the command entry's parameter block (0: the hub's own).
    void SetPicture(HBITMAP picture) { picture_ = picture; }

    void Show(ConverterString title, ConverterString text, const std::string& first,
              const std::string* second, int error) override;
    void ShowPlain(ConverterString title, ConverterString text) override;

private:
    void ShowById(std::uintptr_t title, std::uintptr_t text) const;

    HINSTANCE instance_;
    const void* hub_;
    HBITMAP picture_ = nullptr;
};

}  // namespace aerolane::planewright
