// The dialog's conversion and removal seam bound to the conversion, the
// class libraries and the texture code.
#pragma once

#include <string>

#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/model_conversion.h"
#include "planewright/conversion/texture_files.h"
#include "planewright/conversion/texture_log.h"
#include "planewright/ui/converter_parts.h"

namespace aerolane::planewright {

class ConverterWork final : public ConversionWork {
public:
    // `seams.library` is where Convert appends; `libraries` removes and
    // deletes (in the module they are one object).
    ConverterWork(const ConversionSeams& seams, ClassLibraries& libraries, TextureFiles& textures,
                  TextureLog& log)
        : seams_(seams), libraries_(libraries), textures_(textures), log_(log) {}

    bool Convert(AircraftRecord& aircraft, int classNumber, int id,
                 const std::string& libraryName) override;
    bool RemoveObject(int classNumber, int slot) override;
    void DeleteTextures(int classNumber, int serial, const std::string& title) override;
    void DeleteAllLibraries() override;
    void DeleteAllTextures() override;

private:
    ConversionSeams seams_;
    ClassLibraries& libraries_;
    TextureFiles& textures_;
    TextureLog& log_;
};

}  // namespace aerolane::planewright
