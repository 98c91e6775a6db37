#include "platform/PrivateTempFolder.h"

#include "platform/Paths.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace tomelet {

bool isPrivateFolder(const std::string& nativePath) {
    // A trailing "/" would make lstat follow a link.
    std::string path = nativePath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           status.st_uid == ::geteuid() && (status.st_mode & 07777) == 0700;
}

std::string choosePrivateTempFolder(const std::string& sharedTemp, const std::string& fallback,
                                    const std::function<void(const std::string&)>& notice) {
    const std::string folder = sharedTemp + "tomelet-" + std::to_string(::geteuid()) + "/";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        notice(folder + " cannot be made (" + std::strerror(errno) + ")");
    } else if (isPrivateFolder(folder)) {
        return folder;
    } else {
        notice(folder + " is not a private folder of this user");
    }
    // In the user's own home: made private if it is not yet.
    std::error_code error;
    std::filesystem::create_directories(fallback, error);
    ::chmod(fallback.c_str(), 0700);
    return fallback;
}

std::string privateTempFolder() {
    static std::atomic<bool> told = false;
    return choosePrivateTempFolder(tempFolder(), cacheFolder() + "tomelet/tmp/",
                                   [](const std::string& reason) {
                                       if (told.exchange(true)) return;
                                       std::cerr << "tomelet: " << reason << "; using "
                                                 << cacheFolder() << "tomelet/tmp/ instead\n";
                                   });
}

} // namespace tomelet
