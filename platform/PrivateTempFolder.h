#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tomelet {

// The player's temp folder, the user's own: ${TMPDIR:-/tmp}/tomelet-<uid>/, created with mode
// 0700 and checked with lstat each time (a folder, not a link, the user's own, mode 0700), so
// that no other user can put files or links where the player writes and reuses them. When
// another user has taken that name, a folder under the cache folder
// ($XDG_CACHE_HOME/tomelet/tmp/) instead, said once on standard error. Native, ends with "/".
std::string privateTempFolder();

// The same choice from the given shared temp folder and fallback (both ending with "/");
// `notice` hears why the fallback is used.
std::string choosePrivateTempFolder(const std::string& sharedTemp, const std::string& fallback,
                                    const std::function<void(const std::string&)>& notice);

// Makes `nativePath` a folder with mode 0700 unless something is there already, then checks
// it as isPrivateFolder does. The reason when it is no private folder of this user, else none.
std::optional<std::string> makePrivateFolder(const std::string& nativePath);

// Whether `nativePath` is a folder (not a link) of the user's own that nobody else may enter.
bool isPrivateFolder(const std::string& nativePath);

} // namespace tomelet
