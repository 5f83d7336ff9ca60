/*
 * Shows converter messages through a hub service, either straight from string ids or with the text
 * filled in first. Both ways end in ShowById, whose title and text are integers wide enough for an
 * id or a pointer. If the hub lacks the service, the message is dropped silently.
 */
#include "planewright/win32/hub_converter_messages_win32.h"

#include <array>
#include <cstdint>
#include <string>

#include "planewright/conversion/message_text.h"
#include "siminterface/linkage.h"
#include "siminterface/nexus_services.h"

namespace aerolane::planewright {

namespace {

using ShowMessageByIdFn = std::int32_t(SIMCALL*)(HINSTANCE instance, std::uintptr_t title,
                                                 std::uintptr_t text, HBITMAP picture,
                                                 std::uint32_t flags);

// The hub's box holds title and text in 1024 bytes.
constexpr int kTextCapacity = 1024;

std::uintptr_t Id(ConverterString id) {
    return static_cast<std::uintptr_t>(id);
}

}  // namespace

void HubConverterMessages::Show(ConverterString title, ConverterString text,
                                const std::string& first, const std::string* second, int error) {
    std::array<char, kTextCapacity> pattern{};
    // LoadStringA returns 0 for a missing string, which gives an empty pattern; a long one is cut
    // to 1023 characters and a terminator.
    const int length =
        LoadStringA(instance_, static_cast<UINT>(text), pattern.data(), kTextCapacity);
    const std::string filled = FormatMessageText(
        std::string(pattern.data(), length > 0 ? static_cast<std::size_t>(length) : 0), first,
        second, error);
    // The title goes as an id but the text as a pointer into filled, which lives only until Show
    // returns.
    ShowById(Id(title), reinterpret_cast<std::uintptr_t>(filled.c_str()));
}

void HubConverterMessages::ShowPlain(ConverterString title, ConverterString text) {
    ShowById(Id(title), Id(text));
}

void HubConverterMessages::ShowById(std::uintptr_t title, std::uintptr_t text) const {
    auto show = sim::HostService<ShowMessageByIdFn>(hub_, sim::nexus_services::kShowMessageById);
    if (show != nullptr) {
        show(instance_, title, text, picture_, kOkCentredBox);
    }
}

}  // namespace aerolane::planewright
