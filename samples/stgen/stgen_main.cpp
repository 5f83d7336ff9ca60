// stgen: writes sample airport files and the sample simulator folder.
//   stgen airport ICAO OUT.st
//   stgen small OUT.st [--seed S]
//   stgen large N OUT.st [--seed S]
//   stgen samples N OUT.st [--seed S]
//   stgen simulator DIR
//   stgen client OUT.ORB
#include <CLI/CLI.hpp>

#include <cstdint>
#include <exception>
#include <iostream>
#include <string>

#include "samples/generator/airport_generator.h"
#include "samples/generator/sample_client.h"
#include "samples/generator/sample_simulator.h"

namespace {

using aerolane::samples::AirportDescription;

// Generates the airport in memory before touching the disk, so a refused description leaves an
// existing output file alone. The folder of `out` must already exist.
void WriteAirport(const AirportDescription& description, const std::string& out) {
    const auto airport = aerolane::samples::GenerateAirport(description);
    aerolane::samples::WriteFileBytes(out, airport.bytes);
    std::cout << out << ": " << airport.objects.size() << " objects, " << airport.totalSampleBlocks
              << " sample blocks, " << airport.bytes.size() << " bytes\n";
}

// Declares the subcommands, parses the command line and runs the one that was chosen. The options
// write straight into the locals below, and several subcommands share out, count and seed.
int Run(int argc, char** argv) {
    CLI::App app{
        "Writes deterministic sample airport files (.st) and the sample simulator folder."};
    // Exactly one subcommand is required. This is what makes the shared locals unambiguous and
    // guarantees that one branch of the chain below runs.
    app.require_subcommand(1);

    std::string icao;
    std::string out;
    std::size_t count = 0;
    // Stays at 1 when --seed is left out, so repeated runs without the option use the same seed.
    std::uint32_t seed = 1;
    std::string folder;

    CLI::App* airport = app.add_subcommand("airport", "write one sample airport");
    airport->add_option("ICAO", icao, "LIPZ, EDDF, KBOS or LOWI")->required();
    airport->add_option("OUT", out, "output file")->required();

    CLI::App* small = app.add_subcommand("small", "write a small airport of about 2 KB");
    small->add_option("OUT", out, "output file")->required();
    small->add_option("--seed", seed, "random seed");

    CLI::App* large = app.add_subcommand("large", "write an airport with N objects");
    large->add_option("N", count, "number of objects")->required();
    large->add_option("OUT", out, "output file")->required();
    large->add_option("--seed", seed, "random seed");

    CLI::App* samples =
        app.add_subcommand("samples", "write an airport whose tracks hold at least N samples");
    samples->add_option("N", count, "number of sample blocks")->required();
    samples->add_option("OUT", out, "output file")->required();
    samples->add_option("--seed", seed, "random seed");

    CLI::App* simulator = app.add_subcommand("simulator", "write the sample simulator folder");
    simulator->add_option("DIR", folder, "simulator main folder")->required();

    CLI::App* client =
        app.add_subcommand("client", "write the sample client descriptor of the hub");
    client->add_option("OUT", out, "output file (.ORB)")->required();

    // On a parse error or a help request this macro prints the text and returns CLI11's exit code
    // from Run, so such cases never reach the handler in main.
    CLI11_PARSE(app, argc, argv);

    if (airport->parsed()) {
        WriteAirport(aerolane::samples::SampleAirport(icao), out);
    } else if (small->parsed()) {
        WriteAirport(aerolane::samples::SmallAirport(seed), out);
    } else if (large->parsed()) {
        WriteAirport(aerolane::samples::LargeAirport(count, seed), out);
    } else if (samples->parsed()) {
        WriteAirport(aerolane::samples::AirportWithSamples(count, seed), out);
    } else if (client->parsed()) {
        aerolane::samples::WriteFileBytes(out, aerolane::samples::SampleClientDescriptor());
        std::cout << out << '\n';
    } else if (simulator->parsed()) {
        // The whole folder is written before the loop starts, so paths are listed only if every
        // file succeeded.
        for (const auto& file : aerolane::samples::WriteSampleSimulator(folder)) {
            std::cout << file.generic_string() << '\n';
        }
    }
    return 0;
}

}  // namespace

// Failures while generating or writing, such as an unknown ICAO code or a file that cannot be
// created, arrive here as exceptions and become one line on stderr and exit code 1.
int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "stgen: " << error.what() << '\n';
        return 1;
    }
}
