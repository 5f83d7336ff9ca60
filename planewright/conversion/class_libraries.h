// Writing objects into class libraries, removing one, deleting them all.
// Every change is built in "ORB\Aerlan\Scenery\Temp.MCv" and put in place of
// the library in one step: a failed or interrupted write or removal leaves
// the previous library whole.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "planewright/conversion/class_library_layout.h"
#include "planewright/conversion/library_files.h"
#include "planewright/core/conversion_steps.h"
#include "planewright/core/converter_messages.h"

namespace aerolane::planewright {

// "ORB\Aerlan\Scenery\VEXOTr03.BGL" for class 3.
std::string ClassLibraryPath(int classNumber);

class ClassLibraries final : public LibraryStep {
public:
    // Gives `buffer` `size` bytes; false when memory runs out.
    using BufferAllocator =
        std::function<bool(std::vector<std::uint8_t>& buffer, std::size_t size)>;

    ClassLibraries(LibraryFiles& files, ConverterMessages& messages);

    // Renumbers the entries from the object's slot up and appends the object
    // (a new library when there is none). Error 3 when the library cannot be
    // made or written; it is then as it was.
    bool WriteObject(const LibraryObject& object, const AircraftRecord& aircraft) override;

    // Drops every entry of `slot` from the class library and lowers the
    // slots above it. False when the library cannot be opened or read, the
    // temporary file cannot be made or written, or memory runs out (told to
    // the user); the library is then as it was. Removing the last object
    // deletes the library.
    bool RemoveObject(int classNumber, int slot);

    // The class libraries of classes 0-14; missing ones are no error, other
    // files stay. False when one of them is still there.
    bool DeleteAll();

    void SetBufferAllocator(BufferAllocator allocator) { allocate_ = std::move(allocator); }

private:
    bool Append(const std::string& path, const LibraryObject& object);
    bool ReadHeaderAndIndex(ByteSource& source);

    LibraryFiles& files_;
    ConverterMessages& messages_;
    BufferAllocator allocate_;
    // Reused by each write and removal.
    LibraryHeader header_{};
    std::array<std::uint8_t, kIndexSize> index_{};
    std::vector<std::uint8_t> copyBuffer_;
};

}  // namespace aerolane::planewright
