// The file access of the class library code. Paths are as the converter
// writes them (backslashes, relative to the simulator's main folder); each
// implementation maps them to its files. A library is changed only by
// building its new content in a temporary file and putting that file in its
// place in one step, so a failure or an interruption leaves the old library.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "common/byte_stream.h"

namespace aerolane::planewright {

// A temporary file being written. Destroyed without ReplaceInto, it is
// deleted.
class StagedFile : public ByteSink {
public:
    // Writes out and closes the file, then puts it in place of `target`
    // (replacing it, or making it) in one step. False: `target` is as it was
    // and the temporary file is gone.
    virtual bool ReplaceInto(const std::string& target) = 0;
};

class LibraryFiles {
public:
    virtual ~LibraryFiles() = default;
    // The file opened for reading, shared with nobody while the source lives;
    // null when it cannot be opened (missing, locked, a folder).
    virtual std::unique_ptr<ByteSource> OpenForReading(const std::string& path) = 0;
    // Whether a file of that name is there, opened or not.
    virtual bool Exists(const std::string& path) = 0;
    // A new, empty file at `path`, replacing any old one; null when it cannot
    // be made.
    virtual std::unique_ptr<StagedFile> CreateTemporary(const std::string& path) = 0;
    // Deletes the file, read-only or not. True when it no longer exists
    // (also when it never did).
    virtual bool Delete(const std::string& path) = 0;

protected:
    LibraryFiles() = default;
    LibraryFiles(const LibraryFiles&) = default;
    LibraryFiles& operator=(const LibraryFiles&) = default;
};

}  // namespace aerolane::planewright
