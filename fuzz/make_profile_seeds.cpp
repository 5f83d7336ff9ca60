// Writes the awkward profile files of the profile tests into a folder, as the
// seed corpus of the profile reader's fuzz target. The target takes section
// and key from the input's first two lines, so each file is also written
// behind the section and key of one of its cases.
#include <string>

#include "common/tests/profile_corpus.h"
#include "fuzz/seed_folder.h"

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_profile_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    int index = 0;
    for (const auto& file : aerolane::testing::ProfileCorpus()) {
        const std::string prefix = std::to_string(index++) + "_";
        aerolane::fuzz::WriteSeed(*folder / (prefix + "plain"), file.bytes);
        if (!file.strings.empty()) {
            const auto& first = file.strings.front();
            aerolane::fuzz::WriteSeed(*folder / (prefix + "asked"),
                                      std::string(first.section) + "\n" + std::string(first.key) +
                                          "\n" + std::string(file.bytes));
        }
    }
    return 0;
}
