#pragma once

#include <string>
#include <string_view>

namespace tomelet {

// The folder-selection dialog behind FolderBox: Qt's own folder dialog, owned by the active
// window, with a button for a new folder, showing only folders of the file system, placed in
// the middle of the work area.
class TFolderBrowse {
public:
    // `title` is the dialog's instruction; `startFolder` (a publication path, a trailing
    // delimiter allowed) is preselected.
    TFolderBrowse(std::string_view title, std::string_view startFolder);

    // The chosen folder as a publication path; empty after Cancel.
    std::string Execute() const;

private:
    std::string title_;
    std::string startFolder_;
};

} // namespace tomelet
