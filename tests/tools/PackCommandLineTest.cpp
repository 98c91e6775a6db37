/*
 * Checks how parsePackCommandLine turns tomelet-pack's arguments into a PackCommand, and that
 * packUsage names every option. The accepted cases cover short and long spellings and both joined
 * and separate values. They also cover the choice between pack, list, extract and convert, and
 * when --bare clears the default player. The refused cases run as one parameterised test: each
 * argument list must throw PackError with exactly the listed message, and a list that parses
 * without throwing fails.
 */
#include "tools/PackCommandLine.h"

#include "tools/PackError.h"

#include <gtest/gtest.h>

namespace tomelet {
namespace {

// Passed in as the fallback player, so the tests can tell the default apart from a player given
// with --player.
const std::filesystem::path defaultPlayer = "/opt/tomelet/bin/tomelet";

TEST(PackCommandLineTest, ReadsEveryOptionInBothSpellings) {
    // Mixes spellings: short -v, joined --output=Demo and --tail=sig.bin, and --manifest and
    // --player with separate values. The lone "demo" becomes the folder.
    const PackCommand command =
        parsePackCommandLine({"-v", "demo", "--output=Demo", "--manifest", "other.manifest",
                              "--tail=sig.bin", "--player", "build/tomelet"},
                             defaultPlayer);
    EXPECT_FALSE(command.help);
    EXPECT_TRUE(command.verbose);
    EXPECT_EQ(command.request.folder, "demo");
    EXPECT_EQ(command.request.output, "Demo");
    EXPECT_EQ(command.request.manifest, "other.manifest");
    EXPECT_EQ(command.request.tail, "sig.bin");
    EXPECT_EQ(command.request.player, "build/tomelet");
}

// Without --bare the given default fills request.player; with --bare the player is left empty.
TEST(PackCommandLineTest, PlayerIsTheDefaultUnlessBare) {
    EXPECT_EQ(parsePackCommandLine({"demo", "-o", "Demo"}, defaultPlayer).request.player,
              defaultPlayer);
    EXPECT_TRUE(parsePackCommandLine({"demo", "-o", "demo.pkg", "--bare"}, defaultPlayer)
                    .request.player.empty());
}

TEST(PackCommandLineTest, ListAndExtractNameThePackageAndTheFolder) {
    // For --list the single plain argument is the package. For --extract the joined value is the
    // package and the plain argument is the folder to extract into.
    const PackCommand list = parsePackCommandLine({"--list", "Demo"}, defaultPlayer);
    EXPECT_EQ(list.action, PackAction::List);
    EXPECT_EQ(list.package, "Demo");
    const PackCommand extract = parsePackCommandLine({"--extract=demo.pkg", "out"}, defaultPlayer);
    EXPECT_EQ(extract.action, PackAction::Extract);
    EXPECT_EQ(extract.package, "demo.pkg");
    EXPECT_EQ(extract.extractFolder, "out");
    EXPECT_EQ(parsePackCommandLine({"demo", "-o", "Demo"}, defaultPlayer).action, PackAction::Pack);
}

TEST(PackCommandLineTest, ConvertNamesTheWindowsProgramAndWritesAPlayerOrABarePackage) {
    // With --convert the program goes in package and folder stays empty, while the default player
    // still applies as it does for packing.
    const PackCommand convert =
        parsePackCommandLine({"--convert", "Old.exe", "-o", "Publication"}, defaultPlayer);
    EXPECT_EQ(convert.action, PackAction::Convert);
    EXPECT_EQ(convert.package, "Old.exe");
    EXPECT_EQ(convert.request.output, "Publication");
    EXPECT_EQ(convert.request.player, defaultPlayer);
    EXPECT_TRUE(convert.request.folder.empty());
    EXPECT_TRUE(
        parsePackCommandLine({"--convert=Old.exe", "--bare", "-o", "old.pkg"}, defaultPlayer)
            .request.player.empty());
}

TEST(PackCommandLineTest, StandaloneAppliesToPackingAndConverting) {
    EXPECT_FALSE(parsePackCommandLine({"demo", "-o", "Demo"}, defaultPlayer).standalone);
    const PackCommand packed =
        parsePackCommandLine({"--standalone", "demo", "-o", "Demo"}, defaultPlayer);
    EXPECT_TRUE(packed.standalone);
    EXPECT_EQ(packed.request.player, defaultPlayer);
    EXPECT_TRUE(
        parsePackCommandLine({"--convert", "Old.exe", "--standalone", "-o", "P"}, defaultPlayer)
            .standalone);
}

TEST(PackCommandLineTest, HelpNeedsNothingElseAndDocumentsTheManifest) {
    // --help alone is enough: it parses without the folder and -o that packing otherwise requires.
    EXPECT_TRUE(parsePackCommandLine({"--help"}, defaultPlayer).help);
    const std::string usage = packUsage();
    // Besides the options, it checks manifest words such as "entry NAME" and "kind
    // application|screen-saver|tray", so the usage also describes the manifest.
    for (const char* word : {"--output", "--player", "--bare", "--manifest", "--tail", "--list",
                             "--extract", "--convert", "--standalone", "entry NAME", "no-data",
                             "transparent=yes|no", "kind application|screen-saver|tray"})
        EXPECT_NE(usage.find(word), std::string::npos) << word;
}

// One refused command line, paired with the exact what() text it must raise.
struct FaultCase {
    std::vector<std::string> arguments;
    const char* message;
};

class PackCommandLineFaultTest : public ::testing::TestWithParam<FaultCase> {};

TEST_P(PackCommandLineFaultTest, IsRefusedWithItsReason) {
    // A thrown exception that is not a PackError is not caught here, so gtest reports it as a
    // failure of the test.
    try {
        parsePackCommandLine(GetParam().arguments, defaultPlayer);
        ADD_FAILURE() << "accepted";
    } catch (const PackError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

// Where a line breaks more than one rule, the expected message fixes which rule the parser
// reports. For example, {"demo","--output="} shows that an empty joined value counts as missing,
// just like a trailing -o with nothing after it.
INSTANTIATE_TEST_SUITE_P(
    Arguments, PackCommandLineFaultTest,
    ::testing::Values(
        FaultCase{{}, "no publication folder given (see tomelet-pack --help)"},
        FaultCase{{"demo"}, "no output file given: add -o OUTPUT"},
        FaultCase{{"demo", "other", "-o", "x"},
                  "more than one folder given: \"demo\" and \"other\""},
        FaultCase{{"demo", "-o", "x", "--output", "y"}, "--output is given twice"},
        FaultCase{{"demo", "-o", "x", "--bare", "--bare"}, "--bare is given twice"},
        FaultCase{{"demo", "-o"}, "--output needs a value"},
        FaultCase{{"demo", "--output="}, "--output needs a value"},
        FaultCase{{"demo", "-o", "x", "--bare=yes"}, "--bare takes no value"},
        FaultCase{{"demo", "-o", "x", "--bare", "--player", "p"},
                  "--bare and --player exclude each other"},
        FaultCase{{"--list", "a", "--extract", "b", "c"},
                  "--list, --extract and --convert exclude each other"},
        FaultCase{{"--convert", "Old.exe", "--list", "b"},
                  "--list, --extract and --convert exclude each other"},
        FaultCase{{"--convert", "Old.exe"}, "no output file given: add -o OUTPUT"},
        FaultCase{{"--convert", "Old.exe", "folder", "-o", "x"},
                  "--convert takes only the program; \"folder\" is one too many"},
        FaultCase{{"--convert", "Old.exe", "-o", "x", "--manifest", "m"},
                  "--manifest does not apply to --convert"},
        FaultCase{{"--list", "a", "b"}, "--list takes only the package; \"b\" is one too many"},
        FaultCase{{"--extract", "a"}, "no folder to extract into given: --extract PACKAGE FOLDER"},
        FaultCase{{"--extract", "a", "b", "-o", "c"}, "--output only applies to packing"},
        FaultCase{{"--list"}, "--list needs a value"},
        FaultCase{{"demo", "-o", "x", "--bare", "--standalone"},
                  "--bare and --standalone exclude each other"},
        FaultCase{{"--list", "a", "--standalone"}, "--standalone only applies to packing"},
        FaultCase{{"demo", "-o", "x", "--standalone=yes"}, "--standalone takes no value"},
        FaultCase{{"demo", "-o", "x", "--compress"},
                  "unknown option --compress (see tomelet-pack --help)"}));

} // namespace
} // namespace tomelet
