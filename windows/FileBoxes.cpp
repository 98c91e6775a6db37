/*
 * Shows Qt's own open and save dialogs for the script commands, translating the publication's
 * filter syntax into Qt name filters and paths between publication and native form. Each box first
 * asks whether a dialog can be answered; if not, it reports the dialog and returns empty, as
 * Cancel would. The dialog is created on the heap and deleted by chosenFiles after exec. The save
 * box keeps its default suffix in step with the selected filter through filterSelected.
 */
#include "windows/FileBoxes.h"

#include "platform/CodePage.h"
#include "platform/Paths.h"
#include "windows/DialogAnswering.h"
#include "windows/DialogText.h"

#include <QFileDialog>
#include <QPointer>
#include <filesystem>

namespace tomelet {
namespace {

QString nativeText(const std::string& native) {
    return QString::fromStdString(native);
}

// The extension Windows gives a name typed without one: the first mask's, when it is a
// plain extension ("*.txt"), else none.
QString patternExtension(const QString& pattern) {
    // Only the first space-separated mask counts. "*.txt *.log" gives "txt", while "*.*", "*.tx?"
    // and a mask without a dot give none.
    const QString first = pattern.section(QLatin1Char(' '), 0, 0);
    const qsizetype dot = first.lastIndexOf(QLatin1Char('.'));
    if (dot < 0) return {};
    const QString extension = first.mid(dot + 1);
    if (extension.isEmpty() || extension.contains(QLatin1Char('*')) ||
        extension.contains(QLatin1Char('?')))
        return {};
    return extension;
}

// The masks of a Qt name filter "Description (*.a *.b)".
QString filterMasks(const QString& filter) {
    const qsizetype open = filter.lastIndexOf(QLatin1Char('('));
    // Takes what lies between the last "(" and the final character: "Texts (*.txt *.log)" gives
    // "*.txt *.log".
    return filter.mid(open + 1, filter.size() - open - 2);
}

bool isExistingFolder(const std::string& native) {
    std::error_code error;
    // The error_code overload keeps a failing check from throwing, and an empty path counts as no
    // folder.
    return !native.empty() && std::filesystem::is_directory(native, error);
}

// Qt's own dialog, so the options below hold on every desktop and tests can drive it.
void prepare(QFileDialog& dialog, std::string_view filter) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setSizeGripEnabled(true);
    const QStringList filters = fileDialogFilters(filter);
    // An empty list leaves Qt's default filter in place.
    if (!filters.isEmpty()) dialog.setNameFilters(filters);
}

QStringList chosenFiles(QFileDialog* dialog) {
    // The dialog could be destroyed while exec runs its event loop. The guard is therefore tested
    // before selectedFiles is read, and deleting a null guard does nothing.
    QPointer<QFileDialog> guard = dialog;
    const bool chosen = dialog->exec() == QDialog::Accepted && guard;
    QStringList files = chosen ? dialog->selectedFiles() : QStringList();
    delete guard;
    return files;
}

std::string publicationPath(const QString& native) {
    return toPublicationPath(native.toStdString());
}

} // namespace

QStringList fileDialogFilters(std::string_view filter) {
    QStringList filters;
    if (filter.empty()) return filters;
    const QStringList parts = editText(filter).split(QLatin1Char('|'));
    // Reads description and pattern pairs, skipping an odd last part that has no pattern.
    // "Texts|*.txt; *.log" gives "Texts (*.txt *.log)", with masks trimmed and empty ones dropped.
    for (qsizetype at = 0; at + 1 < parts.size(); at += 2) {
        QStringList masks = parts[at + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString& mask : masks)
            mask = mask.trimmed();
        filters << parts[at] + QStringLiteral(" (") + masks.join(QLatin1Char(' ')) +
                       QLatin1Char(')');
    }
    return filters;
}

SaveBoxStart saveBoxStart(std::string_view defaultFile) {
    const std::string native = resolvePublicationPath(defaultFile);
    // A name with a wildcard cannot be an existing folder, so its folder part is tested instead.
    const bool wildcard = defaultFile.find_first_of("*?") != std::string_view::npos;
    const std::string tested =
        wildcard ? resolvePublicationPath(extractFilePath(defaultFile)) : native;
    if (isExistingFolder(tested)) {
        std::string folder = tested;
        // Trailing slashes are removed, but a lone "/" is kept.
        while (folder.size() > 1 && folder.back() == '/')
            folder.pop_back();
        return {folder, {}};
    }
    const std::filesystem::path path(native);
    // Not a folder, so the path splits into parent and file name: "/docs/a.txt" gives "/docs" and
    // "a.txt".
    return {path.parent_path().string(), path.filename().string()};
}

std::string FileOpenBox(QWidget* owner, std::string_view title, std::string_view filter,
                        std::string_view folder, bool multiple) {
    if (!dialogsCanBeAnswered()) {
        reportUnansweredDialog(dialogText(title), editText(folder), "cancelled");
        return {};
    }
    auto* dialog =
        new QFileDialog(owner, dialogText(title), nativeText(resolvePublicationPath(folder)));
    prepare(*dialog, filter);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    std::string paths;
    for (const QString& file : chosenFiles(dialog)) {
        if (!paths.empty()) paths += ';';
        paths += publicationPath(file);
    }
    return paths;
}

std::string FileSaveBox(QWidget* owner, std::string_view title, std::string_view filter,
                        std::string_view defaultFile) {
    if (!dialogsCanBeAnswered()) {
        reportUnansweredDialog(dialogText(title), editText(defaultFile), "cancelled");
        return {};
    }
    const SaveBoxStart start = saveBoxStart(defaultFile);
    auto* dialog = new QFileDialog(owner, dialogText(title), nativeText(start.folder));
    prepare(*dialog, filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    if (!start.name.empty()) dialog->selectFile(nativeText(start.name));
    // The dialog may name a filter by its description alone, since it hides the masks.
    const QStringList filters = dialog->nameFilters();
    // Finds the selected filter by its full text or by its description alone, and takes the
    // default suffix from that filter's first mask. When no filter matches, the suffix is cleared.
    const auto followFilter = [dialog, filters](const QString& selected) {
        for (const QString& filter : filters)
            if (filter == selected || filter.startsWith(selected + QStringLiteral(" ("))) {
                dialog->setDefaultSuffix(patternExtension(filterMasks(filter)));
                return;
            }
        dialog->setDefaultSuffix({});
    };
    QObject::connect(dialog, &QFileDialog::filterSelected, dialog, followFilter);
    // Applied once now for the filter selected at the start, since the connection only covers
    // later selections.
    followFilter(dialog->selectedNameFilter());
    const QStringList files = chosenFiles(dialog);
    if (files.isEmpty()) return {};
    std::string path = publicationPath(files.front());
    // Trailing dots are removed but never the last character, so "name.." becomes "name".
    while (path.size() > 1 && path.back() == '.')
        path.pop_back();
    return path;
}

} // namespace tomelet
