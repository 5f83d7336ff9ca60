/*
 * Checks how paths are derived from configuration text: one test joins a config file's folder with
 * a key's value, the other follows a model.cfg to the model it names. The first parses its text
 * directly, while the second serves files from DiscoveryFakeFiles, whose record of reads also
 * shows which paths were not opened.
 */
#include "planewright/discovery/aircraft_config.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/private_profile.h"
#include "planewright/core/aircraft_record.h"
#include "planewright/tests/discovery_fake_files.h"

namespace aerolane::planewright {
namespace {

using testing::DiscoveryFakeFiles;

TEST(DiscoveryConfig, FolderPathOfAValue) {
    const PrivateProfile config =
        PrivateProfile::Parse("[fltsim.0]\ntexture=klm\nmodel=\nsim=B737\n[fltsim.1]\ntitle=x\n");
    const std::string cfg = "Aircraft\\B737\\aircraft.cfg";
    struct Case {
        const char* section;
        const char* key;
        const char* prefix;
        const char* suffix;
        const char* expected;
    };
    // The result is the config path up to its last backslash, then prefix, value and suffix. An
    // empty value adds nothing, so "model=" still yields the folder "model." with its dot.
    for (const Case c : {
             Case{"fltsim.0", "texture", "texture.", "\\", "Aircraft\\B737\\texture.klm\\"},
             Case{"fltsim.0", "model", "model.", "\\model.cfg",
                  "Aircraft\\B737\\model.\\model.cfg"},
             Case{"fltsim.0", "sim", "", ".air", "Aircraft\\B737\\B737.air"},
             // An absent key reads "??" and leads nowhere.
             Case{"fltsim.1", "texture", "texture.", "\\", "Aircraft\\B737\\texture.??\\"},
         }) {
        EXPECT_EQ(FolderPathOfValue(config, cfg, c.section, c.key, c.prefix, c.suffix), c.expected)
            << c.section << " " << c.key;
    }
    // Without a backslash in the config path there is no folder part, so the result starts with
    // the prefix.
    EXPECT_EQ(FolderPathOfValue(config, "aircraft.cfg", "fltsim.0", "sim", "", ".air"), "B737.air");
    const PrivateProfile longValue =
        PrivateProfile::Parse("[fltsim.0]\ntexture=" + std::string(300, 'x') + "\n");
    // Uncut, this path would have 14 + 8 + 300 + 1 = 323 characters; the result has to stop at
    // kPathMaxLength.
    EXPECT_EQ(FolderPathOfValue(longValue, cfg, "fltsim.0", "texture", "texture.", "\\").size(),
              kPathMaxLength);
}

TEST(DiscoveryConfig, ModelPathFollowsNormalOrAlias) {
    DiscoveryFakeFiles files;
    files.files = {
        {"Aircraft\\B737\\model\\model.cfg", "[models]\nnormal=B737\n"},
        {"Aircraft\\B737F\\model\\model.cfg", "[fltsim]\nalias=B737\\model\n"},
        {"Aircraft\\Short\\model\\model.cfg", "[fltsim]\nalias=Other\n"},
        {"Aircraft\\Other\\model.cfg", "[models]\nnormal=OtherModel\n"},
        {"Aircraft\\Far\\model\\model.cfg", "[fltsim]\nalias=Shared\\Jet\n"},
        {"Shared\\Jet\\model.cfg", "[models]\nnormal=SharedJet\n"},
        {"Aircraft\\Lost\\model\\model.cfg", "[fltsim]\nalias=Nowhere\n"},
        {"Aircraft\\NoNormal\\model\\model.cfg", "[models]\nfancy=Fancy\n"},
        {"Aircraft\\Empty\\model\\model.cfg", "[models]\nnormal=\n"},
        {"Aircraft\\EmptyAlias\\model\\model.cfg", "[fltsim]\nalias=\n[models]\nnormal=Own\n"},
        {"Flat\\model.cfg", "[models]\nnormal=Flat\n"},
    };
    struct Case {
        const char* config;
        std::optional<std::string> expected;
    };
    // A non-empty normal is appended to the folder of the model.cfg that holds it, so an alias
    // yields a path in the target's folder. From Aircraft\Short\model\model.cfg, alias=Other leads
    // to Aircraft\Other\model.cfg, while alias=Shared\Jet is found from the root, as Aircraft
    // holds no such folder here. An empty alias counts as none and leaves the file's own normal in
    // force.
    const std::vector<Case> cases = {
        {"Aircraft\\B737\\model\\model.cfg", "Aircraft\\B737\\model\\B737"},
        {"Aircraft\\B737F\\model\\model.cfg", "Aircraft\\B737\\model\\B737"},
        {"Aircraft\\Short\\model\\model.cfg", "Aircraft\\Other\\OtherModel"},
        {"Aircraft\\Far\\model\\model.cfg", "Shared\\Jet\\SharedJet"},
        {"Aircraft\\Lost\\model\\model.cfg", std::nullopt},
        {"Aircraft\\NoNormal\\model\\model.cfg", std::nullopt},
        {"Aircraft\\Empty\\model\\model.cfg", std::nullopt},
        {"Aircraft\\EmptyAlias\\model\\model.cfg", "Aircraft\\EmptyAlias\\model\\Own"},
        {"Aircraft\\Missing\\model\\model.cfg", std::nullopt},
        {"Flat\\model.cfg", std::nullopt},  // fewer than two backslashes
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ModelPath(files, c.config), c.expected) << c.config;
    }
    // The file exists and has a normal value, so the refusal must come from the shape of the path,
    // before any read.
    EXPECT_FALSE(files.reads.contains("Flat\\model.cfg"));
}

}  // namespace
}  // namespace aerolane::planewright
