/*
 * Decides which file holds the package to play and reads that package's publication text into a
 * model. Each failure becomes a StartupFailure for the alert instead of an exception.
 * choosePackageFile picks either the program's own file or the file named after "/R".
 * openPublication then opens the package and finds the RUNTIME.PUB entry. It reports the entry's
 * size and the reading progress through the optional callbacks, and reads the text with the
 * directory's test-run and tray flags.
 */
#include "shell/PlayerStartup.h"

#include "messages/Messages.h"
#include "package/PublicationTextReader.h"
#include "platform/CodePage.h"
#include "platform/FileError.h"

namespace tomelet {
namespace {

constexpr const char* PublicationTextEntry = "RUNTIME.PUB";

// Every failure shows the same alert text: the resource-access message and the disk-read error
// joined by "||". Since "|" separates lines, this leaves an empty line between them. Only the
// title and the developer detail differ.
StartupFailure resourceFailure(std::string title, std::string detail) {
    return {std::move(title),
            GetMessageText(MessageId::CannotAccessResourceData) + "||" +
                FileErrorText(FileErrorCode::DiskReadError),
            std::move(detail)};
}

} // namespace

// Only the file name is compared, ignoring case. So "/opt/TOMELET" counts, while "tomelet.bin" and
// "TLPlay.sh" do not.
bool isStandalonePlayerName(const std::filesystem::path& programPath) {
    const std::string name = programPath.filename().string();
    return equalsIgnoreCase(name, "tomelet") || equalsIgnoreCase(name, "TLPlay") ||
           equalsIgnoreCase(name, "TLPlay.exe");
}

PackageChoice choosePackageFile(const std::filesystem::path& programPath,
                                const std::vector<std::string>& parameters) {
    // A packed publication plays itself: its own file is the package, and the parameters are not
    // looked at.
    if (!isStandalonePlayerName(programPath)) return {programPath, std::nullopt};
    // "/R" must come first, in either case, and be followed by an existing regular file. "tomelet
    // /r game.pkg" picks game.pkg. "tomelet game.pkg /R", or a "/R" naming a folder, falls through
    // to the usage failure. The error_code form never throws, so an unreadable path just counts as
    // not a file.
    if (parameters.size() >= 2 && equalsIgnoreCase(parameters[0], "/R")) {
        std::error_code error;
        const std::filesystem::path file = parameters[1];
        if (std::filesystem::is_regular_file(file, error)) return {file, std::nullopt};
    }
    return {{},
            StartupFailure{"Tomelet Runtime Player", GetMessageText(MessageId::NotAnApplication),
                           "usage: " + programPath.filename().string() + " /R package-file"}};
}

LoadedPublication openPublication(Package& package, const std::filesystem::path& packageFile,
                                  const ReadingProgress& progress) {
    // Until the publication names itself, alerts carry the program's name.
    const std::string programTitle = packageFile.stem().string();
    LoadedPublication loaded;
    PackageReader& reader = package.reader();
    // On an open failure, the detail carries the package path followed by the reader's own
    // message.
    if (const PackageResult<void> opened = package.OpenPackage(packageFile); !opened) {
        loaded.failure =
            resourceFailure(programTitle, packageFile.string() + ": " + opened.error().message);
        return loaded;
    }

    const LibRec* entry = reader.FindEntry(PublicationTextEntry);
    // The mark is set before the entry's absence is checked, so it holds on the failure path too.
    reader.markPublicationTextLoaded();
    if (!entry) {
        loaded.failure = resourceFailure(programTitle, "the package holds no RUNTIME.PUB");
        return loaded;
    }

    // packageOpened is called at most once, before any byte is read, with the entry's data size.
    // bytesRead goes to the reader unchanged.
    if (progress.packageOpened) progress.packageOpened(package, std::uint64_t(entry->dataSize()));
    PublicationReadOptions options;
    options.progress = progress.bytesRead;
    options.testRun = reader.directory().isTestRun();
    options.trayPublication =
        reader.directory().publicationKind == PublicationKind::TrayApplication;
    PublicationReadResult result;
    // An entry that cannot be opened and a StreamError thrown mid-read both end with only the
    // error message set on the otherwise default result.
    if (PackageResult<std::unique_ptr<InputStream>> stream = reader.openEntry(*entry); !stream) {
        result.errorMessage = stream.error().message;
    } else {
        try {
            result = readPublicationText(*stream.value(), options);
        } catch (const StreamError& error) {
            result.errorMessage = error.what();
        }
    }
    // The model is moved out even when reading failed, so the caller keeps whatever was read.
    loaded.model = std::move(result.model);
    if (!result.success) {
        // A title read before the failure names the alert. Otherwise the package file's stem does,
        // e.g. "atlas" for "/media/atlas.pkg".
        const std::string& title =
            loaded.model.settings.title.empty() ? programTitle : loaded.model.settings.title;
        loaded.failure =
            resourceFailure(title, "reading RUNTIME.PUB failed: " + result.errorMessage);
    }
    return loaded;
}

} // namespace tomelet
