// Copies a model's textures into the shared texture folder during a
// conversion, renaming those whose reference leaves room for it, rewrites
// the names in the model body and records the renamed files in the texture
// log. On failure every file it copied is deleted again and nothing is
// logged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "planewright/conversion/texture_files.h"
#include "planewright/conversion/texture_log.h"
#include "planewright/core/conversion_steps.h"
#include "planewright/core/converter_messages.h"

namespace aerolane::planewright {

// The error number shown when the walk ends early, a reference cannot be
// read, or a model needs more names than its fields hold.
inline constexpr int kTextureStructureError = 4;
inline constexpr int kDuplicateTextureError = 5;
// Renamed names stay within 13 characters while the counter has 3 digits;
// the issue refuses a thousand or more.
inline constexpr int kMaxRenamedTextures = 999;

class TextureCopier final : public TextureStep {
public:
    TextureCopier(TextureFiles& files, TextureLog& log, ConverterMessages& messages);

    bool CopyTextures(ModelCode& code, const TextureRequest& request,
                      const AircraftRecord& aircraft) override;
    void TakeBack(const AircraftRecord& aircraft) override;

private:
    struct Record {
        std::string oldName;  // key bytes of the reference, or a variant's file name
        std::string newName;
        std::uint32_t flags = 0;
    };
    enum class Outcome { kDone, kFailed };

    Outcome Walk(ModelCode& code, const TextureRequest& request, const AircraftRecord& aircraft);
    Outcome TakeReference(ModelCode& code, CodeAddress address, std::uint16_t opcode,
                          const TextureRequest& request, const AircraftRecord& aircraft);
    void CopyVariants(const std::string& source, const std::string& destination,
                      const std::string& sourceName, const std::string& newName,
                      std::uint32_t flags);
    // Index of the record whose old name starts with `key`, or -1.
    std::ptrdiff_t Find(const std::string& key) const;
    // Appends a zeroed record; false when memory runs out.
    bool Append();
    void Log(const AircraftRecord& aircraft);
    void DeleteCopies();
    void RefuseStructure(const AircraftRecord& aircraft);

    TextureFiles& files_;
    TextureLog& log_;
    ConverterMessages& messages_;
    std::vector<Record> table_;
    int counter_ = 0;
    // The files the last successful copy made, and whether it logged any.
    std::vector<std::string> lastCopies_;
    bool lastLogged_ = false;
};

}  // namespace aerolane::planewright
