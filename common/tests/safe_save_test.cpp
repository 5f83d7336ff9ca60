/*
 * Runs SafeSave and DiskFileSource against the real file system, each fixture test in a scratch
 * folder of its own. A test typically plants old content with Spit, saves through a writer that
 * appends to a ByteSink, then reads the target back with Slurp and counts the folder's entries, so
 * that both the content and a stray temporary are checked. The POSIX-only part adds symbolic links
 * and saves killed in a forked child; the tests of leftovers set file times by hand instead of
 * waiting. The last tests turn to reading: which byte ranges and which kinds of file
 * DiskFileSource accepts.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/disk_file.h"
#include "common/tests/test_run_id.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

namespace aerolane {
namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty vector, just as an empty file does, so only a
// comparison with non-empty bytes also proves that the file is there.
std::vector<std::uint8_t> Slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Replaces what the file held. The stream closes on return, so a save or a change of file time
// that follows sees the finished file.
void Spit(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()),  // NOLINT
              static_cast<std::streamsize>(bytes.size()));
}

// Hands on Append's result, because a writer that returns false makes the save fail.
bool WriteNew(ByteSink& sink) {
    const std::vector<std::uint8_t> bytes = {'n', 'e', 'w'};
    return sink.Append(bytes);
}

// The run id keeps two runs at once out of each other's folder, and the test name does the same
// for tests within one run. Tests may therefore count the entries of folder_ exactly.
class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("aerolane_save_" + aerolane::testing::TestRunId() + "_" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        RemoveAll();
        fs::create_directories(folder_);
    }
    void TearDown() override { RemoveAll(); }

    void RemoveAll() {
        std::error_code ec;
        if (!fs::exists(folder_, ec)) {
            return;
        }
        // Read-only files would stop the removal on Windows.
        for (const auto& entry : fs::recursive_directory_iterator(folder_)) {
            // The error code is ignored on purpose: the link test leaves a link to itself, whose
            // permissions cannot be changed, and the overload without a code would throw there.
            fs::permissions(entry.path(), fs::perms::owner_write, fs::perm_options::add, ec);
        }
        fs::remove_all(folder_, ec);
    }

    // Counts direct children only, names with a leading dot included, so a leftover temporary
    // raises the count while the contents of a subfolder do not.
    std::size_t EntriesInFolder() const {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator(folder_), fs::directory_iterator()));
    }

    fs::path folder_;
};

TEST_F(SafeSaveTest, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path path = folder_ / "lipz.st";
    const std::vector<std::uint8_t> oldBytes = {'o', 'l', 'd', ' ', 'f', 'i', 'l', 'e'};
    Spit(path, oldBytes);

    const SaveResult result = SafeSave(path, [](ByteSink& sink) {
        const std::vector<std::uint8_t> part(5000, 0xAB);
        // Append runs first, so the save already has 5000 bytes to discard when the writer reports
        // failure.
        return sink.Append(part) && false;  // the writer gives up midway
    });
    EXPECT_FALSE(result.ok);
    // The writer returns only a bool, so this text has to come from SafeSave itself.
    EXPECT_FALSE(result.error.empty());
    EXPECT_EQ(Slurp(path), oldBytes);
    EXPECT_EQ(EntriesInFolder(), 1U);

    // An exception from the writer must come back as a failed result; if it escaped SafeSave, the
    // test would end here and the cleanup checks below would not run.
    const SaveResult thrown = SafeSave(path, [](ByteSink& sink) -> bool {
        const std::vector<std::uint8_t> part(100, 0xCD);
        sink.Append(part);
        throw std::bad_alloc();
    });
    EXPECT_FALSE(thrown.ok);
    EXPECT_EQ(Slurp(path), oldBytes);
    EXPECT_EQ(EntriesInFolder(), 1U) << "no temporary file left behind";

    // Two failures in a row must not block the path for a save that succeeds.
    const SaveResult replaced = SafeSave(path, WriteNew);
    ASSERT_TRUE(replaced.ok) << replaced.error;
    EXPECT_EQ(Slurp(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
}

TEST_F(SafeSaveTest, SavedBytesKeepTheirOrderWhateverTheSizeOfEachPiece) {
    // Small pieces are buffered, large ones go straight to the file, and a
    // patch may land in either.
    const std::size_t sizes[] = {280, 100, std::size_t{3} << 20, 7, std::size_t{9} << 20, 64};
    std::vector<std::uint8_t> expected;
    const fs::path path = folder_ / "pieces.st";
    const SaveResult saved = SafeSave(path, [&](ByteSink& sink) {
        for (std::size_t i = 0; i < std::size(sizes); ++i) {
            std::vector<std::uint8_t> piece(sizes[i]);
            for (std::size_t j = 0; j < piece.size(); ++j) {
                // Starting each piece at i * 31 makes neighbours differ: piece 0 begins 0, 1, 2
                // and piece 1 begins 31, 32, 33. Swapped or shifted pieces therefore show up in
                // the comparison.
                piece[j] = static_cast<std::uint8_t>(i * 31 + j);
            }
            // Recorded before the Append, so expected is complete whenever the writer goes on to
            // succeed.
            expected.insert(expected.end(), piece.begin(), piece.end());
            if (!sink.Append(piece)) {
                return false;
            }
        }
        const std::vector<std::uint8_t> patch(16, 0xEE);
        // The patch covers bytes 8 to 23, inside the first piece of 280. By then more than 12 MiB
        // have followed it, so WriteAt has to reach far back and leave the bytes around the patch
        // as they were.
        std::copy(patch.begin(), patch.end(), expected.begin() + 8);
        return sink.WriteAt(8, patch);
    });
    ASSERT_TRUE(saved.ok) << saved.error;
    // A plain bool comparison, since EXPECT_EQ would try to print two vectors of 12,583,363 bytes
    // on a mismatch.
    EXPECT_TRUE(Slurp(path) == expected);
}

TEST_F(SafeSaveTest, ANewFileIsCreatedAndPatchesOutsideItAreRefused) {
    const fs::path path = folder_ / "fresh.reg";
    const SaveResult saved = SafeSave(path, [](ByteSink& sink) {
        const std::vector<std::uint8_t> bytes(10, 1);
        const std::vector<std::uint8_t> patch(4, 2);
        // With 10 bytes written, a patch of 4 at 8 would end at 12 and is refused, and so is an
        // empty one at 11, which starts past the end. At 6 it ends exactly at 10 and is taken. The
        // size stays 10, as a patch overwrites and never extends.
        return sink.Append(bytes) && !sink.WriteAt(8, patch) && !sink.WriteAt(11, {}) &&
               sink.WriteAt(6, patch) && sink.Size() == 10;
    });
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(Slurp(path), (std::vector<std::uint8_t>{1, 1, 1, 1, 1, 1, 2, 2, 2, 2}));
    EXPECT_EQ(EntriesInFolder(), 1U);
}

TEST_F(SafeSaveTest, AReadOnlyFileIsRefusedAndLeftAlone) {
    // Renaming over it would work (the folder is writable), but the user
    // made the file read-only; every platform refuses alike.
    const fs::path path = folder_ / "VEXOTr03.BGL";
    Spit(path, {'o', 'l', 'd'});
    fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);

    const SaveResult saved = SafeSave(path, WriteNew);
    EXPECT_FALSE(saved.ok);
    EXPECT_NE(saved.error.find("read-only"), std::string::npos) << saved.error;
    EXPECT_NE(saved.error.find(path.filename().string()), std::string::npos) << saved.error;
    EXPECT_EQ(Slurp(path), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
    // The refusal must not clear the read-only state on its way out.
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::owner_write, fs::perms::none);
    EXPECT_EQ(EntriesInFolder(), 1U);
}

#ifndef _WIN32
// Replacing the link itself would leave the real file old and turn the link into a plain file, so
// the save has to follow the whole chain and put its temporary beside the final file.
TEST_F(SafeSaveTest, SavingThroughALinkReplacesTheFileItLeadsTo) {
    fs::create_directories(folder_ / "real");
    const fs::path file = folder_ / "real" / "lipz.st";
    Spit(file, {'o', 'l', 'd'});
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // A relative link to a link, as a user's shortcut folder might hold.
    fs::create_symlink("real/lipz.st", folder_ / "inner.st");
    // Each relative link is resolved from the folder that holds it: outer.st leads to inner.st,
    // and that to real/lipz.st.
    fs::create_symlink("inner.st", folder_ / "outer.st");

    const SaveResult saved = SafeSave(folder_ / "outer.st", WriteNew);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(Slurp(file), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    EXPECT_TRUE(fs::is_symlink(folder_ / "outer.st"));
    EXPECT_TRUE(fs::is_symlink(folder_ / "inner.st"));
    // The new file takes over the old one's mode, here 0640, instead of what the umask would give.
    // The mask leaves only the nine permission bits to compare.
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(std::distance(fs::directory_iterator(folder_ / "real"), fs::directory_iterator()), 1);

    // A link to itself has no final file, so following it must end in an error and not run
    // forever.
    fs::create_symlink("loop.st", folder_ / "loop.st");
    const SaveResult looped = SafeSave(folder_ / "loop.st", WriteNew);
    EXPECT_FALSE(looped.ok);
    EXPECT_NE(looped.error.find("loop.st"), std::string::npos) << looped.error;
}

// Starts a save of many megabytes in a child process that writes slowly,
// and kills it once a good part of the data is in the temporary file.
void KillASaveMidway(const fs::path& target, const SaveOptions& options) {
    // The pipe carries one byte from child to parent, which tells the parent when to kill without
    // guessing at a delay.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(ready[0]);
        SafeSave(
            target,
            [&](ByteSink& sink) {
                const std::vector<std::uint8_t> piece(std::size_t{1} << 20, 0x5A);
                // The upper bound is out of reach in practice: from the 13th piece on each step
                // sleeps 20 ms, so the remaining pieces would take over a minute and the kill
                // lands well before the end.
                for (int i = 0; i < 4000; ++i) {
                    if (!sink.Append(piece)) {
                        return false;
                    }
                    // Thirteen pieces of 1 MiB have been accepted at this point, so the kill
                    // interrupts a save that has really begun to write.
                    if (i == 12) {
                        const char byte = 1;
                        static_cast<void>(::write(ready[1], &byte, 1));
                    }
                    if (i >= 12) {
                        ::usleep(20000);
                    }
                }
                return true;
            },
            options);
        ::_exit(0);
    }
    ::close(ready[1]);
    // The parent has closed its own write end, so if the child ends early the read returns 0 and
    // the assertion fails instead of hanging.
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "the child wrote its data";
    ::close(ready[0]);
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Proves that the kill ended the child; a save that had finished would have left through _exit
    // with a normal status. A failed ASSERT here returns only from this helper, and the calling
    // test goes on.
    ASSERT_TRUE(WIFSIGNALED(status));
}

// An unnamed temporary has no directory entry, so the system frees it when the process dies,
// though no cleanup code can run after SIGKILL.
TEST_F(SafeSaveTest, AKilledSaveLeavesOnlyTheOldFile) {
    const fs::path path = folder_ / "kjfk.st";
    const std::vector<std::uint8_t> oldBytes = {'o', 'l', 'd'};
    Spit(path, oldBytes);
    KillASaveMidway(path, {});
    EXPECT_EQ(Slurp(path), oldBytes);
    EXPECT_EQ(EntriesInFolder(), 1U) << "the unnamed temporary went with the process";
}

TEST_F(SafeSaveTest, TheNextSaveRemovesWhatAKilledNamedSaveLeft) {
    const fs::path path = folder_ / "kjfk.st";
    const std::vector<std::uint8_t> oldBytes = {'o', 'l', 'd'};
    Spit(path, oldBytes);
    // Turning the unnamed temporary off forces the named path, whose file outlives the process.
    KillASaveMidway(path, SaveOptions{.unnamedTemporary = false});
    EXPECT_EQ(Slurp(path), oldBytes);
    ASSERT_EQ(EntriesInFolder(), 2U) << "where no unnamed file can be had, one is left";
    fs::path left;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        if (entry.path() != path) {
            left = entry.path();
        }
    }
    // A young one may be another process's save in progress: it stays.
    ASSERT_TRUE(SafeSave(path, WriteNew).ok);
    EXPECT_TRUE(fs::exists(left));
    // Moves the leftover past the ten-minute limit without waiting. The save just above kept it
    // while it was young.
    fs::last_write_time(left, fs::file_time_type::clock::now() - std::chrono::minutes(11));

    // Look-alikes that are not ours, or of another file, stay.
    const char* others[] = {
        ".kjfk.st.0123456789ab.tmp.bak", ".kjfk.st.0123456789a.tmp",  ".kjfk.st.0123456789AB.tmp",
        ".kjfk.st.0123456789abc.tmp",    ".lipz.st.0123456789ab.tmp", "kjfk.st.0123456789ab.tmp",
    };
    for (const char* name : others) {
        Spit(folder_ / name, {'x'});
    }
    const SaveResult saved = SafeSave(path, WriteNew);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(Slurp(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    // The target and the six names above make seven entries, so the aged leftover is gone and the
    // save's own temporary too.
    EXPECT_EQ(EntriesInFolder(), 1U + std::size(others));
    for (const char* name : others) {
        EXPECT_TRUE(fs::exists(folder_ / name)) << name;
    }
}
#endif

TEST_F(SafeSaveTest, LeftTemporariesGoOnlyOnceUntouchedForTenMinutes) {
    // A younger one may be another process's named save being written, or
    // one it has just named and not yet renamed: removing it fails that save.
    const fs::path path = folder_ / "kjfk.st";
    Spit(path, {'o', 'l', 'd'});
    // Read once, so that all the ages in the table are measured from the same moment.
    const auto now = fs::file_time_type::clock::now();
    // The ages of 9 and 11 minutes bracket the limit. A time 30 minutes ahead, as a clock set back
    // could leave, gives a negative age and counts as young.
    const struct {
        const char* name;
        fs::file_time_type written;
        bool kept;
    } cases[] = {
        {".kjfk.st.00000000000a.tmp", now, true},
        {".kjfk.st.00000000000b.tmp", now - std::chrono::minutes(9), true},
        {".kjfk.st.00000000000c.tmp", now + std::chrono::minutes(30), true},
        {".kjfk.st.00000000000d.tmp", now - std::chrono::minutes(11), false},
        {".kjfk.st.00000000000e.tmp", now - std::chrono::hours(24 * 400), false},
    };
    for (const auto& c : cases) {
        Spit(folder_ / c.name, {'x'});
        // Has to follow Spit, because writing the file sets its time to the present.
        fs::last_write_time(folder_ / c.name, c.written);
    }
    const SaveResult saved = SafeSave(path, WriteNew);
    ASSERT_TRUE(saved.ok) << saved.error;
    EXPECT_EQ(Slurp(path), (std::vector<std::uint8_t>{'n', 'e', 'w'}));
    for (const auto& c : cases) {
        EXPECT_EQ(fs::exists(folder_ / c.name), c.kept) << c.name;
    }
}

TEST_F(SafeSaveTest, FailuresToCreateOrReplaceNameTheTargetAndLeaveNothing) {
    // A folder in the target's place cannot be replaced by a file.
    const fs::path occupied = folder_ / "occupied";
    // The inner folder makes the target non-empty and shows afterwards that its content was not
    // touched.
    fs::create_directories(occupied / "inside");
    const struct {
        const char* name;
        fs::path target;
        const char* says;
    } cases[] = {
        {"missing folder", folder_ / "missing" / "x.st", "cannot create a file beside"},
        {"folder in the way", occupied, "cannot replace"},
    };
    for (const auto& c : cases) {
        const SaveResult result = SafeSave(c.target, WriteNew);
        EXPECT_FALSE(result.ok) << c.name;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << c.name << ": " << result.error;
        EXPECT_NE(result.error.find(c.target.filename().string()), std::string::npos)
            << c.name << ": " << result.error;
        // The one entry is the occupied folder. In the first case this also shows that the missing
        // parent folder was not created.
        EXPECT_EQ(EntriesInFolder(), 1U) << c.name << ": no temporary file left behind";
    }
    EXPECT_TRUE(fs::is_directory(occupied / "inside"));
}

TEST_F(SafeSaveTest, DiskSourceReadsExactlyTheRangesInsideTheFile) {
    const fs::path path = folder_ / "source.bin";
    std::vector<std::uint8_t> bytes(70000);
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Adding i / 256 shifts the pattern from one block of 256 bytes to the next: byte 0 is 0
        // and byte 256 is 1. With i * 7 alone both would be 0, and a read that is 256 bytes off
        // would pass.
        bytes[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    Spit(path, bytes);
    std::unique_ptr<DiskFileSource> source = DiskFileSource::Open(path);
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->Size(), bytes.size());
    // An empty span says that the bytes are not held in memory, so callers have to go through
    // ReadAt.
    EXPECT_TRUE(source->Contiguous().empty());

    // An empty read is allowed at the very end but not beyond it. The last case guards the bounds
    // check against wrapping: the largest offset plus 1 is 0 in 64 bits, which a plain sum would
    // take for a range inside the file.
    const struct {
        std::uint64_t offset;
        std::size_t size;
        bool ok;
    } cases[] = {
        {65536, 100, true},  // forward, then back
        {0, 16, true},       // the start
        {69990, 10, true},   // the last bytes
        {70000, 0, true},    // nothing, at the end
        {69990, 11, false},  // one byte past the end
        {70001, 0, false},   // past the end
        {~std::uint64_t{0}, 1, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> out(c.size, 0xFF);
        EXPECT_EQ(source->ReadAt(c.offset, out), c.ok) << c.offset << "+" << c.size;
        if (c.ok) {
            const auto from = bytes.begin() + static_cast<std::ptrdiff_t>(c.offset);
            EXPECT_TRUE(std::equal(out.begin(), out.end(), from)) << c.offset;
        }
    }
}

TEST_F(SafeSaveTest, OnlyRegularFilesAreOpenedAndTheRestSayWhy) {
    const struct {
        const char* name;
        fs::path path;
        const char* says;
    } cases[] = {
        {"missing", folder_ / "absent.st", ""},
        {"folder", folder_, "folder"},
#ifndef _WIN32
        // Opening these for reading would wait for a writer or read forever.
        {"named pipe", folder_ / "fifo.st", "pipe"},
        {"device", "/dev/zero", "device"},
#endif
    };
#ifndef _WIN32
    // The table above holds only paths, so the pipe can be made after it, as long as it exists
    // before the loop opens it.
    ASSERT_EQ(::mkfifo((folder_ / "fifo.st").c_str(), 0600), 0);
#endif
    for (const auto& c : cases) {
        std::string error;
        EXPECT_EQ(DiskFileSource::Open(c.path, &error), nullptr) << c.name;
        EXPECT_NE(error.find(c.path.filename().string()), std::string::npos) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << c.name << ": " << error;
    }
}

}  // namespace
}  // namespace aerolane
