// The area index "Areas.REG": converted aircraft grouped by AreaCode and
// class, built by sorted insertion into one buffer as the traffic player
// expects it, and read back for checks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "common/area_code.h"
#include "common/byte_order.h"
#include "planewright/registry/converted_record.h"

namespace aerolane::planewright {

struct AreaGroup {
    std::uint16_t classNumber = 0;
    AreaCode areaCode = kNoAreaCode;
    std::vector<std::uint16_t> slots;  // in converted-list order

    friend bool operator==(const AreaGroup&, const AreaGroup&) = default;
};

// Groups ascending by AreaCode, then class; one per pair that occurs; the
// 6-byte end group last. Class numbers and slots are stored as u16. A record
// whose pair equals the end group's (only a damaged list has one) gets a
// group of its own before the end group instead of joining it.
std::vector<std::uint8_t> BuildAreaIndex(const std::vector<ConvertedRecord>& records);

// The groups before the end group; nullopt with a reason in *error when a
// group runs past the end, the end group is missing or bytes follow it.
std::optional<std::vector<AreaGroup>> ParseAreaIndex(ByteSpan bytes, std::string* error);

}  // namespace aerolane::planewright
