// The worked example assembled at build time is the generator's sample
// client, byte for byte.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "samples/generator/sample_client.h"

namespace aerolane::orbtool {
namespace {

TEST(SampleClient, TheAssembledTextIsTheGeneratorsDescriptor) {
    std::ifstream in(AEROLANE_ASSEMBLED_SAMPLE_CLIENT, std::ios::binary);
    ASSERT_TRUE(in) << AEROLANE_ASSEMBLED_SAMPLE_CLIENT;
    const std::vector<std::uint8_t> assembled((std::istreambuf_iterator<char>(in)),
                                              std::istreambuf_iterator<char>());
    EXPECT_EQ(assembled, samples::SampleClientDescriptor());
}

}  // namespace
}  // namespace aerolane::orbtool
