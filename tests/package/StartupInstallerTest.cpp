/*
 * Tests the startup installer of a package opened through ExtractionFixture (open, useOptions,
 * package_, extractor_, reader_). RecordingFontHost and RecordingPluginLoader stand in for the
 * host and record every call. InstallFonts hands each extracted font to the host, and ClosePackage
 * removes it again. Other extracted files are deleted at close only when both ClosePackage and the
 * options ask for it. LoadPlugins writes support files and plugins before loading them. In a test
 * run, plugins load from their own paths.
 */
#include "package/Package.h"
#include "platform/Paths.h"
#include "tests/package/ExtractionFixture.h"

namespace tomelet {
namespace {

using StartupInstallerTest = testing::ExtractionFixture;
using testing::exists;

class RecordingFontHost : public FontHost {
public:
    bool addFont(const std::string& path) override {
        added.push_back(path);
        return true;
    }
    void removeFont(const std::string& path) override { removed.push_back(path); }
    void fontsChanged() override { ++changes; }

    std::vector<std::string> added;
    std::vector<std::string> removed;
    int changes = 0;
};

class RecordingPluginLoader : public PackagePluginLoader {
public:
    void loadPlugin(const LibRec& entry, const std::string& libraryPath) override {
        loaded.emplace_back(entry.directoryName, libraryPath);
    }
    std::vector<std::pair<std::string, std::string>> loaded;
};

TEST_F(StartupInstallerTest, FontsAlwaysAndOtherFilesAsTheOptionsSayAreDeletedAtClose) {
    struct Case {
        int options;
        bool deleteFiles;
        bool gone;
    };
    // Only the first case, with bit 128 set in the options and deleteFiles true, removes
    // notes.txt. Bit 128 with deleteFiles false keeps it, and deleteFiles without bit 128 keeps
    // it.
    const Case cases[] = {{132, true, true}, {128 | 4, false, false}, {4, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        open({testing::stored("notes.txt", "notes"),
              testing::compressed("C:\\Fonts\\Nice Font.TTF", "font", EntryType::Font)});
        useOptions(c.options);
        RecordingFontHost fonts;
        // The font is extracted keeping its .TTF ending and handed to the host. InstallFonts
        // returns the count added, and fontsChanged is called once after adding.
        EXPECT_EQ(package_.installer().InstallFonts(fonts), 1);
        ASSERT_EQ(fonts.added.size(), 1u);
        EXPECT_TRUE(fonts.added[0].ends_with(".TTF"));
        EXPECT_EQ(testing::readFile(fonts.added[0]), "font");
        EXPECT_EQ(fonts.changes, 1);
        const std::string notes = extractor_.GetFile("notes.txt", true).value().path;
        ASSERT_TRUE(exists(notes));

        // Closing removes each added font, notifies the host a second time, and deletes the font
        // file whatever deleteFiles says. It also closes the reader and clears its entries.
        package_.ClosePackage(c.deleteFiles);
        EXPECT_EQ(fonts.removed, fonts.added);
        EXPECT_EQ(fonts.changes, 2);
        EXPECT_FALSE(exists(fonts.added[0]));
        EXPECT_EQ(exists(notes), !c.gone);
        EXPECT_FALSE(reader_.isOpen());
        EXPECT_TRUE(reader_.entries().empty());
        // Removes notes.txt where it survived, so the next case starts without it.
        std::filesystem::remove(notes);
    }
}

TEST_F(StartupInstallerTest, PluginsAndTheirSupportFilesAreWrittenBeforeLoading) {
    // Support files are written under the extraction folder by their base name, and an empty one
    // is not written. Only Plugin and PluginAlternative entries are loaded, in directory order.
    // The plugin is extracted and can be found again by its extracted path. The alternative loads
    // from the package folder.
    open({testing::stored("C:\\Dev\\helper.dll", "support", EntryType::PluginSupportFile),
          testing::stored("C:\\Dev\\Effects.DLL", "MZ effects", EntryType::Plugin),
          testing::stored("C:\\Dev\\beside.dll", "", EntryType::PluginAlternative),
          testing::stored("C:\\Dev\\empty-support.dll", "", EntryType::PluginSupportFile)});
    RecordingPluginLoader loader;
    package_.installer().LoadPlugins(loader);
    EXPECT_EQ(testing::readFile(extraction_ / "helper.dll"), "support");
    EXPECT_FALSE(exists(extraction_.folder() + "empty-support.dll"));
    // In the order of the directory.
    ASSERT_EQ(loader.loaded.size(), 2u);
    EXPECT_EQ(loader.loaded[0].first, "C:\\Dev\\Effects.DLL");
    EXPECT_TRUE(loader.loaded[0].second.ends_with(".DLL"));
    EXPECT_EQ(testing::readFile(loader.loaded[0].second), "MZ effects");
    EXPECT_EQ(reader_.FindEntry(loader.loaded[0].second)->directoryName, "C:\\Dev\\Effects.DLL");
    EXPECT_EQ(loader.loaded[1].first, "C:\\Dev\\beside.dll");
    EXPECT_EQ(loader.loaded[1].second, toPublicationPath(packageFolder_.string()) + "/beside.dll");
}

// In a test run, the plugin loads straight from its directory name, not from an extracted copy.
TEST_F(StartupInstallerTest, ATestRunLoadsPluginsFromTheirOwnPaths) {
    PackageDirectory testRun;
    testRun.testRunMode = TestRunMode::TestRun;
    open({testing::stored("C:\\Dev\\Effects.dll", "", EntryType::Plugin)}, testRun);
    RecordingPluginLoader loader;
    package_.installer().LoadPlugins(loader);
    ASSERT_EQ(loader.loaded.size(), 1u);
    EXPECT_EQ(loader.loaded[0].second, "C:\\Dev\\Effects.dll");
}

} // namespace
} // namespace tomelet
