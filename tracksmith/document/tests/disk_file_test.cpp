#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>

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

void Spit(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
              static_cast<std::streamsize>(bytes.size()));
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
    file.header().runway_slots[0] = Slot(9);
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

    CTracksmithDoc from_disk;
    const ReadResult result = ReadAirportFile(path, from_disk);
    ASSERT_TRUE(result.Opened());
    EXPECT_FALSE(result.damaged);
    EXPECT_EQ(result.objects_read, 3001U);
    EXPECT_EQ(from_disk.IcaoId(), "KJFK");
    EXPECT_EQ(testing::Tags(from_disk, 0), testing::Tags(doc, 0));
    MemorySink again;
    ASSERT_TRUE(WriteAirportFile(again, from_disk));
    EXPECT_EQ(again.Bytes(), Slurp(path));
}

TEST_F(DiskFileTest, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path path = folder_ / "lipz.st";
    const std::vector<std::uint8_t> old_bytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    Spit(path, old_bytes);

    const SaveResult result = SafeSave(path, [](ByteSink& sink) {
        const std::vector<std::uint8_t> part(5000, 0xAB);
        return sink.Append(part) && false;  // the writer gives up midway
    });
    EXPECT_FALSE(result.ok);
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Slurp(path), old_bytes);
    EXPECT_EQ(EntriesInFolder(), 1U);

    const SaveResult thrown = SafeSave(path, [](ByteSink& sink) -> bool {
        const std::vector<std::uint8_t> part(100, 0xCD);
        sink.Append(part);
        throw std::bad_alloc();
    });
    EXPECT_FALSE(thrown.ok);
    EXPECT_EQ(Slurp(path), old_bytes);
    EXPECT_EQ(EntriesInFolder(), 1U) << "no temporary file left behind";

    const SaveResult replaced = SafeSave(path, [](ByteSink& sink) {
        const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
        return sink.Append(bytes);
    });
    ASSERT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(Slurp(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST_F(DiskFileTest, SavedBytesKeepTheirOrderWhateverTheSizeOfEachPiece) {
    // Small pieces are buffered, large ones go straight to the file, and a
    // patch may land in either.
    const std::size_t sizes[] = {280, 100, std::size_t{3} << 20, 7, std::size_t{9} << 20, 64};
    std::vector<std::uint8_t> expected;
    const fs::path path = folder_ / "pieces.st";
    const SaveResult saved = SafeSave(path, [&](ByteSink& sink) {
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            std::vector<std::uint8_t> piece(sizes[i]);
            for (std::size_t j = 0; j < piece.size(); ++j) {
                piece[j] = static_cast<std::uint8_t>(i * 31 + j);
            }
            expected.insert(expected.end(), piece.begin(), piece.end());
            if (!sink.Append(piece)) {
                return false;
            }
        }
        const std::vector<std::uint8_t> patch(16, 0xEE);
        std::copy(patch.begin(), patch.end(), expected.begin() + 8);
        return sink.WriteAt(8, patch);
    });
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_TRUE(Slurp(path) == expected);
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
        EXPECT_TRUE(result.io_error) << path;
        EXPECT_FALSE(result.Opened());
        EXPECT_FALSE(result.Empty()) << "not the empty-file message";
        EXPECT_FALSE(result.io_message.empty());
    }
}

}  // namespace
}  // namespace aerolane::tracksmith
