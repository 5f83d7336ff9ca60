// Watches the document as a view does and writes one line per change it is
// told of, with the old and the new value as the dialogs show them:
//   name: "Old" -> "New"
//   latitude: 45 0 0 N -> 45 0 1 N
//   3:0 classes: EX,SL -> EX
//   removed 0:1 (36L - Approach, EX)
// Objects are named by their place when the log began.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "common/areas_config.h"
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::stfile {

class ChangeLog final : public tracksmith::DocumentObserver {
public:
    // Registers itself with the document for its lifetime. `airlines` is the
    // list the object dialogs show, for naming area codes.
    ChangeLog(tracksmith::CTracksmithDoc& doc, std::vector<AreaEntry> airlines);
    ~ChangeLog() override;
    ChangeLog(const ChangeLog&) = delete;
    ChangeLog& operator=(const ChangeLog&) = delete;

    void OnUpdate(tracksmith::DocumentObserver* sender, int hint,
                  const tracksmith::HintObject& object) override;

    // The special aircraft ID flag changes without a hint; its line goes
    // first, as the airport dialog stores it first.
    void NoteSpecialIdsFlag();

    const std::vector<std::string>& Lines() const { return lines_; }

private:
    struct ObjectState {
        std::string place;  // "3:0"
        std::string listName;
        bool isStatic = false;
        bool specialIds = false;
        bool generated = false;
        std::uint16_t classWord = 0;
        std::uint16_t areaCode = 0;
        std::int32_t cogHeight = 0;
        std::int32_t pitch = 0;
        std::optional<std::uint32_t> densityMask;
    };
    struct HeaderState {
        std::string name;
        std::int32_t latitude = 0;
        std::int32_t longitude = 0;
        std::uint32_t channelDelay = 0;
        bool specialIds = false;
    };

    HeaderState TakeHeader() const;
    ObjectState TakeObject(const tracksmith::TrafficObject& object) const;
    void LogPosition();
    void LogObject(const tracksmith::TrafficObject& object);

    tracksmith::CTracksmithDoc& doc_;
    std::vector<AreaEntry> airlines_;
    HeaderState header_;
    std::unordered_map<const void*, ObjectState> objects_;
    std::vector<std::string> lines_;
};

}  // namespace aerolane::stfile
