// Awkward private-profile files and what GetPrivateProfileStringA and
// GetPrivateProfileIntA answer for them. The linux tests hold our reader to
// these answers; the Windows build also holds the real functions to them and
// compares both across every buffer size.
#pragma once

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string_view>
#include <vector>

namespace aerolane::testing {

struct ProfileStringCase {
    std::string_view section;
    std::string_view key;
    std::string_view defaultValue;
    std::size_t size;
    std::string_view expected;  // buffer contents; the return value is its length
};

struct ProfileIntCase {
    std::string_view section;
    std::string_view key;
    std::int32_t defaultValue;
    std::uint32_t expected;
};

struct ProfileCorpusFile {
    std::string_view name;  // also the file name in the Windows comparison
    std::string_view bytes;
    std::vector<ProfileStringCase> strings;
    std::vector<ProfileIntCase> ints;
};

const std::vector<ProfileCorpusFile>& ProfileCorpus();

// Names a corpus file in test output.
inline void PrintTo(const ProfileCorpusFile& file, std::ostream* os) {
    *os << file.name;
}

}  // namespace aerolane::testing
