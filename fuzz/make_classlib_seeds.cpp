// Seeds for fuzz_class_library: libraries written by Write object and
// changed by Remove object, one per file in the folder given.
#include <string>
#include <vector>

#include "fuzz/seed_folder.h"
#include "planewright/conversion/class_libraries.h"
#include "planewright/tests/classlib_fakes.h"

namespace {

using namespace aerolane::planewright;

// Swallows the converter's messages, since the generator needs only the library files. Main writes
// objects through ClassLibraries into files held in memory, then copies the resulting library to
// the seed folder. Lists with more than one slot are saved a second time after an object is
// removed, which makes five seeds in all.
class NoMessages final : public ConverterMessages {
public:
    void Show(ConverterString, ConverterString, const std::string&, const std::string*,
              int) override {}
    void ShowPlain(ConverterString, ConverterString) override {}
};

}  // namespace

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_classlib_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    testing::ClasslibMemoryFiles files;
    NoMessages messages;
    ClassLibraries libraries(files, messages);
    const std::vector<std::uint8_t> body(40, 0x22);
    int written = 0;
    // The counter runs on across the slot lists, so no seed overwrites an earlier one. The library
    // must already exist, because at throws for a missing path.
    auto save = [&](int classNumber) {
        aerolane::fuzz::WriteSeed(*folder / ("library" + std::to_string(written++)),
                                  files.files.at(ClassLibraryPath(classNumber)));
    };
    for (const auto& slots : std::vector<std::vector<int>>{{1}, {1, 2, 3}, {2, 1, 1, 5}}) {
        // Each list starts without the previous library, which has the same class and so the same
        // path.
        files.files.clear();
        for (const int slot : slots) {
            LibraryObject object;
            object.classNumber = 3;
            object.slot = slot;
            object.title = "T" + std::to_string(slot);
            object.body = body;
            libraries.WriteObject(object, {});
        }
        save(3);
        if (slots.size() > 1) {
            libraries.RemoveObject(3, 2);
            save(3);
        }
    }
    return 0;
}
