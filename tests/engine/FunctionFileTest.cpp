#include "engine/FunctionFile.h"

#include "engine/TFunctionLoader.h"
#include "package/Package.h"
#include "tests/package/PackageFixture.h"
#include "tests/support/TestFiles.h"

#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

namespace tomelet {
namespace {

struct ParsedParameter {
    std::string name;
    ArgumentKind kind;
    bool operator==(const ParsedParameter&) const = default;
};

struct FunctionFileCase {
    const char* description;
    std::string bytes;
    std::vector<ParsedParameter> parameters;
    std::string language;
    std::string body;
};

std::vector<ParsedParameter> parametersOf(const FunctionDefinition& definition) {
    std::vector<ParsedParameter> parameters;
    for (std::size_t index = 0; index < definition.parameterCount; ++index)
        parameters.push_back(
            {definition.parameters[index].name, definition.parameters[index].kind});
    return parameters;
}

TEST(FunctionFileTest, HeaderGivesParametersLanguageAndBody) {
    const std::string tenParameters = "{Tomelet Function}\r\n"
                                      "Param=[P1]\r\nParam=[P2]\r\nParam=[P3]\r\nParam=[P4]\r\n"
                                      "Param=[P5]\r\nParam=[P6]\r\nParam=[P7]\r\nParam=[P8]\r\n"
                                      "Param=[P9]\r\nParam=[P10]\r\n{End}\r\nReturn\r\n";
    std::vector<ParsedParameter> nine;
    for (int index = 1; index <= 9; ++index)
        nine.push_back({"[P" + std::to_string(index) + "]", ArgumentKind::Text});
    const FunctionFileCase cases[] = {
        {"every kind name, without case, and a name not listed",
         "{Tomelet Function}\r\nVersion=2.1\r\nParam=[A]|Text\r\nParam=[B]|number\r\n"
         "Param=[C]|MIXED\r\nParam=[D]|FileName\r\nParam=[E]|Variable\r\nParam=[F]|DataFile\r\n"
         "Param=[G]|Colour\r\n{End}\r\nSetVar \"[E]\" \"[A]\"\r\n",
         {{"[A]", ArgumentKind::Text},
          {"[B]", ArgumentKind::Number},
          {"[C]", ArgumentKind::Mixed},
          {"[D]", ArgumentKind::FileName},
          {"[E]", ArgumentKind::Variable},
          {"[F]", ArgumentKind::DataFile},
          {"[G]", ArgumentKind::Text}},
         "Tomelet",
         "SetVar \"[E]\" \"[A]\"\r\n"},
        {"keys and values trimmed, keys without case, the marker without case",
         "{tomelet function}\n  language  =  JavaScript \n PARAM = [Name] | Variable \n"
         "Other=ignored\nno equals sign\n{end}\nvar x = 1;\n",
         {{"[Name] ", ArgumentKind::Text}},
         "JavaScript",
         "var x = 1;\r\n"},
        {"a Param without a kind is Text; one with more fields takes the second",
         "{Tomelet Function}\rParam=[A]\rParam=[B]|Number|extra\r{End}\rReturn",
         {{"[A]", ArgumentKind::Text}, {"[B]", ArgumentKind::Number}},
         "Tomelet",
         "Return\r\n"},
        {"at most nine parameters", tenParameters, nine, "Tomelet", "Return\r\n"},
        {"without the header line, all of it is the body",
         "SetVar \"[a]\" \"1\"\r\nParam=[x]\r\n",
         {},
         "Tomelet",
         "SetVar \"[a]\" \"1\"\r\nParam=[x]\r\n"},
        {"a header without its end takes the whole file, cut short or not",
         "{Tomelet Function}\r\nParam=[A]|Number\r\nSetVar \"[a]\" \"1\"",
         {{"[A]", ArgumentKind::Number}},
         "Tomelet",
         ""},
        {"empty lines stay in the body, blank header lines are passed",
         "{Tomelet Function}\r\n\r\n{End}\r\n\r\nReturn\r\n\r\n",
         {},
         "Tomelet",
         "\r\nReturn\r\n\r\n"},
        {"nothing at all", "", {}, "Tomelet", ""},
        {"an empty language is kept as written",
         "{Tomelet Function}\nLanguage=\n{End}\n",
         {},
         "",
         ""},
    };
    for (const FunctionFileCase& testCase : cases) {
        const FunctionDefinition definition = parseFunctionFile(testCase.bytes);
        EXPECT_EQ(parametersOf(definition), testCase.parameters) << testCase.description;
        EXPECT_EQ(definition.language, testCase.language) << testCase.description;
        EXPECT_EQ(definition.body, testCase.body) << testCase.description;
    }
}

// A function file is whatever a publication or the disk hands over: every prefix and every
// byte flipped reads as some function, within the file's own size (each line of the body gains
// at most a two-byte break).
TEST(FunctionFileTest, TruncatedAndDamagedFilesReadWithinTheirBytes) {
    const std::string file = "{Tomelet Function}\r\nLanguage=Tomelet\r\nParam=[A]|Number\r\n"
                             "Param=[B]|Variable\r\n{End}\r\nSetVar \"[B]\" \"[A]+1\"\r\n";
    for (std::size_t length = 0; length <= file.size(); ++length) {
        const FunctionDefinition definition = parseFunctionFile(file.substr(0, length));
        EXPECT_LE(definition.body.size(), 3 * length);
        EXPECT_LE(definition.parameterCount, MaximumFunctionParameters);
    }
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        std::string damaged = file;
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        damaged[random() % damaged.size()] = static_cast<char>(random() % 256);
        const FunctionDefinition definition = parseFunctionFile(damaged);
        EXPECT_LE(definition.body.size(), 3 * damaged.size());
    }
    const std::string nulls("{Tomelet Function}\0\0Param=[A]\0{End}\0", 36);
    EXPECT_EQ(parseFunctionFile(nulls).parameterCount, 0u);
}

class FunctionLoaderTest : public ::testing::Test {
protected:
    void writeFile(const std::filesystem::path& path, std::string_view text) {
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    testing::TemporaryFolder folder;
    TFunctionLoader loader;
};

TEST_F(FunctionLoaderTest, ThePackageEntryComesFirstAndTheSameFunctionIsReadOnce) {
    const std::filesystem::path packagePath = folder / "functions.pkg";
    testing::writePackage(packagePath,
                          {testing::stored("RUNTIME.PUB", "[Publication]"),
                           testing::compressed("sum.fn", "{Tomelet Function}\r\nParam=[A]\r\n"
                                                         "{End}\r\nReturn\r\n")});
    Package package;
    ASSERT_TRUE(testing::succeeded(package.OpenPackage(packagePath)));
    // A disk file of the same name is not the one read.
    writeFile(folder / "sum.fn", "from the disk");
    const std::filesystem::path current = std::filesystem::current_path();
    std::filesystem::current_path(folder.path());
    const FunctionFileSource source{&package, {}};

    ASSERT_TRUE(loader.LoadFunction("sum.fn", source));
    EXPECT_EQ(loader.function().parameterCount, 1u);
    EXPECT_TRUE(loader.LoadFunction("SUM.FN", source));
    EXPECT_EQ(loader.readCount(), 1);

    // Another function replaces it; the first is read again after.
    writeFile(folder / "other.fn", "GotoNextPage\r\n");
    ASSERT_TRUE(loader.LoadFunction("other.fn", source));
    EXPECT_EQ(loader.function().body, "GotoNextPage\r\n");
    ASSERT_TRUE(loader.LoadFunction("sum.fn", source));
    EXPECT_EQ(loader.readCount(), 3);
    std::filesystem::current_path(current);
}

TEST_F(FunctionLoaderTest, TestRunsTakeNamesWithoutADriveFromTheirFunctionFolder) {
    writeFile(folder / "Functions" / "Area.fn", "{Tomelet Function}\nParam=[W]|Number\n{End}\n");
    const FunctionFileSource source{nullptr, (folder / "functions").string()};
    ASSERT_TRUE(loader.LoadFunction("area.FN", source));
    EXPECT_EQ(loader.function().parameters[0].kind, ArgumentKind::Number);
    // A full path is taken as it is.
    writeFile(folder / "elsewhere" / "full.fn", "Return\n");
    EXPECT_TRUE(loader.LoadFunction((folder / "elsewhere" / "full.fn").string(), source));
}

TEST_F(FunctionLoaderTest, WhatCannotBeReadIsNoFunctionAndForgetsTheLastOne) {
    writeFile(folder / "kept.fn", "Return\n");
    std::filesystem::create_directories(folder / "a-folder.fn");
    const FunctionFileSource source{nullptr, {}};
    ASSERT_TRUE(loader.LoadFunction((folder / "kept.fn").string(), source));
    for (const std::string& name :
         {(folder / "missing.fn").string(), (folder / "a-folder.fn").string(), std::string()}) {
        EXPECT_FALSE(loader.LoadFunction(name, source)) << name;
        EXPECT_EQ(loader.loadedFile(), "") << name;
    }
}

} // namespace
} // namespace tomelet
