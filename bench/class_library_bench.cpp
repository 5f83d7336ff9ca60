// Appending one aircraft of realistic size (a 40 KB body) to a class library
// that already holds 200, against copying that library file once in the same
// run (read, written to a new file, synced, renamed into place, as the write
// does). Counter copies = append time / copy time; the goal is at most 3: a
// write costs the library once plus its temporary file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "planewright/conversion/class_libraries.h"
#include "planewright/conversion/folder_library_files.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using namespace aerolane::planewright;

constexpr int kObjects = 200;
constexpr std::size_t kBodySize = std::size_t{40} * 1024;

// WriteObject needs somewhere to send its messages; both overrides drop them, so no output or
// dialog adds to the timed append.
class BenchMessages final : public ConverterMessages {
public:
    void Show(ConverterString, ConverterString, const std::string&, const std::string*,
              int) override {}
    void ShowPlain(ConverterString, ConverterString) override {}
};

// Class number 3 is what ties these objects to VEXOTr03.BGL, the file the benchmark copies and
// restores; change one and the other has to follow. The slot also goes into the title, so no two
// objects share one.
LibraryObject Aircraft(int slot, const std::vector<std::uint8_t>& body) {
    LibraryObject object;
    object.classNumber = 3;
    object.slot = slot;
    object.title = "Boeing 747-400 Aerolane " + std::to_string(slot);
    object.body = body;
    return object;
}

std::vector<std::uint8_t> ReadAll(const fs::path& path) {
    std::vector<std::uint8_t> bytes(fs::file_size(path));
    std::FILE* in = std::fopen(path.c_str(), "rb");
    const std::size_t got = std::fread(bytes.data(), 1, bytes.size(), in);
    std::fclose(in);
    bytes.resize(got);
    return bytes;
}

// Allocating the buffer and reading the source are part of the floor's time, as the caller times
// the whole call. The rename replaces the copy left by the previous iteration.
void CopyFile(const fs::path& from, const fs::path& to) {
    const std::vector<std::uint8_t> bytes = ReadAll(from);
    const fs::path temporary = to.string() + ".copy";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    // Empties stdio's buffer into the kernel first; fsync alone would sync only what had already
    // left that buffer.
    std::fflush(out);
    ::fsync(fileno(out));
    std::fclose(out);
    fs::rename(temporary, to);
}

double Seconds(Clock::duration d) {
    return std::chrono::duration<double>(d).count();
}

void BM_AppendToLibraryOf200(benchmark::State& state) {
    const fs::path root =
        fs::temp_directory_path() / ("classlib-bench-" + std::to_string(getpid()));
    const fs::path scenery = root / "ORB" / "Aerlan" / "Scenery";
    fs::create_directories(scenery);
    FolderLibraryFiles files(root);
    BenchMessages messages;
    ClassLibraries libraries(files, messages);
    const std::vector<std::uint8_t> body(kBodySize, 0x22);
    // Fills slots 1 to 200, about 8.2 MB of bodies (200 x 40,960 bytes), and leaves slot 201 free
    // for the timed append.
    for (int slot = 1; slot <= kObjects; ++slot) {
        libraries.WriteObject(Aircraft(slot, body), {});
    }
    const fs::path library = scenery / "VEXOTr03.BGL";
    const fs::path pristine = root / "pristine.BGL";
    fs::copy_file(library, pristine);
    const fs::path copy = root / "copy.BGL";

    double ours = 0;
    double floor = 0;
    for (auto _ : state) {  // NOLINT(clang-analyzer-deadcode.DeadStores)
        // Puts the library back to 200 objects before each append. Without it the second iteration
        // would write slot 201 into a file that already has it, which is no longer the append
        // being measured. It stays outside both timed spans.
        fs::copy_file(pristine, library, fs::copy_options::overwrite_existing);
        const auto t0 = Clock::now();
        CopyFile(library, copy);
        const auto t1 = Clock::now();
        const bool written = libraries.WriteObject(Aircraft(kObjects + 1, body), {});
        const auto t2 = Clock::now();
        if (!written) {
            state.SkipWithError("the write failed");
            // Leaves the loop instead of returning, so that the temporary folder is still removed
            // below.
            break;
        }
        floor += Seconds(t1 - t0);
        ours += Seconds(t2 - t1);
    }
    state.counters["copies"] = ours / floor;
    state.counters["library_MB"] = static_cast<double>(fs::file_size(pristine)) / 1e6;
    std::error_code ec;
    fs::remove_all(root, ec);
}
// The time the framework prints per iteration also covers the restoring copy and the floor; only
// the "copies" counter sets the append apart.
BENCHMARK(BM_AppendToLibraryOf200)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
