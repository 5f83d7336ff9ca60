// Whether the module may read memory it was only given an address for (model
// code, descriptors, resources): every page committed and readable.
#pragma once

#include <cstddef>

namespace aerolane::planewright {

bool Readable(const void* address, std::size_t length);

// Makes readable memory writable as well, page protection by page
// protection (read-only becomes read-write, execute-read execute-read-write).
// False when a page cannot be changed.
bool MakeWritable(void* address, std::size_t length);

}  // namespace aerolane::planewright
