// Writes the seed corpus of the client descriptor fuzz target
// (fuzz/client_seeds.h).
#include <string>

#include "fuzz/client_seeds.h"
#include "fuzz/seed_folder.h"

int main(int argc, char** argv) {
    const auto folder = aerolane::fuzz::SeedFolder(argc, argv, "make_client_seeds FOLDER");
    if (!folder) {
        return 2;
    }
    const std::vector<std::vector<std::uint8_t>> seeds = aerolane::fuzz::ClientSeeds();
    for (std::size_t i = 0; i < seeds.size(); ++i) {
        aerolane::fuzz::WriteSeed(*folder / ("clients" + std::to_string(i)), seeds[i]);
    }
    return 0;
}
