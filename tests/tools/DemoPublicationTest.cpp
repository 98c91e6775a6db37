#include "BuildFolders.h"
#include "package/Package.h"
#include "package/PublicationKeys.h"
#include "package/PublicationTextReader.h"
#include "package/PublicationValues.h"
#include "tests/package/PackageAssertions.h"
#include "tests/tools/ToolsFixture.h"
#include "tools/Packer.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

const fs::path demoFolder = fs::path(TOMELET_SOURCE_DIR) / "examples" / "demo";

// Every name the publication text uses with the "embedded:" prefix or a drive letter, as
// FILENAME= and PAGEWALLPAPER= values.
std::vector<std::string> referencedFiles(const std::string& text) {
    std::vector<std::string> names;
    for (const std::string_view key : {"\r\nFILENAME=", "\r\nPAGEWALLPAPER="})
        for (std::size_t at = text.find(key); at != std::string::npos;
             at = text.find(key, at + 1)) {
            const std::size_t start = at + key.size();
            names.push_back(text.substr(start, text.find("\r\n", start) - start));
        }
    return names;
}

TEST(DemoPublicationTest, PacksAndEveryFileItNamesIsInThePackage) {
    testing::TemporaryFolder temporary;
    PackRequest request;
    request.folder = demoFolder;
    request.output = temporary / "demo.pkg";
    packPublication(request);

    Package package;
    ASSERT_TRUE(testing::succeeded(package.OpenPackage(request.output)));
    const PackageResult<std::string> stored = package.reader().ReadEntryToMemory("RUNTIME.PUB");
    ASSERT_TRUE(testing::succeeded(stored));
    const std::string& text = stored.value();
    EXPECT_EQ(text, testing::readFile(demoFolder / "RUNTIME.PUB"));
    const std::vector<std::string> files = referencedFiles(text);
    EXPECT_EQ(files.size(), 12u);
    for (const std::string& name : files) {
        // Browsers name embedded pages by their short name.
        const LibRec* entry =
            name.ends_with(".htm")
                ? package.reader().FindEntryByDirectoryName(package.reader().ResolveShortName(name))
                : package.reader().FindEntry(name);
        ASSERT_NE(entry, nullptr) << name;
        if (name.ends_with(".rtf") || name.ends_with(".htm") || name.ends_with(".mp4") ||
            name.ends_with(".swf")) {
            EXPECT_EQ(entry->type, EntryType::OrdinaryFile) << name;
            continue;
        }
        EXPECT_EQ(entry->type, EntryType::Picture) << name;
        EXPECT_GT(entry->imageWidth, 0) << name;
    }
    // The text file a script extracts to open it in the desktop's viewer.
    EXPECT_NE(text.find("ExtractFile \"embedded:\\\\\\notes.txt\""), std::string::npos);
    EXPECT_NE(package.reader().FindEntry("embedded:\\\\\\notes.txt"), nullptr);
    // The sounds the Welcome page's scripts play, made by the demo's own generator.
    for (const char* sound : {"theme.mid", "click.wav"}) {
        EXPECT_NE(text.find(std::string("PlaySoundFile \"embedded:\\\\\\") + sound),
                  std::string::npos)
            << sound;
        const LibRec* entry = package.reader().FindEntry(std::string("embedded:\\\\\\") + sound);
        ASSERT_NE(entry, nullptr) << sound;
        EXPECT_EQ(entry->type, EntryType::OrdinaryFile) << sound;
    }
    // The function files the About page calls by their short names.
    for (const char* function : {"area.fn", "greeting.js"})
        EXPECT_NE(
            package.reader().FindEntryByDirectoryName(package.reader().ResolveShortName(function)),
            nullptr)
            << function;
}

TEST(DemoPublicationTest, TextIsWhatTheAuthoringToolWrites) {
    const std::string text = testing::readFile(demoFolder / "RUNTIME.PUB");
    // Every line ends with CR LF; a lone LF would merge lines for the player.
    std::size_t lineFeeds = 0;
    for (std::size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at + 1)) {
        ++lineFeeds;
        ASSERT_TRUE(at > 0 && text[at - 1] == '\r') << "bare LF at byte " << at;
    }
    EXPECT_GT(lineFeeds, 100u);
    EXPECT_NE(text.find("\xB6"), std::string::npos) << "scripts keep 0xB6 between their lines";

    MemoryInputStream stream(text);
    const PublicationReadResult result = readPublicationText(stream);
    ASSERT_TRUE(result.success) << result.errorMessage;
    const PublicationModel& model = result.model;
    EXPECT_EQ(model.settings.title, "Tomelet Demo");
    EXPECT_EQ(model.settings.screenWidth, 800);
    EXPECT_EQ(model.settings.screenHeight, 600);
    for (std::size_t index = 0; index < LocalisedTextCount; ++index) {
        const auto id = static_cast<LocalisedText>(index);
        EXPECT_EQ(model.localisedTexts[index], standardLocalisedText(id)) << localisedTextKey(id);
    }
    std::vector<std::string> pageNames;
    for (const PageDefinition& page : model.pages)
        pageNames.push_back(page.name);
    EXPECT_EQ(pageNames,
              (std::vector<std::string>{"", "Welcome", "Pictures", "Shapes", "Form", "Article",
                                        "Web", "Internet", "Programs", "About", "Motion"}));
    EXPECT_FALSE(model.mainMenu.empty());
    EXPECT_FALSE(model.settings.startupAction.empty());
    EXPECT_FALSE(model.settings.subroutineAction.empty());
}

// The reader ignores what it does not know, so a misspelt key or a key given to the wrong
// class would silently drop part of the demo: every line must be a key the player applies.
TEST(DemoPublicationTest, EveryLineIsAKeyThePlayerApplies) {
    const std::string text = testing::readFile(demoFolder / "RUNTIME.PUB");
    std::optional<ObjectType> currentObject;
    std::size_t lineNumber = 0;
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        const std::string_view line = std::string_view(text).substr(start, end - start);
        start = end + 2;
        ++lineNumber;
        const PublicationLine parsed = splitPublicationLine(line);
        const KeyDefinition* key = findPublicationKey(parsed.key);
        ASSERT_NE(key, nullptr) << "line " << lineNumber << ": " << line;
        if (key->key == PublicationKey::ObjectType) {
            currentObject = objectTypeFromNumber(readIntegerValue(parsed.value).value_or(0));
            ASSERT_TRUE(currentObject.has_value()) << "line " << lineNumber << ": " << line;
        }
        if (key->section == KeySection::ObjectClass && !parsed.value.empty()) {
            ASSERT_TRUE(currentObject.has_value()) << "line " << lineNumber;
            EXPECT_TRUE(objectClassTakesKey(*currentObject, key->key))
                << "line " << lineNumber << ": " << line;
        }
    }
}

} // namespace
} // namespace tomelet
