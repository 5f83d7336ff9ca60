/*
 * Checks the reading of Wine's registry text and the simulator lookup built on it. The first tests
 * parse strings in memory and ask for values by key and name; the last writes a system.reg into a
 * temporary prefix and queries it through WineSimulatorRegistry. What cannot be read must come
 * back as nullopt, without spoiling the entries around it.
 */
#include "tracksmith/app/core/wine_registry.h"

#include <gtest/gtest.h>

#include "tracksmith/app/core/wine_simulator_registry.h"
#include "tracksmith/app/tests/temp_tree.h"

namespace aerolane::tracksmith {
namespace {

// A raw string, so the backslashes stand as they do in the file. The hex value runs over two
// lines, and AfterBlob behind it shows that reading resumes at the right place.
constexpr const char* kSystemReg = R"(WINE REGISTRY Version 2
;; All keys relative to \\Machine

#arch=win32
"Stray"="before any key"

[Software\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1] 1700000000
#time=1da2b3c4d5e6f70
"InstalledTo"="S:\\FS98"
"Quoted \"name\""="a\"b\\c"
@="the default"
"Count"=dword:00000002
"Blob"=hex:01,02,03,04,05,06,07,08,09,0a,0b,0c,0d,0e,0f,10,11,12,13,14,15,16,\
  17,18,19
"AfterBlob"="still read"

[Software\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0] 1700000001
"path"=str(2):"C:\\Program Files\\FS2000"
"Unicode"="Z\xfcrich \x6771\x4eac \xd83d\xde00 tab\tend \101"

[Software\\Odd\]Name] 1700000002
"x"="y"
)";

TEST(WineRegistry, ReadsStringValuesWithEscapesAndFoldedNames) {
    const WineRegistry reg = WineRegistry::Parse(kSystemReg);
    const std::string fs98 = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\6.1";
    const std::string fs2000 = "Software\\Microsoft\\Microsoft Games\\Flight Simulator\\7.0";
    struct Case {
        std::string key;
        std::string name;
        std::optional<std::string> value;
    };
    // Keys and names match in any case, and an empty name asks for the "@" default. Escapes become
    // UTF-8: \xfc gives c3 bc, the pair \xd83d\xde00 one four-byte character, and octal \101 is
    // 65, "A". Values that are not strings give nullopt.
    const Case cases[] = {
        {fs98, "InstalledTo", "S:\\FS98"},
        {"SOFTWARE\\microsoft\\MICROSOFT GAMES\\flight simulator\\6.1\\", "installedto",
         "S:\\FS98"},
        {fs98, "Quoted \"name\"", "a\"b\\c"},
        {fs98, "", "the default"},
        {fs98, "AfterBlob", "still read"},
        {fs98, "Count", std::nullopt},
        {fs98, "Blob", std::nullopt},
        {fs98, "Stray", std::nullopt},
        {fs2000, "path", "C:\\Program Files\\FS2000"},
        {fs2000, "Unicode", "Z\xc3\xbcrich \xe6\x9d\xb1\xe4\xba\xac \xf0\x9f\x98\x80 tab\tend A"},
        {fs2000, "InstalledTo", std::nullopt},
        {"Software\\Odd]Name", "x", "y"},
        {"Software\\Missing", "x", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reg.GetString(c.key, c.name), c.value) << c.key << " / " << c.name;
    }
    // The line before the first header adds no key.
    EXPECT_EQ(reg.KeyCount(), 3U);
}

TEST(WineRegistry, SurvivesBrokenLines) {
    const WineRegistry reg = WineRegistry::Parse(
        "[Software\\\\A] "
        "1\r\n\"ok\"=\"1\"\r\n\"open=\"x\r\n\"novalue\"=\r\n\"u\"=\"unterminated\r\n"
        "[Software\\\\B\n\"lost\"=\"z\"\n");
    EXPECT_EQ(reg.GetString("Software\\A", "ok"), "1");
    EXPECT_EQ(reg.GetString("Software\\A", "u"), std::nullopt);
    // The header of B lacks its bracket. The value below it must not fall to A, the last good key.
    EXPECT_EQ(reg.GetString("Software\\A", "lost"), std::nullopt);
}

}  // namespace
}  // namespace aerolane::tracksmith

namespace aerolane::tracksmith {
namespace {

// A value must fit the 260-byte buffer with its terminating zero; one that
// does not cannot be read, so that simulator counts as missing.
TEST(WineSimulatorRegistry, ReadsOnlyValuesThatFitTheBuffer) {
    testing::TempTree tree;
    // With its terminating zero, 259 characters fill the buffer exactly, and 260 need one byte too
    // many.
    for (const std::size_t length : {3UL, 259UL, 260UL}) {
        const std::string value = "C:\\" + std::string(length - 3, 'x');
        // The file holds the backslash doubled, as its escapes require, so the value read back has
        // the wanted length. Each round overwrites the file, and a new registry object reads it.
        tree.File("prefix/system.reg",
                  "WINE REGISTRY Version 2\n[Software\\\\Microsoft\\\\Microsoft Games\\\\Flight "
                  "Simulator\\\\6.1] 1\n\"InstalledTo\"=\"" +
                      std::string("C:\\\\") + value.substr(3) + "\"\n");
        const WineSimulatorRegistry registry(tree.Root() / "prefix");
        const auto fs98 = registry.Query(Simulator::kFs98);
        EXPECT_EQ(fs98.has_value(), length < kRegistryValueBuffer) << length;
        if (fs98) {
            EXPECT_EQ(fs98->registryValue, value);
            EXPECT_TRUE(fs98->folder.empty());  // no dosdevices link for C:
        }
        // This key is never written, so the other simulator stays missing in each round.
        EXPECT_FALSE(registry.Query(Simulator::kFs2000).has_value());
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
