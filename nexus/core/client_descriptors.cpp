/*
 * Finds client descriptor files, keeps one record per accepted file and moves clients between
 * idle, loaded and active. ScanDescriptors fills the table and path block that Grow reserves;
 * RunActivationCheck later compares the records with the host values and calls ActivateClient or
 * DeactivateClient, which load, run and free the bodies. Records live in a block that may move
 * when a script runs, so methods work on copies from Record, write them back with StoreRecord and
 * read again after a script. bodySizes_ runs parallel to the table, and pathUsed_ marks the end of
 * the stored paths.
 */
#include "nexus/core/client_descriptors.h"

#include <array>
#include <cstring>
#include <new>
#include <string>

#include "common/ascii_case.h"
#include "nexus/core/activation_conditions.h"

namespace aerolane::nexus {

namespace flags = descriptor_flags;
namespace state = client_state;

// Counts the matches first so that Grow can reserve for all of them, fills the records in a second
// pass and activates last. Gives 0 when Grow fails and 1 when nothing matches; otherwise -1 if a
// client from this scan or an earlier one needs the periodic check, else 1.
std::int32_t ClientDescriptors::ScanDescriptors(const char* folder) {
    const std::string prefix = folder == nullptr ? "" : folder;
    const std::string pattern = prefix + kDescriptorPattern;
    std::size_t found = 0;
    parts_.files.FindFiles(pattern.c_str(), [&found](const char* /*name*/) {
        ++found;
        return true;
    });
    if (found == 0) {
        return 1;
    }
    if (!Grow(found)) {
        return 0;
    }

    // No script runs during this pass, so the blocks stay where they are.
    const std::size_t limit = count_ + found;
    std::size_t index = count_;
    std::size_t writeAt = pathUsed_;
    parts_.files.FindFiles(pattern.c_str(), [&](const char* name) {
        if (index >= limit) {
            return false;
        }
        const std::string path = prefix + name;
        if (path.size() + 1 > kPathReserve) {
            return true;  // would overrun what was reserved for it
        }
        const std::optional<DescriptorHeader> header = ReadHeader(path.c_str());
        if (!header) {
            return true;
        }
        const auto at = static_cast<Address>(pathBlock_ + writeAt);
        std::uint8_t* text = parts_.blocks.Bytes(at, path.size() + 1);
        if (text == nullptr) {
            return true;
        }
        std::memcpy(text, path.c_str(), path.size() + 1);
        writeAt += path.size() + 1;

        ClientRecord record{};
        record.conditions = header->conditions;
        record.path = at;
        std::uint32_t& descriptorFlags = record.conditions.descriptorFlags;
        // Only marked here: ActivateClient reads through Record, which refuses an index at or
        // above count_, and count_ is not raised until the pass ends.
        if ((descriptorFlags & flags::kActivateAtDiscovery) != 0) {
            descriptorFlags |= flags::kPendingActivation;
        }
        if ((descriptorFlags & flags::kNoPeriodicCheck) == 0) {
            needsPeriodicCheck_ = true;
        }
        StoreRecord(index, record);
        ++index;
        return true;
    });
    // Rejected files and files gone since the count leave no empty record.
    count_ = index;
    pathUsed_ = writeAt;
    // Grow reserved this capacity, so the resize does not allocate; new entries start at 0.
    bodySizes_.resize(count_);
    if (const Address table = parts_.blocks.Resize(table_, count_ * kClientRecordSize, true);
        table != 0) {
        table_ = table;
    }
    // Records hold absolute path addresses and the result is not used here, so the block has to
    // stay where it is.
    parts_.blocks.Resize(pathBlock_, pathUsed_, false);

    // Old records too: a script may have left one pending.
    for (std::size_t i = 0; i < count_; ++i) {
        std::optional<ClientRecord> record = Record(i);
        if (record && (record->conditions.descriptorFlags & flags::kPendingActivation) != 0) {
            // Cleared and stored before the activation, so a scan started by the client's script
            // does not activate it again.
            record->conditions.descriptorFlags &= ~flags::kPendingActivation;
            StoreRecord(i, *record);
            ActivateClient(i);
        }
    }
    return needsPeriodicCheck_ ? -1 : 1;
}

// Makes room for `found` more records, paths and body sizes without changing count_. On false the
// old records stay usable: the first call keeps both blocks or neither, and a later one may keep a
// larger table with nothing new in it.
bool ClientDescriptors::Grow(std::size_t found) {
    const std::size_t newCount = count_ + found;
    try {
        bodySizes_.reserve(newCount);
    } catch (const std::bad_alloc&) {
        return false;
    }
    if (pathBlock_ == 0) {
        const Address table = parts_.blocks.Allocate(newCount * kClientRecordSize);
        const Address paths = table == 0 ? 0 : parts_.blocks.Allocate(kPathReserve * found);
        if (paths == 0) {
            if (table != 0) {
                parts_.blocks.Free(table);
            }
            return false;
        }
        table_ = table;
        pathBlock_ = paths;
        pathUsed_ = 0;
        return true;
    }
    const Address table = parts_.blocks.Resize(table_, newCount * kClientRecordSize, true);
    if (table == 0) {
        return false;
    }
    // The table may be larger now; its records are intact either way.
    table_ = table;
    const Address paths = parts_.blocks.Resize(pathBlock_, pathUsed_ + kPathReserve * found, true);
    if (paths == 0) {
        return false;
    }
    if (paths != pathBlock_) {
        // Paths are absolute, so each moves with its block: 0x1020 in a block at 0x1000 becomes
        // 0x3020 when the block goes to 0x3000. This needs the new table_ and the old pathBlock_.
        for (std::size_t i = 0; i < count_; ++i) {
            std::optional<ClientRecord> record = Record(i);
            if (record) {
                record->path = static_cast<Address>(record->path - pathBlock_ + paths);
                StoreRecord(i, *record);
            }
        }
        pathBlock_ = paths;
    }
    return true;
}

// Gives a copy, so a change counts only after StoreRecord, and a copy held while a script runs may
// be out of date.
std::optional<ClientRecord> ClientDescriptors::Record(std::size_t index) {
    if (index >= count_) {
        return std::nullopt;
    }
    const std::uint8_t* bytes = parts_.blocks.Bytes(
        static_cast<Address>(table_ + index * kClientRecordSize), kClientRecordSize);
    if (bytes == nullptr) {
        return std::nullopt;
    }
    ClientRecord record{};
    std::memcpy(&record, bytes, sizeof(record));
    return record;
}

// Does not test index against count_, since ScanDescriptors stores new records before it raises
// count_. When the blocks give no bytes, the write is silently dropped.
void ClientDescriptors::StoreRecord(std::size_t index, const ClientRecord& record) {
    std::uint8_t* bytes = parts_.blocks.Bytes(
        static_cast<Address>(table_ + index * kClientRecordSize), kClientRecordSize);
    if (bytes != nullptr) {
        std::memcpy(bytes, &record, sizeof(record));
    }
}

// The view points into the path block and must not outlive a move of it, so LoadBody and Note copy
// the text. The result is empty when the path starts outside the used part or has no terminating
// zero before its end.
std::string_view ClientDescriptors::Path(std::size_t index) {
    const std::optional<ClientRecord> record = Record(index);
    const Address end = static_cast<Address>(pathBlock_ + pathUsed_);
    if (!record || record->path < pathBlock_ || record->path >= end) {
        return {};
    }
    const std::size_t room = end - record->path;
    const auto* text = reinterpret_cast<const char*>(parts_.blocks.Bytes(record->path, room));
    if (text == nullptr) {
        return {};
    }
    const void* nul = std::memchr(text, 0, room);
    return nul == nullptr ? std::string_view{} : std::string_view(text);
}

// Reads just the fixed-size head; the body stays on disk until LoadBody. A short file and any
// verdict but kAccepted give nothing, so the scan makes no record.
std::optional<DescriptorHeader> ClientDescriptors::ReadHeader(const char* path) {
    const std::unique_ptr<DescriptorFile> file = parts_.files.Open(path);
    if (!file) {
        return std::nullopt;
    }
    std::array<std::uint8_t, kDescriptorHeaderSize> bytes{};
    if (file->Read(bytes) != bytes.size()) {
        return std::nullopt;
    }
    const JudgedHeader judged = JudgeDescriptorHeader(bytes);
    if (judged.verdict != HeaderVerdict::kAccepted) {
        return std::nullopt;
    }
    return judged.header;
}

// A bodyOffset beyond the file's end is a body that cannot be loaded: the
// client stays inactive and the next check tries again. One at the very end
// gives an empty body, in which no script can start.
bool ClientDescriptors::LoadBody(std::size_t index) {
    std::optional<ClientRecord> record = Record(index);
    if (!record) {
        return false;
    }
    const std::string path(Path(index));
    const std::unique_ptr<DescriptorFile> file =
        path.empty() ? nullptr : parts_.files.Open(path.c_str());
    if (!file) {
        return false;
    }
    const std::optional<std::uint32_t> fileSize = file->Size();
    const std::uint32_t bodyOffset = record->conditions.bodyOffset;
    if (!fileSize || bodyOffset > *fileSize || !file->Seek(bodyOffset)) {
        return false;
    }
    // bodyOffset is at most the file size here, so this cannot wrap: a 1000-byte file with offset
    // 400 has a 600-byte body.
    const std::uint32_t size = *fileSize - bodyOffset;
    const Address body = parts_.blocks.Allocate(size);
    if (body == 0) {
        return false;
    }
    std::uint8_t* bytes = size == 0 ? nullptr : parts_.blocks.Bytes(body, size);
    if (size != 0 && (bytes == nullptr || file->Read({bytes, size}) != size)) {
        parts_.blocks.Free(body);
        return false;
    }
    // Stored only once the whole body is read, so each failure above leaves the record as it was.
    record->body = body;
    record->state |= state::kBodyLoaded;
    bodySizes_[index] = size;
    StoreRecord(index, *record);
    return true;
}

ScriptBounds ClientDescriptors::BodyBounds(std::size_t index) {
    const std::optional<ClientRecord> record = Record(index);
    if (!record || record->body == 0) {
        return {};
    }
    return {record->body, static_cast<Address>(record->body + bodySizes_[index])};
}

// offset counts from the start of the body; in a 600-byte body 599 is the last one accepted.
void ClientDescriptors::RunBodyScript(std::size_t index, std::uint32_t offset) {
    const std::optional<ClientRecord> record = Record(index);
    if (!record || (record->state & state::kBodyLoaded) == 0 || record->body == 0 ||
        offset >= bodySizes_[index]) {
        return;  // no body, or the script would start outside it
    }
    parts_.scripts.RunScript(static_cast<Address>(record->body + offset), BodyBounds(index));
}

void ClientDescriptors::FreeBody(std::size_t index) {
    std::optional<ClientRecord> record = Record(index);
    if (!record) {
        return;
    }
    if (record->body != 0) {
        // Threads and pending changes started from the body go with it, or
        // they would run freed memory.
        parts_.scripts.StopScriptsIn(BodyBounds(index));
        parts_.blocks.Free(record->body);
    }
    record->body = 0;
    record->state &= ~state::kBodyLoaded;
    bodySizes_[index] = 0;
    StoreRecord(index, *record);
}

// A body already loaded is kept rather than loaded a second time, which
// would lose the first.
std::int32_t ClientDescriptors::ActivateClient(std::size_t index) {
    std::optional<ClientRecord> record = Record(index);
    if (!record) {
        return 0;
    }
    if ((record->state & state::kBodyLoaded) == 0 && !LoadBody(index)) {
        return 0;
    }
    Note(HubTraceEvent::kClientActivated, index);
    if ((record->conditions.descriptorFlags & flags::kActivateScript) != 0) {
        RunBodyScript(index, record->conditions.activateScript);
    }
    // The script may have grown the table: read the record again.
    record = Record(index);
    if (record) {
        // Set after the script, so during it the client counts as loaded but not yet active.
        record->state |= state::kActive;
        StoreRecord(index, *record);
    }
    return 1;
}

// The script has to run before FreeBody, since it lies in the body. Gives 1 for any existing
// record, active or not; without a loaded body no script runs.
std::int32_t ClientDescriptors::DeactivateClient(std::size_t index) {
    std::optional<ClientRecord> record = Record(index);
    if (!record) {
        return 0;
    }
    Note(HubTraceEvent::kClientDeactivated, index);
    if ((record->conditions.descriptorFlags & flags::kDeactivateScript) != 0) {
        RunBodyScript(index, record->conditions.deactivateScript);
    }
    record = Record(index);
    if (record) {
        record->state &= ~state::kActive;
        StoreRecord(index, *record);
    }
    FreeBody(index);
    return 1;
}

// Works in two passes, so that clients whose conditions ended are deactivated before any new one
// is activated. The host values are read once, so all are judged on the same state.
void ClientDescriptors::RunActivationCheck() {
    if (!needsPeriodicCheck_) {
        return;
    }
    const std::optional<HostConditions> host = ReadHostConditions(parts_.host.DataBlock());
    if (!host) {
        return;
    }
    // Fixed before any script runs, so clients added by one are not judged until the next check.
    const std::size_t checked = count_;
    for (std::size_t i = 0; i < checked; ++i) {
        std::optional<ClientRecord> record = Record(i);
        if (!record || (record->conditions.descriptorFlags & flags::kExcluded) != 0) {
            continue;
        }
        const bool hold = ConditionsHold(record->conditions, *host);
        if (hold && record->state == 0) {
            record->state |= state::kActivationPending;
            StoreRecord(i, *record);
        } else if (!hold && record->state != 0) {
            DeactivateClient(i);
        }
    }
    // Goes from the last client to the first; the decrement inside the test lets the unsigned
    // index reach 0 and stop.
    for (std::size_t i = count_; i-- > 0;) {
        std::optional<ClientRecord> record = Record(i);
        if (record && (record->state & state::kActivationPending) != 0) {
            // Cleared before the attempt: if the body cannot be loaded the state is 0 again, and
            // the next check can retry.
            record->state &= ~state::kActivationPending;
            StoreRecord(i, *record);
            ActivateClient(i);
        }
    }
}

// Only loaded bodies have a script to run: a client whose body is not
// loaded is skipped.
void ClientDescriptors::RunSwitchOffScripts() {
    for (std::size_t i = 0; i < count_; ++i) {
        const std::optional<ClientRecord> record = Record(i);
        if (record && (record->state & state::kBodyLoaded) != 0 &&
            (record->conditions.descriptorFlags & flags::kExcluded) == 0) {
            Note(HubTraceEvent::kSwitchOffScript, i);
            // No flag guards this script; RunBodyScript refuses an offset outside the body.
            RunBodyScript(i, record->conditions.switchOffScript);
        }
    }
}

void ClientDescriptors::Note(HubTraceEvent event, std::size_t index) {
    if (parts_.trace != nullptr) {
        const std::string path(Path(index));
        parts_.trace->Note(event, static_cast<std::uint32_t>(index), 0, path.c_str());
    }
}

// Deactivates active clients and frees loaded bodies, then releases the two blocks and resets the
// fields, so that the next scan allocates afresh in Grow. The blocks go last because Record and
// Path read from them.
void ClientDescriptors::UnloadAllClients() {
    for (std::size_t i = 0; i < count_; ++i) {
        std::optional<ClientRecord> record = Record(i);
        if (!record) {
            continue;
        }
        if ((record->state & state::kActive) != 0) {
            Note(HubTraceEvent::kClientDeactivated, i);
            if ((record->conditions.descriptorFlags & flags::kDeactivateScript) != 0) {
                RunBodyScript(i, record->conditions.deactivateScript);
            }
            record = Record(i);
            if (!record) {
                continue;
            }
            record->state &= ~state::kActive;
            StoreRecord(i, *record);
        }
        if ((record->state & state::kBodyLoaded) != 0) {
            FreeBody(i);
        }
    }
    if (table_ != 0) {
        parts_.blocks.Free(table_);
    }
    if (pathBlock_ != 0) {
        parts_.blocks.Free(pathBlock_);
    }
    table_ = 0;
    pathBlock_ = 0;
    count_ = 0;
    pathUsed_ = 0;
    bodySizes_.clear();
}

// Queries 2 and 3 on a client whose body is not loaded give 0, as does an
// item the query area would place outside the body.
std::int32_t ClientDescriptors::QueryClientDescriptor(const char* path, std::uint32_t what,
                                                      Address& out) {
    if (path == nullptr) {
        return 0;
    }
    std::size_t index = 0;
    // Without a match index ends at count_, where Record gives nothing, so bodySizes_ below is not
    // indexed out of range.
    while (index < count_ && !EqualsNoCase(Path(index), path)) {
        ++index;
    }
    const std::optional<ClientRecord> record = Record(index);
    if (!record) {
        return 0;
    }
    const std::uint32_t query = record->conditions.queryOffset;
    const std::uint32_t size = bodySizes_[index];
    switch (what) {
        case 1:
            // Gives 1 even when no body is loaded; out is then 0.
            out = record->body;
            return 1;
        case 2: {
            if (query == 0 || record->body == 0 || !InRange(size, query, 4)) {
                return 0;
            }
            const std::uint8_t* at = parts_.blocks.Bytes(record->body + query, 4);
            // The u32 at the query area is an offset from the body's start: with the body at
            // 0x5000, a value of 0x80 gives 0x5080, and 0 means there is no item.
            const std::uint32_t first = at == nullptr ? 0 : LoadLEUnchecked<std::uint32_t>(at);
            if (first == 0 || first >= size) {
                return 0;
            }
            out = record->body + first;
            return 1;
        }
        case 3:
            if (query == 0 || record->body == 0 || query + 4 >= size) {
                return 0;
            }
            // This item begins right after that u32, so a query offset of 0x40 gives body + 0x44.
            out = record->body + query + 4;
            return 1;
        default:
            return 0;
    }
}

}  // namespace aerolane::nexus
