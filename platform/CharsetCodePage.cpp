#include "platform/CharsetCodePage.h"

#include <array>

namespace tomelet {
namespace {

struct CharsetCodePage {
    int charset;
    int codePage;
};

constexpr std::array<CharsetCodePage, 12> CodePages{{
    {128, 932},  // Shift-JIS
    {129, 949},  // Hangul
    {134, 936},  // GB 2312
    {136, 950},  // Big5
    {161, 1253}, // Greek
    {162, 1254}, // Turkish
    {177, 1255}, // Hebrew
    {178, 1256}, // Arabic
    {186, 1257}, // Baltic
    {204, 1251}, // Russian
    {222, 874},  // Thai
    {238, 1250}, // East European
}};

} // namespace

int codePageOfCharset(int charset) {
    for (const CharsetCodePage& entry : CodePages)
        if (entry.charset == charset) return entry.codePage;
    return 0;
}

MenuCharacterSet menuCharacterSet(int publicationCharset) {
    return {publicationCharset, codePageOfCharset(publicationCharset)};
}

} // namespace tomelet
