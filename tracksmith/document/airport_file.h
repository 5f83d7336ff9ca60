// Reading and writing airport traffic files (".st"): the 280-byte header, then
// 32 singly linked record chains through file offsets.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "common/byte_stream.h"
#include "common/disk_file.h"
#include "tracksmith/document/tracksmith_doc.h"

namespace aerolane::tracksmith {

// What reading found. The application shows IDS_FILE_DAMAGED (OK/Cancel)
// when ShowDamagedNote(), then IDS_FILE_EMPTY (OK/Cancel) when Empty(), and
// opens the document only when Opened(); an io_error is reported with
// io_message instead, running out of memory with its own message.
struct ReadResult {
    std::size_t objectsRead = 0;
    // Something was cut: the user is told once (IDS_FILE_DAMAGED).
    bool damaged = false;
    std::string firstDamage;  // where and what, for tools and logs
    // Memory ran out: reading stopped part way. The document holds only part
    // of the file, so it must never be shown or saved over the file.
    bool outOfMemory = false;
    // The file could not be opened or read at all.
    bool ioError = false;
    std::string ioMessage;

    // No object could be read: the document is not opened (IDS_FILE_EMPTY).
    bool Empty() const { return objectsRead == 0 && !outOfMemory && !ioError; }
    bool ShowDamagedNote() const { return damaged && !outOfMemory && !ioError; }
    // The document holds the file and can be shown.
    bool Opened() const { return !ioError && !outOfMemory && objectsRead > 0; }
};

// What reading a file may cost: the objects read (each its in-memory head of
// TrafficObject::kDataOffset bytes plus its data) take at most this many
// times the file's size. Records may lie inside each other's bytes and many
// lists may lead to the same records, so without a bound a small file could
// ask for any amount of memory; a record that would pass it is damage.
inline constexpr std::uint64_t kReadCostFactor = 4;

// Airport identifier from a file title ("_lipz_north.st" and "LIPZ.st" give
// "LIPZ").
std::string IcaoIdFromTitle(std::string_view title);

// Fills `doc` (cleared first) from `source`. `title` is the file's name as the
// file system gives it. The list counts are recounted from the records read;
// a stored count that disagrees is reported as damage.
ReadResult ReadAirportFile(ByteSource& source, std::string_view title, CTracksmithDoc& doc);

// Where the reader gets each object's memory; a null result (or std::bad_alloc)
// stops reading as out of memory. TrafficObject::Create unless given.
using ObjectAllocator = std::function<TrafficObjectPtr(std::uint32_t dataSize)>;
ReadResult ReadAirportFile(ByteSource& source, std::string_view title, CTracksmithDoc& doc,
                           const ObjectAllocator& allocate);
ReadResult ReadAirportFile(const std::filesystem::path& path, CTracksmithDoc& doc,
                           const ObjectAllocator& allocate = {});

// Writes the whole document to an empty sink: header, then each list's
// records in reverse list order, list 0 first, all with extended heads.
bool WriteAirportFile(ByteSink& sink, CTracksmithDoc& doc);

// Writes `object` and every object behind it in its list; `slot` receives the
// offset of the record written for `object`.
bool WriteRecordChain(ByteSink& sink, std::uint32_t& slot, TrafficObject* object);

// WriteAirportFile through SafeSave; clears the modified flag on success.
SaveResult SaveAirportFile(const std::filesystem::path& path, CTracksmithDoc& doc);

}  // namespace aerolane::tracksmith
