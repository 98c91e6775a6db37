#pragma once

#include <string>

namespace tomelet {

// An exclusive lock on a file for the whole of a read-modify-write, taken by every writer of
// the player, so that two copies rewriting one file lose no update. A rewrite renames a new
// file over the old one, so the lock is on the file the path names once it is held: a lock
// taken on a file that was replaced meanwhile is let go and taken again on the new one.
class FileLock {
public:
    // Locks the file at `nativePath`, trying for a while when another writer holds it. For a
    // file that does not exist yet its folder is locked, which every writer that would create
    // it takes too. Nothing else that is no regular file is locked.
    explicit FileLock(const std::string& nativePath);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    // False when another writer held the file for the whole wait.
    bool held() const { return descriptor_ >= 0 || !busy_; }

private:
    int descriptor_ = -1;
    bool busy_ = false;
};

} // namespace tomelet
