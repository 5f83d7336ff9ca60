/*
 * Builds the path of a class library, loads its header and index into the object's reused buffers,
 * and deletes the libraries of all classes.
 */
#include "planewright/conversion/class_libraries.h"

#include <cstdio>
#include <limits>
#include <new>
#include <stdexcept>

#include "planewright/core/converter_paths.h"

namespace aerolane::planewright {

std::string ClassLibraryPath(int classNumber) {
    std::array<char, 64> name{};
    std::snprintf(name.data(), name.size(), kClassLibraryFormat, kSceneryFolder,  // NOLINT
                  classNumber);
    return name.data();
}

ClassLibraries::ClassLibraries(LibraryFiles& files, ConverterMessages& messages)
    : files_(files),
      messages_(messages),
      allocate_([](std::vector<std::uint8_t>& buffer, std::size_t size) {
          // Running out of memory becomes a false result, so callers of the allocator need no
          // exception handling for it.
          try {
              buffer.resize(size);
              return true;
          } catch (const std::bad_alloc&) {
              return false;
          } catch (const std::length_error&) {
              return false;
          }
      }) {}

bool ClassLibraries::ReadHeaderAndIndex(ByteSource& source) {
    // The buffers are valid only after true: when the index read fails, the header has already
    // been overwritten.
    return source.Size() >= kEmptyLibrarySize && source.ReadAt(0, header_) &&
           source.ReadAt(kIndexOffset, index_);
}

bool ClassLibraries::DeleteAll() {
    bool allGone = true;
    for (int classNumber = 0; classNumber < kClassCount; ++classNumber) {
        // Delete stands before the && so that one failure does not skip the remaining classes.
        allGone = files_.Delete(ClassLibraryPath(classNumber)) && allGone;
    }
    return allGone;
}

}  // namespace aerolane::planewright
