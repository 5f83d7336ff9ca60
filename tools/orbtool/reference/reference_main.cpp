// orb_reference EXAMPLE.orbs OUT.md: writes the text form's reference page.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tools/orbtool/reference/reference_page.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: orb_reference EXAMPLE.orbs OUT.md\n";
        return 4;
    }
    // Binary mode on both streams keeps the example's line endings as they are on each platform.
    std::ifstream in(argv[1], std::ios::binary);
    const std::string example((std::istreambuf_iterator<char>(in)),
                              std::istreambuf_iterator<char>());
    std::ofstream out(argv[2], std::ios::binary);
    out << aerolane::orbtool::ReferencePage(example);
    // A stream that failed to open stays failed, so one test after the work covers both files.
    if (!in || !out) {
        std::cerr << "orb_reference: cannot read " << argv[1] << " or write " << argv[2] << '\n';
        return 3;
    }
    return 0;
}
