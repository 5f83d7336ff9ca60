/*
 * Checks saving and reading airport files through a real folder, and how the reader pages through
 * a file. Each test gets its own temporary folder, created before it and removed after it. The
 * round trips build bytes with FileBuilder, load them into a document, write that and read the
 * result back, comparing tags first and then rewritten bytes. A source that counts the bytes it
 * hands out sets a ceiling on rereading. The remaining tests use paths that cannot be written or
 * read as files.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "common/tests/test_run_id.h"
#include "tracksmith/document/tests/document_test_support.h"

namespace aerolane::tracksmith {
namespace {

namespace fs = std::filesystem;
using testing::FileBuilder;
using testing::Slot;
using testing::Track;

// A file that cannot be opened comes back as an empty vector, so it shows up as a failed byte
// comparison, not as an exception.
std::vector<std::uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class DiskFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Run id and test name together keep runs and tests apart. Leftovers under the same name
        // are cleared first, because EntriesInFolder counts whatever is there.
        folder_ = fs::temp_directory_path() /
                  ("tracksmith_doc_" + aerolane::testing::TestRunId() + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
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
    // Set by hand: a freshly loaded document is unmodified, so without this the check after the
    // save would prove nothing.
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
    // Tags cover the order of one list. Writing the reread document again and matching it with the
    // disk covers the rest of what is written.
    MemorySink again;
    ASSERT_TRUE(WriteAirportFile(again, fromDisk));
    EXPECT_EQ(again.Bytes(), Slurp(path));
}

// Memory read as a file is: in pieces, counting the bytes handed out.
class WindowedSource final : public ByteSource {
public:
    // Keeps a view, not a copy: the bytes must outlive the source.
    explicit WindowedSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
    std::uint64_t Size() const override { return bytes_.size(); }
    bool ReadAt(std::uint64_t offset, std::span<std::uint8_t> out) override {
        // Testing the offset first keeps the subtraction from wrapping. With 100 bytes, offset 90
        // and 20 wanted, 20 > 10 refuses the read; offset 100 with nothing wanted passes. A
        // refused read leaves bytesRead alone.
        if (offset > bytes_.size() || out.size() > bytes_.size() - offset) {
            return false;
        }
        std::memcpy(out.data(), bytes_.data() + offset, out.size());
        bytesRead += out.size();
        return true;
    }
    std::uint64_t bytesRead = 0;

private:
    std::span<const std::uint8_t> bytes_;
};

TEST_F(DiskFileTest, TheReadWindowFollowsListsEitherWayAndReadsAWrittenFileOnce) {
    // Lists of records a few windows long, one record larger than half a
    // window (read straight into its object), in the writer's layout (back
    // to front) and in file order.
    FileBuilder file;
    file.Header().runwaySlots[0] = Slot(9);
    file.Header().runwaySlots[1] = Slot(27);
    std::vector<testing::TestRecord> records;
    records.reserve(2500);
    for (int i = 0; i < 2500; ++i) {
        records.push_back({0x0001, testing::TrackData(i, i % 11)});
    }
    file.AddList(0, records);
    file.AddList(1, {Track(-1), {0x0001, testing::TrackData(-2, 4000)}, Track(-3)});
    file.AddList(3, std::vector<testing::TestRecord>(records.rbegin(), records.rend()));
    CTracksmithDoc expected;
    ASSERT_TRUE(testing::Load(expected, file.Bytes()).Opened());
    MemorySink sink;
    ASSERT_TRUE(WriteAirportFile(sink, expected));

    // The braces hold copies of both layouts for the whole loop, so the spans stay valid. Both
    // must give the same tags and the same rewritten bytes.
    for (const std::vector<std::uint8_t>& bytes : {file.Bytes(), sink.Bytes()}) {
        WindowedSource source(bytes);
        CTracksmithDoc doc;
        const ReadResult result = ReadAirportFile(source, "x.st", doc);
        ASSERT_TRUE(result.Opened() && !result.damaged) << result.firstDamage;
        for (const int list : {0, 1, 3}) {
            EXPECT_EQ(testing::Tags(doc, list), testing::Tags(expected, list)) << list;
        }
        MemorySink again;
        ASSERT_TRUE(WriteAirportFile(again, doc));
        EXPECT_EQ(again.Bytes(), sink.Bytes());
    }

    // Without the large record, a written file is read once, but for the
    // first window of each list.
    FileBuilder plain;
    plain.Header().runwaySlots[0] = Slot(9);
    plain.AddList(0, records);
    plain.AddList(1, records);
    CTracksmithDoc plainDoc;
    ASSERT_TRUE(testing::Load(plainDoc, plain.Bytes()).Opened());
    MemorySink plainSink;
    ASSERT_TRUE(WriteAirportFile(plainSink, plainDoc));
    WindowedSource written(plainSink.Bytes());
    CTracksmithDoc doc;
    ASSERT_TRUE(ReadAirportFile(written, "x.st", doc).Opened());
    // The allowance is one 256 KiB window for each of the two lists, 524288 bytes above the file
    // size. Going back over records already read would exceed it.
    EXPECT_LE(written.bytesRead, plainSink.Bytes().size() + 2 * std::size_t{256} * 1024);
}

TEST_F(DiskFileTest, SavingIntoAMissingFolderIsAnError) {
    CTracksmithDoc doc;
    // Marked modified so the last check can show that a failed save keeps the changes marked as
    // unsaved.
    doc.SetModifiedFlag(true);
    const SaveResult result = SaveAirportFile(folder_ / "missing" / "x.st", doc);
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("missing"), std::string::npos) << result.error;
    EXPECT_TRUE(doc.IsModified());
}

TEST_F(DiskFileTest, OpeningAMissingFileOrAFolderIsAnIoError) {
    // SetUp has created folder_, so the second path exists but is a directory. Both must be told
    // apart from a file that opens and is empty.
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
