/*
 * Checks the errno-to-Windows file error table row by row: zero stays zero, and several errno
 * values share one code. An errno with no entry comes out as UnmappedErrnoBase plus its own value,
 * so it stays distinct.
 */
#include "platform/FileError.h"

#include <cerrno>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

struct ErrnoCase {
    int errnoValue;
    int fileError;
};

TEST(FileErrorTest, ErrnoValuesBecomeWindowsFileErrors) {
    const ErrnoCase cases[] = {
        {0, 0},
        {ENOENT, 2},
        {ENOTDIR, 3},
        {ENAMETOOLONG, 3},
        {EMFILE, 4},
        {EACCES, 5},
        {EPERM, 5},
        {EISDIR, 5},
        {EBADF, 6},
        {ENOMEM, 8},
        {EBUSY, 16},
        {EIO, 100},
        {ENOSPC, 101},
        {EDQUOT, 101},
        {EROFS, 150},
        {ENOMEDIUM, 152},
        {EEXIST, 80},
        {ENOTEMPTY, 145},
        {ENETUNREACH, 1231},
        {ECONNRESET, 64},
        {EPROTO, FileErrorCode::UnmappedErrnoBase + EPROTO},
        {EINTR, FileErrorCode::UnmappedErrnoBase + EINTR},
    };
    // The errno value is printed with a failure to name the row that broke.
    for (const ErrnoCase& c : cases)
        EXPECT_EQ(fileErrorFromErrno(c.errnoValue), c.fileError) << c.errnoValue;
}

} // namespace
} // namespace tomelet
