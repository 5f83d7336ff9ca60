// Writes the awkward profile files of the profile tests into a folder, as the
// seed corpus of the profile reader's fuzz target. The target takes section
// and key from the input's first two lines, so each file is also written
// behind the section and key of one of its cases.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "common/tests/profile_corpus.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_profile_seeds FOLDER\n");
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    std::filesystem::create_directories(folder);
    int index = 0;
    for (const auto& file : aerolane::testing::ProfileCorpus()) {
        const std::string prefix = std::to_string(index++) + "_";
        Write(folder / (prefix + "plain"), std::string(file.bytes));
        if (!file.strings.empty()) {
            const auto& first = file.strings.front();
            Write(folder / (prefix + "asked"), std::string(first.section) + "\n" +
                                                   std::string(first.key) + "\n" +
                                                   std::string(file.bytes));
        }
    }
    return 0;
}
