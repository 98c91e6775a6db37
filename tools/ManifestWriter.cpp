/*
 * Turns a package directory and its extracted entries back into manifest text. settingsText writes
 * one line for each setting the directory carries, and manifestText puts a comment header before
 * it, then a blank line, then one "entry" line for each extracted file in the order given. Names
 * go through toUtf8 and are quoted without escaping, so the output relies on extraction having
 * refused names that hold a double quote.
 */
#include "tools/ManifestWriter.h"

#include "platform/CodePage.h"

#include <array>

namespace tomelet {
namespace {

// No escaping is done: the word is only well formed while the text holds no double quote, which
// extractedPath guarantees for entry names.
std::string quotedWord(std::string_view utf8) {
    return "\"" + std::string(utf8) + "\"";
}

std::string_view yesNo(bool value) {
    return value ? "yes" : "no";
}

// "kind" and "single-instance" are always written; every other line appears only when its setting
// is in use, so an unset value falls back to the manifest's own default on reading.
std::string settingsText(const PackageDirectory& directory) {
    std::string text = "kind ";
    // Any kind other than screen saver or tray is written as "application".
    text += directory.publicationKind == PublicationKind::ScreenSaver       ? "screen-saver"
            : directory.publicationKind == PublicationKind::TrayApplication ? "tray"
                                                                            : "application";
    text += "\nsingle-instance " + std::string(yesNo(directory.singleInstance)) + "\n";
    if (directory.changeDisplay)
        text += "display " + std::to_string(directory.displayWidth) + " " +
                std::to_string(directory.displayHeight) + " " +
                std::to_string(directory.displayDepth) + "\n";
    if (!directory.splashImage.empty()) {
        text += "splash " + quotedWord(toUtf8(directory.splashImage));
        // The splash flags follow the quoted image name as bare words, e.g. splash "logo.bmp"
        // progress-bar frame.
        if (directory.splashOptions & SplashOption::ProgressBar) text += " progress-bar";
        if (directory.splashOptions & SplashOption::Frame) text += " frame";
        text += "\n";
    }
    if (!directory.previewImage.empty())
        text += "preview " + quotedWord(toUtf8(directory.previewImage)) + "\n";
    if (directory.isTestRun()) {
        text += directory.testRunMode == TestRunMode::SinglePage ? "test-run single-page\n"
                                                                 : "test-run on\n";
        if (directory.startPage)
            text += "start-page " + std::to_string(*directory.startPage) + "\n";
        // The position in this array must match the index into testRunTexts: testRunTexts[0] is
        // written as debugger-folder, and testRunTexts[3] as icon.
        static constexpr std::array<std::string_view, 4> TextSettings = {
            "debugger-folder", "function-folder", "button-folder", "icon"};
        for (std::size_t index = 0; index < TextSettings.size(); ++index)
            if (!directory.testRunTexts[index].empty())
                text += std::string(TextSettings[index]) + " " +
                        quotedWord(toUtf8(directory.testRunTexts[index])) + "\n";
    }
    return text;
}

} // namespace

std::string manifestText(const PackageDirectory& directory,
                         const std::vector<ExtractedEntry>& entries) {
    std::string text = "# Written by tomelet-pack --extract. \"tomelet-pack FOLDER -o OUTPUT\"\n"
                       "# packs these files into the same package again.\n";
    text += settingsText(directory);
    text += "\n";
    for (const ExtractedEntry& item : entries) {
        const LibRec& entry = item.entry;
        // The source is written with generic_string, so it is "/"-separated as
        // ManifestEntry.source expects; type is written as its number and compression as yes or
        // no.
        text += "entry " + quotedWord(toUtf8(entry.directoryName)) +
                " source=" + quotedWord(item.path.generic_string()) +
                " type=" + std::to_string(entry.type) +
                " compress=" + std::string(yesNo(entry.isCompressed()));
        // Picture facts are written only when both sides are positive, e.g. " size=640x480
        // transparent=no"; otherwise they are left out and the packer decides them.
        if (entry.imageWidth > 0 && entry.imageHeight > 0)
            text += " size=" + std::to_string(entry.imageWidth) + "x" +
                    std::to_string(entry.imageHeight) +
                    " transparent=" + std::string(yesNo(entry.imageHasTransparency));
        text += "\n";
    }
    return text;
}

} // namespace tomelet
