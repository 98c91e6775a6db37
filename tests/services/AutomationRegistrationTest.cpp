/*
 * Checks the helpers behind automation on the session bus: turning a program path into a bus name,
 * reading the registration switches from the command line, and writing or removing the service
 * file that lets the bus start the program. The registration tests point XDG_DATA_HOME or HOME at
 * a temporary or made-up folder through ScopedEnvironment, so nothing is written into the real
 * data folder. An empty string from the register and unregister calls means success; any other
 * text describes the failure.
 */
#include "services/dbus/AutomationRegistration.h"

#include "services/dbus/AutomationNames.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

namespace fs = std::filesystem;

TEST(AutomationNamesTest, BusNamesComeFromTheProgramName) {
    const std::pair<std::string, std::string> cases[] = {
        {"/opt/books/MyBook.bin", "org.tomelet.Runtime.mybook"},
        // Cut before the first ".", not the last.
        {"/opt/my.book.exe", "org.tomelet.Runtime.my"},
        {"MyBook", "org.tomelet.Runtime.mybook"},
        // What a bus name element cannot hold becomes "_".
        {"/opt/my-book v2", "org.tomelet.Runtime.my_book_v2"},
        {"/opt/caf\xE9", "org.tomelet.Runtime.caf_"},
        // An element may neither start with a digit nor be empty.
        {"/opt/2nd", "org.tomelet.Runtime._2nd"},
        {"/opt/.hidden", "org.tomelet.Runtime._"},
    };
    for (const auto& [program, busName] : cases)
        EXPECT_EQ(automationBusName(program), busName) << program;
    // A 400-letter program name still gives a bus name of exactly 255 characters, prefix included,
    // which is the longest name D-Bus accepts.
    EXPECT_EQ(automationBusName(std::string(400, 'a')).size(), 255u);
}

// A program name or path is converted as above, while a name already under the prefix and a unique
// connection name such as ":1.42" pass through unchanged.
TEST(AutomationNamesTest, ClientsNameAServiceByProgramOrByBusName) {
    EXPECT_EQ(busNameOfService("MyBook.bin"), "org.tomelet.Runtime.mybook");
    EXPECT_EQ(busNameOfService("/opt/books/mybook"), "org.tomelet.Runtime.mybook");
    EXPECT_EQ(busNameOfService("org.tomelet.Runtime.other"), "org.tomelet.Runtime.other");
    EXPECT_EQ(busNameOfService(":1.42"), ":1.42");
}

// A switch needs a "/" or "-" prefix and the exact word; when two switches are given, as in the
// -EMBEDDING case, the expected result is Embedding; a path that merely contains "regserver" is no
// switch.
TEST(AutomationRegistrationTest, SwitchesAreRecognisedWithEitherPrefixInAnyCase) {
    const std::pair<std::vector<std::string>, AutomationSwitch> cases[] = {
        {{"/REGSERVER"}, AutomationSwitch::Register},
        {{"-regserver"}, AutomationSwitch::Register},
        {{"/K", "-UnRegServer"}, AutomationSwitch::Unregister},
        {{"/Automation"}, AutomationSwitch::Automation},
        {{"-EMBEDDING", "/REGSERVER"}, AutomationSwitch::Embedding},
        {{"REGSERVER"}, AutomationSwitch::None},
        {{"/REGSERVERS"}, AutomationSwitch::None},
        {{"/R", "/tmp/regserver.pkg"}, AutomationSwitch::None},
        {{}, AutomationSwitch::None},
    };
    for (const auto& [parameters, expected] : cases)
        EXPECT_EQ(automationSwitch(parameters), expected)
            << (parameters.empty() ? "" : parameters.back());
}

TEST(AutomationRegistrationTest, RegisteringWritesAServiceFileThatUnregisteringRemoves) {
    testing::TemporaryFolder folder;
    const ScopedEnvironment dataHome("XDG_DATA_HOME", folder.path().string());
    const std::string busName = "org.tomelet.Runtime.mybook";
    const fs::path file = folder / "dbus-1/services/org.tomelet.Runtime.mybook.service";
    EXPECT_EQ(serviceFilePath(busName), file);

    ASSERT_EQ(registerAutomationServer(busName, {"/opt/it's here/mybook", "/AUTOMATION"}), "");
    // Each Exec argument is wrapped in single quotes, and an apostrophe inside it becomes '\''
    // (close the quote, an escaped quote, open again), as a POSIX shell expects.
    EXPECT_EQ(testing::readFile(file), "[D-BUS Service]\nName=org.tomelet.Runtime.mybook\n"
                                       "Exec='/opt/it'\\''s here/mybook' '/AUTOMATION'\n");
    // Registering again replaces the file whole.
    ASSERT_EQ(registerAutomationServer(busName, {"/opt/mybook", "/AUTOMATION"}), "");
    EXPECT_EQ(testing::readFile(file),
              "[D-BUS Service]\nName=org.tomelet.Runtime.mybook\nExec='/opt/mybook' "
              "'/AUTOMATION'\n");
    // Exactly one entry in the services folder shows that registering again left no second or
    // leftover file beside the service file.
    EXPECT_EQ(std::distance(fs::directory_iterator(file.parent_path()), fs::directory_iterator()),
              1);

    EXPECT_EQ(unregisterAutomationServer(busName), "");
    EXPECT_FALSE(fs::exists(file));
    // Nothing registered is nothing to remove.
    EXPECT_EQ(unregisterAutomationServer(busName), "");
}

// XDG_DATA_HOME names a regular file, so the services folder below it cannot be created, and the
// failure text must contain that folder's path.
TEST(AutomationRegistrationTest, AFolderThatCannotBeMadeIsAFailureThatSaysWhere) {
    testing::TemporaryFolder folder;
    testing::writeFile(folder / "file", "not a folder");
    const ScopedEnvironment dataHome("XDG_DATA_HOME", (folder / "file").string());
    const std::string failure = registerAutomationServer("org.tomelet.Runtime.x", {"/x"});
    EXPECT_NE(failure.find((folder / "file/dbus-1/services").string()), std::string::npos)
        << failure;
}

TEST(AutomationRegistrationTest, WithoutADataFolderTheHomeFolderHoldsTheRegistration) {
    // std::nullopt unsets the variable, so the folder falls back to HOME/.local/share.
    const ScopedEnvironment dataHome("XDG_DATA_HOME", std::nullopt);
    const ScopedEnvironment home("HOME", "/home/reader");
    EXPECT_EQ(serviceFileFolder(), fs::path("/home/reader/.local/share/dbus-1/services"));
}

} // namespace
} // namespace tomelet
