#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "tracksmith/document/tests/document_test_support.h"

namespace aerolane::tracksmith {
namespace {

namespace fs = std::filesystem;
using testing::FileBuilder;
using testing::Slot;
using testing::Track;

std::vector<std::uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DiskFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ =
            fs::temp_directory_path() /
            ("tracksmith_doc_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(DiskFileTest, SaveThenReadBackThroughTheDisk) {
    // Enough records that the reader's window moves in both directions.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    std::vector<testing::TestRecord> records;
    records.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
        records.push_back({0x0001, testing::TrackData(i, i % 7)});
    }
    file.AddList(0, records);
    file.AddList(1, {Track(-1)});
    CTracksmithDoc doc;
    ASSERT_TRUE(testing::Load(doc, file.Bytes()).Opened());
    doc.SetModifiedFlag(true);

    const fs::path path = folder_ / "_kjfk_big.st";
    const SaveResult saved = SaveAirportFile(path, doc);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(EntriesInFolder(), 1U) << "no temporary file left behind";

    CTracksmithDoc fromDisk;
    const ReadResult result = ReadAirportFile(path, fromDisk);
    ASSERT_TRUE(result.Opened());
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(result.objectsRead, 3001U);
    EXPECT_EQ(fromDisk.IcaoId(), "KJFK");
    EXPECT_EQ(testing::Tags(fromDisk, 0), testing::Tags(doc, 0));
    MemorySink again;
    ASSERT_TRUE(WriteAirportFile(again, fromDisk));
    EXPECT_EQ(again.Bytes(), Slurp(path));
}

TEST_F(DiskFileTest, SavingIntoAMissingFolderIsAnError) {
    CTracksmithDoc doc;
    doc.SetModifiedFlag(true);
    const SaveResult result = SaveAirportFile(folder_ / "missing" / "x.st", doc);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("missing"), std::string::npos) << result.error;
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DiskFileTest, OpeningAMissingFileOrAFolderIsAnIoError) {
    for (const fs::path& path : {folder_ / "absent.st", folder_}) {
        CTracksmithDoc doc;
        const ReadResult result = ReadAirportFile(path, doc);
        EXPECT_TRUE(result.ioError) << path;
        EXPECT_FALSE(result.Opened());
        EXPECT_FALSE(result.Empty()) << "not the empty-file message";
        EXPECT_FALSE(result.ioMessage.empty());
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
