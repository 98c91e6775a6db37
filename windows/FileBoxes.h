#pragma once

#include <QStringList>
#include <string>
#include <string_view>

class QWidget;

namespace tomelet {

// A publication's filter list ("Texts|*.txt;*.log|All files|*.*": descriptions and patterns,
// all separated by "|"; several masks in a pattern separated by ";") as Qt's name filters.
// A description without its pattern is dropped.
QStringList fileDialogFilters(std::string_view filter);

// Where FileSaveBox starts from its default file: an existing folder (a text with "*" or
// "?" is tested by its folder part) starts there with no name proposed; otherwise the name
// part is proposed in the folder part. Native paths.
struct SaveBoxStart {
    std::string folder;
    std::string name;
};
SaveBoxStart saveBoxStart(std::string_view defaultFile);

// The open-file dialog: the chosen file's path, or with `multiple` the chosen files' paths
// joined by ";" in the dialog's order; empty after Cancel. Paths are publication paths.
std::string FileOpenBox(QWidget* owner, std::string_view title, std::string_view filter,
                        std::string_view folder, bool multiple);
// The save-file dialog: asks before an existing file is overwritten; a name typed without an
// extension gets the selected pattern's; trailing dots are removed. Empty after Cancel.
std::string FileSaveBox(QWidget* owner, std::string_view title, std::string_view filter,
                        std::string_view defaultFile);

} // namespace tomelet
