// Feeds arbitrary registry and area index files to the converter's registry:
// the summary reads both, the registry opens, loads, numbers and saves what
// it read. Every record must come back from the saved file as it was loaded,
// and the saved area index must read back with one slot per record.
#include <cstdint>
#include <map>
#include <string>

#include "fuzz/registry_fuzz_input.h"
#include "fuzz/require.h"
#include "planewright/registry/area_index.h"
#include "planewright/registry/converted_registry.h"
#include "planewright/registry/registry_summary.h"

namespace {

using aerolane::fuzz::Require;
using namespace aerolane;
using namespace aerolane::planewright;

// The registry and area index live as byte vectors in a map keyed by path, which serves as the
// converter's whole file system. The target first summarises the two input files, then opens and
// loads the registry from the same storage and compares the records. Saving replaces both files,
// and the target decodes them again to compare with what was loaded. Reset comes last because it
// empties the files that the earlier checks read.
class FuzzRegistryStorage final : public RegistryStorage {
public:
    std::optional<std::vector<std::uint8_t>> Read(const std::string& path) override {
        const auto it = files.find(path);
        return it == files.end() ? std::nullopt : std::optional(it->second);
    }
    bool Replace(const std::string& path, ByteSpan bytes) override {
        // Indexing the map creates a missing file, so Replace also serves for the first write.
        files[path].assign(bytes.begin(), bytes.end());
        return true;
    }
    std::vector<std::string> ListFiles(const std::string& folder) override {
        std::vector<std::string> names;
        for (const auto& [path, bytes] : files) {
            // Lists direct children only. The folder must end in its backslash: with "A\" the path
            // "A\x" gives "x" and "A\b\x" is skipped, but with "A" the backslash after it would
            // hide both.
            if (path.starts_with(folder) && path.find('\\', folder.size()) == std::string::npos) {
                names.push_back(path.substr(folder.size()));
            }
        }
        return names;
    }
    bool Delete(const std::string& path) override { return files.erase(path) > 0; }

    std::map<std::string, std::vector<std::uint8_t>> files;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::RegistryFuzzInput input = fuzz::SplitRegistryInput({data, size});
    FuzzRegistryStorage storage;
    storage.files[kRegistryPath] = input.registry;
    storage.files[kAreaIndexPath] = input.areaIndex;

    const RegistrySummary summary = SummarizeRegistry(storage);
    FormatRegistryText(summary);
    FormatRegistryJson(summary);
    // Sizes are unsigned, so a registry no longer than its header must give 0 here rather than
    // wrap.
    const std::size_t tail = input.registry.size() > kRegistryHeaderSize
                                 ? input.registry.size() - kRegistryHeaderSize
                                 : 0;
    // Rounds up, so a cut-off last record still counts as one. For a record size R, a tail of 0
    // gives 0, R gives 1 and R + 1 gives 2.
    Require(summary.records.size() == (tail + kConvertedRecordSize - 1) / kConvertedRecordSize);

    ConvertedRegistry registry(storage);
    Require(registry.Open());
    Require(registry.LoadConvertedList());
    const std::vector<ConvertedRecord> loaded = registry.Records();
    Require(loaded == summary.records);
    const std::vector<std::string> labels = registry.Labels();
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        Require(LabelTitle(labels[i]) == loaded[i].title);
        Require(loaded[i].title.size() <= kTitleMaxLength);
    }
    for (int c = 0; c < kClassCount; ++c) {
        // Arbitrary records may leave a class without a free serial, so failure is allowed, but it
        // must be reported as -1.
        const SerialResult serial = registry.NextFreeSerial(c);
        Require(serial.Ok() ? serial.serial >= 1 && serial.serial <= kMaxSerial
                            : serial.serial == -1);
    }

    Require(registry.SaveAll() == SaveStatus::kSaved);
    const std::vector<std::uint8_t> saved = storage.files[kRegistryPath];
    // A partial last record in the input is written back at full size, so the saved file can be
    // longer than the one read.
    Require(saved.size() == kRegistryHeaderSize + loaded.size() * kConvertedRecordSize);
    Require(DecodeConvertedRecords(saved) == loaded);
    Require(DecodeRegistryHeader(saved) == registry.Header());
    const auto groups = ParseAreaIndex(storage.files[kAreaIndexPath], nullptr);
    Require(groups.has_value());
    std::size_t slots = 0;
    for (const AreaGroup& group : *groups) {
        slots += group.slots.size();
    }
    // Groups may be split in any way; it is the total of their slots that has to match the
    // records.
    Require(slots == loaded.size());

    registry.Reset();
    // After a reset the registry is a bare header and the area index a single group header with no
    // slots.
    Require(storage.files[kRegistryPath].size() == kRegistryHeaderSize);
    Require(storage.files[kAreaIndexPath].size() == kAreaGroupHeaderSize);
    return 0;
}
