// Picture libraries opened on the first picture of their kind: a system without one gives that
// kind's pictures a clear error, never a crash, and the other kinds still decode.
#include "imaging/LateLibrary.h"

#include <cstring>
#include <gtest/gtest.h>

namespace tomelet {
namespace {

// Holds the single function the tests resolve; the loader's callback fills it from the found
// symbol.
struct StringFunctions {
    decltype(&::strlen) strlen = nullptr;
};

LateLibrary<StringFunctions> open(std::initializer_list<const char*> sonames, const char* symbol) {
    return LateLibrary<StringFunctions>(
        sonames, {symbol}, [](StringFunctions& functions, void* const* found) {
            // found holds the addresses in the order the symbols were given; this loader asks for
            // only one.
            functions.strlen = reinterpret_cast<decltype(&::strlen)>(*found);
        });
}

TEST(LateLibraryTest, FoundFunctionsAreCallable) {
    const auto library = open({"libc.so.6"}, "strlen");
    // The argument names the picture kind that heads any error message.
    EXPECT_EQ(library.functions("TEXT").strlen("four"), 4U);
}

TEST(LateLibraryTest, WhatTheSystemLacksIsNamedInAnUnsupportedPictureError) {
    const struct {
        std::initializer_list<const char*> sonames;
        const char* symbol;
        std::string message;
    } cases[] = {
        {{"libtomelet-none.so.1"},
         "strlen",
         "GIF: the library libtomelet-none.so.1 cannot be opened ("},
        {{"libc.so.6", "libtomelet-none.so.1"},
         "strlen",
         "GIF: the library libtomelet-none.so.1 cannot be opened ("},
        {{"libc.so.6"},
         "tomelet_no_such_function",
         "GIF: the function tomelet_no_such_function is missing from its library"},
    };
    // Even with libc.so.6 listed first, the message names libtomelet-none.so.1. Only the message's
    // start is compared, because the text after the parenthesis varies.
    for (const auto& c : cases) {
        const auto library = open(c.sonames, c.symbol);
        try {
            library.functions("GIF");
            ADD_FAILURE() << c.message;
        } catch (const PictureDecodeError& error) {
            EXPECT_EQ(error.code(), PictureError::Unsupported);
            EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
        }
    }
}

} // namespace
} // namespace tomelet
