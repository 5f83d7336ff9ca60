#include <gtest/gtest.h>
#include <windows.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "common/tests/test_run_id.h"
#include "planewright/conversion/texture_removal.h"
#include "planewright/win32/host_texture_log_win32.h"
#include "planewright/win32/texture_files_win32.h"
#include "simhost/sim_host.h"
#include "siminterface/host_services.h"

namespace aerolane::planewright {
namespace {

namespace fs = std::filesystem;
using Names = std::vector<std::string>;

// The stand-in host in a simulator folder of its own, which is the current
// directory while it lives, as the module's relative paths expect.
class TexturesInHost : public ::testing::Test {
protected:
    // The run id in the folder name keeps runs apart. The folders are made before the host that is
    // started on them.
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("planewright-textures-" + testing::TestRunId());
        fs::create_directories(folder_ / "ORB" / "Aerlan" / "Texture");
        fs::create_directories(folder_ / "ORB" / "Common");
        fs::create_directories(folder_ / "Aircraft");
        host_ = std::make_unique<simhost::Host>(folder_);
    }
    // The host goes first: its folder is the current directory while it lives, and Windows does
    // not remove a directory in use as one. The error_code overload keeps a failed cleanup from
    // throwing.
    void TearDown() override {
        host_.reset();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }
    void Write(const std::string& relative, const std::string& content) {
        std::ofstream(folder_ / relative, std::ios::binary) << content;
    }
    std::string Read(const std::string& relative) {
        std::ifstream in(folder_ / relative, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // For a missing file GetFileAttributesA returns a value with all bits set, so this gives true;
    // a false result therefore also shows that the file exists.
    static bool ReadOnly(const std::string& path) {
        return (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_READONLY) != 0;
    }

    fs::path folder_;
    std::unique_ptr<simhost::Host> host_;
    Win32TextureFiles files_;
};

// Copy overwrites an existing target and returns false for a missing source. Exists and List leave
// directories out, and List gives bare file names without the path. Deleting a file that is not
// there is harmless.
TEST_F(TexturesInHost, FilesCopyReplacingClearReadOnlyAndList) {
    Write("Aircraft/wing.bmp", "new");
    Write("ORB/Aerlan/Texture/03000500.LGO", "old");
    fs::create_directories(folder_ / "ORB" / "Aerlan" / "Texture" / "Sub");

    EXPECT_TRUE(files_.Copy("Aircraft\\wing.bmp", "ORB\\Aerlan\\Texture\\03000500.LGO"));
    EXPECT_EQ(Read("ORB/Aerlan/Texture/03000500.LGO"), "new");
    EXPECT_FALSE(files_.Copy("Aircraft\\gone.bmp", "ORB\\Aerlan\\Texture\\gone.bmp"));
    EXPECT_TRUE(files_.Exists("ORB\\Aerlan\\Texture\\03000500.LGO"));
    EXPECT_FALSE(files_.Exists("ORB\\Aerlan\\Texture\\Sub"));

    SetFileAttributesA("ORB\\Aerlan\\Texture\\03000500.LGO", FILE_ATTRIBUTE_READONLY);
    files_.ClearReadOnly("ORB\\Aerlan\\Texture\\03000500.LGO");
    EXPECT_FALSE(ReadOnly("ORB\\Aerlan\\Texture\\03000500.LGO"));

    EXPECT_EQ(files_.List("ORB\\Aerlan\\Texture\\"), Names{"03000500.LGO"});
    files_.Delete("ORB\\Aerlan\\Texture\\03000500.LGO");
    files_.Delete("ORB\\Aerlan\\Texture\\gone.bmp");
    EXPECT_TRUE(files_.List("ORB\\Aerlan\\Texture\\").empty());
}

// A value longer than the limit is cut to kTextureLogValueLength characters when read, and a key
// that was never written reads as empty.
TEST_F(TexturesInHost, LogGoesThroughTheHostsProfileServices) {
    HostTextureLog log(host_->ModuleRecord(aerolane::sim::kModuleCore));

    log.Write("DC-9_(old)__v2_", "BMP0", "03000500.LGO");
    log.Write("DC-9_(old)__v2_", "BMP1", std::string(300, 'x'));
    EXPECT_EQ(log.Read("DC-9_(old)__v2_", "BMP0", kTextureLogValueLength), "03000500.LGO");
    EXPECT_EQ(log.Read("DC-9_(old)__v2_", "BMP1", kTextureLogValueLength),
              std::string(kTextureLogValueLength, 'x'));
    EXPECT_EQ(log.Read("DC-9_(old)__v2_", "BMP2", kTextureLogValueLength), "");
    log.DeleteSection("DC-9_(old)__v2_");
    EXPECT_EQ(log.Read("DC-9_(old)__v2_", "BMP0", kTextureLogValueLength), "");

    // Two Write calls and one DeleteSection make three records; the reads add none. The section's
    // deletion is the record without a key. The size is asserted first because the lines below
    // index into the list.
    const auto& writes = host_->ProfileWrites();
    ASSERT_EQ(writes.size(), 3U);
    EXPECT_EQ(writes[0].file, "ORB\\Common\\AddBMP.LOG");
    EXPECT_EQ(writes[0].key, "BMP0");
    EXPECT_FALSE(writes[2].key.has_value());
}

// Goes through the real file attributes, so the read-only file would survive if the attribute were
// not cleared before deletion.
TEST_F(TexturesInHost, DeleteAllClearsReadOnlyFilesAndTheLog) {
    Write("ORB/Aerlan/Texture/panel.bmp", "p");
    SetFileAttributesA("ORB\\Aerlan\\Texture\\panel.bmp", FILE_ATTRIBUTE_READONLY);
    Write("ORB/Common/AddBMP.LOG", "[A]\r\nBMP0=x\r\n");

    DeleteAllTextures(files_);

    EXPECT_TRUE(files_.List("ORB\\Aerlan\\Texture\\").empty());
    EXPECT_FALSE(fs::exists(folder_ / "ORB" / "Common" / "AddBMP.LOG"));
}

// With a null module record, writing does nothing that can be read back, and reading gives an
// empty string instead of failing.
TEST_F(TexturesInHost, UnboundHostReadsNothing) {
    HostTextureLog log(nullptr);
    log.Write("A", "BMP0", "x");
    EXPECT_EQ(log.Read("A", "BMP0", kTextureLogValueLength), "");
}

}  // namespace
}  // namespace aerolane::planewright
