/*
 * Tests the file helpers on real files in a temporary folder and, for writes, on a scripted
 * writer. readFile must load a whole file only when it fits the given limit. readAll must read
 * from byte 0 and leave the descriptor's position alone, and readAt may come up short only at the
 * end. writeAll must keep going through short and interrupted writes while reporting real failures
 * as errno values.
 */
#include "platform/FileIO.h"

#include "tests/support/TestFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace tomelet {
namespace {

using testing::TemporaryFolder;
using testing::writeFile;

// An open descriptor, closed at the end of the test.
class OpenFile {
public:
    // A failed open leaves descriptor_ at -1, which the destructor skips.
    OpenFile(const std::filesystem::path& path, int flags)
        : descriptor_(::open(path.c_str(), flags, 0644)) {}
    ~OpenFile() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

struct ReadFileCase {
    std::string_view name;
    std::size_t largest;
    int error;
    std::string_view bytes;
};

TEST(FileIOTest, FilesAreReadWholeUpToTheirLimit) {
    const TemporaryFolder folder;
    writeFile(folder / "ten", "0123456789");
    writeFile(folder / "empty", "");
    // A limit equal to the size is allowed, and one byte less gives EFBIG; the empty name opens
    // the folder itself, giving EISDIR.
    const ReadFileCase cases[] = {
        {"ten", 10, 0, "0123456789"}, {"ten", UnlimitedFileSize, 0, "0123456789"},
        {"ten", 9, EFBIG, ""},        {"empty", 0, 0, ""},
        {"missing", 10, ENOENT, ""},  {"", 1 << 20, EISDIR, ""},
    };
    for (const ReadFileCase& c : cases) {
        // The stale content is compared only on success; after an error its state is not checked.
        std::string bytes = "stale";
        const int error = readFile(folder / std::string(c.name), bytes, c.largest);
        EXPECT_EQ(error, c.error) << c.name << " " << c.largest;
        if (c.error == 0) {
            EXPECT_EQ(bytes, c.bytes) << c.name;
        }
    }
}

TEST(FileIOTest, FilesThatTellNoSizeAreBoundedWhileRead) {
    std::string mounts;
    // Files under /proc report no size up front, so the limit can only be enforced while reading;
    // one byte under the real length must fail.
    ASSERT_EQ(readFile("/proc/self/mounts", mounts, 1 << 22), 0);
    EXPECT_NE(mounts.find(' '), std::string::npos);
    std::string cut;
    EXPECT_EQ(readFile("/proc/self/mounts", cut, mounts.size() - 1), EFBIG);
}

TEST(FileIOTest, ReadingAllStartsAtTheBeginningWithoutMovingThePosition) {
    const TemporaryFolder folder;
    const std::string text(200 * 1024, 'x');
    writeFile(folder / "long", text + "end");
    const OpenFile file(folder / "long", O_RDONLY);
    // The position is moved to 7 first; readAll still returns everything from byte 0, and the
    // position is 7 afterwards.
    ASSERT_EQ(::lseek(file.descriptor(), 7, SEEK_SET), 7);
    std::string bytes;
    EXPECT_EQ(readAll(file.descriptor(), bytes), 0);
    EXPECT_EQ(bytes, text + "end");
    EXPECT_EQ(::lseek(file.descriptor(), 0, SEEK_CUR), 7);
}

TEST(FileIOTest, ReadingAtAnOffsetStopsShortOnlyAtTheEnd) {
    const TemporaryFolder folder;
    writeFile(folder / "ten", "0123456789");
    const OpenFile file(folder / "ten", O_RDONLY);
    char buffer[8] = {};
    std::size_t done = 99;
    EXPECT_EQ(readAt(file.descriptor(), 2, buffer, 4, done), 0);
    EXPECT_EQ(std::string_view(buffer, done), "2345");
    EXPECT_EQ(readAt(file.descriptor(), 6, buffer, 8, done), 0);
    EXPECT_EQ(std::string_view(buffer, done), "6789");
    // At the end of the file a read succeeds with zero bytes rather than failing.
    EXPECT_EQ(readAt(file.descriptor(), 10, buffer, 8, done), 0);
    EXPECT_EQ(done, 0u);
    // readSomeAt returns its count directly: offset 8 of a ten-byte file leaves 2.
    EXPECT_EQ(readSomeAt(file.descriptor(), 8, buffer, 8), 2);

    const OpenFile writeOnly(folder / "ten", O_WRONLY);
    // A read through a write-only descriptor comes back as the errno value EBADF.
    EXPECT_EQ(readAt(writeOnly.descriptor(), 0, buffer, 4, done), EBADF);
    EXPECT_EQ(done, 0u);
}

// Each call of the writer does what the next step says: a count of bytes to take, or an errno
// value (negative) to fail with.
ChunkWriter scriptedWriter(std::vector<int> steps, std::string& taken) {
    // steps is moved into the lambda and next counts calls, so once the script runs out each later
    // call takes all it is offered.
    return [steps = std::move(steps), &taken,
            next = std::size_t{0}](int, const char* bytes, std::size_t count) mutable -> ssize_t {
        const int step = next < steps.size() ? steps[next++] : static_cast<int>(count);
        if (step < 0) {
            errno = -step;
            return -1;
        }
        // A step larger than what remains takes only what remains.
        const std::size_t accepted = std::min(count, static_cast<std::size_t>(step));
        taken.append(bytes, accepted);
        return static_cast<ssize_t>(accepted);
    };
}

struct WriteCase {
    std::string_view name;
    std::vector<int> steps;
    int error;
    std::string_view taken;
};

TEST(FileIOTest, WritingAllRetriesInterruptionsAndShortWritesAndReportsFailures) {
    // Steps {1, 2} take "a", then "bc", then the spent script lets "def" go in one call. Steps {3,
    // 0} take "abc", then a call taking nothing ends the write with EIO instead of looping.
    const WriteCase cases[] = {
        {"whole", {}, 0, "abcdef"},
        {"short writes", {1, 2}, 0, "abcdef"},
        {"interrupted", {-EINTR, 2, -EINTR}, 0, "abcdef"},
        {"disk full", {2, -ENOSPC}, ENOSPC, "ab"},
        {"takes nothing", {3, 0}, EIO, "abc"},
    };
    for (const WriteCase& c : cases) {
        std::string taken;
        // The descriptor is -1 because the scripted writer ignores it.
        EXPECT_EQ(writeAll(-1, "abcdef", scriptedWriter(c.steps, taken)), c.error) << c.name;
        EXPECT_EQ(taken, c.taken) << c.name;
    }
}

TEST(FileIOTest, WritingAllWritesAtThePosition) {
    const TemporaryFolder folder;
    writeFile(folder / "file", "start|");
    {
        const OpenFile file(folder / "file", O_WRONLY | O_APPEND);
        // With O_APPEND the write lands after the existing bytes.
        EXPECT_EQ(writeAll(file.descriptor(), "more"), 0);
    }
    EXPECT_EQ(testing::readFile(folder / "file"), "start|more");
    const OpenFile readOnly(folder / "file", O_RDONLY);
    // A read-only descriptor fails with EBADF.
    EXPECT_EQ(writeAll(readOnly.descriptor(), "x"), EBADF);
}

} // namespace
} // namespace tomelet
