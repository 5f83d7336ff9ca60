// Writes the seed corpus of the text form's fuzz target: the sample client's
// text (argv[2]), the text dis writes for it, and the descriptor itself.
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/seed_folder.h"
#include "samples/generator/sample_client.h"
#include "tools/orbtool/core/disassembler.h"

int main(int argc, char** argv) {
    const auto folder =
        aerolane::fuzz::SeedFolder(argc, argv, "make_orb_asm_seeds FOLDER SAMPLE.orbs", 1);
    if (!folder || argc != 3) {
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    const std::string sample((std::istreambuf_iterator<char>(in)),
                             std::istreambuf_iterator<char>());
    if (!in) {
        return 2;
    }
    const std::vector<std::uint8_t> client = aerolane::samples::SampleClientDescriptor();
    aerolane::fuzz::WriteSeed(*folder / "apron_taxi.orbs", sample);
    aerolane::fuzz::WriteSeed(*folder / "apron_taxi_dis.orbs",
                              aerolane::orbtool::Disassemble(client));
    aerolane::fuzz::WriteSeed(*folder / "ApronTaxi.ORB", client);
    aerolane::fuzz::WriteSeed(*folder / "short.orbs",
                              std::string("flags activate_script\n.body\n    end\n"));
    return 0;
}
