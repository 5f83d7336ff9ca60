/*
 * Forwards the dialog's conversion and removal calls to the conversion, the class libraries and
 * the texture code, using the objects handed to the constructor.
 */
#include "planewright/ui/conversion_parts.h"

#include "planewright/conversion/texture_removal.h"

namespace aerolane::planewright {

bool ConverterWork::Convert(AircraftRecord& aircraft, int classNumber, int id,
                            const std::string& libraryName) {
    // One id serves as both slot and serial of a new object.
    ConversionRequest request;
    request.classNumber = classNumber;
    request.slot = id;
    request.serial = id;
    request.libraryName = libraryName;
    return planewright::Convert(seams_, aircraft, request);
}

bool ConverterWork::RemoveObject(int classNumber, int slot) {
    return libraries_.RemoveObject(classNumber, slot);
}

void ConverterWork::DeleteTextures(int classNumber, int serial, const std::string& title) {
    DeleteAircraftTextures(textures_, log_, classNumber, serial, title);
}

void ConverterWork::DeleteAllLibraries() {
    // Libraries that stay are not told: the reset goes on with the textures.
    libraries_.DeleteAll();
}

void ConverterWork::DeleteAllTextures() {
    // The qualifier is needed: unqualified, the name would find this member, which takes no
    // argument.
    planewright::DeleteAllTextures(textures_);
}

}  // namespace aerolane::planewright
