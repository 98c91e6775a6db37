/*
 * Translates between character set numbers and their identifier names through one fixed table,
 * searched front to back in both directions.
 */
#include "objects/core/CharsetNames.h"

#include "platform/CodePage.h"

#include <array>

namespace tomelet {
namespace {

struct CharsetName {
    int charset;
    std::string_view identifier;
};

constexpr std::array<CharsetName, 19> CharsetNames{{
    {0, "ANSI_CHARSET"},      {1, "DEFAULT_CHARSET"},    {2, "SYMBOL_CHARSET"},
    {77, "MAC_CHARSET"},      {128, "SHIFTJIS_CHARSET"}, {129, "HANGEUL_CHARSET"},
    {130, "JOHAB_CHARSET"},   {134, "GB2312_CHARSET"},   {136, "CHINESEBIG5_CHARSET"},
    {161, "GREEK_CHARSET"},   {162, "TURKISH_CHARSET"},  {163, "VIETNAMESE_CHARSET"},
    {177, "HEBREW_CHARSET"},  {178, "ARABIC_CHARSET"},   {186, "BALTIC_CHARSET"},
    {204, "RUSSIAN_CHARSET"}, {222, "THAI_CHARSET"},     {238, "EASTEUROPE_CHARSET"},
    {255, "OEM_CHARSET"},
}};

} // namespace

std::string charsetIdentifier(int charset) {
    for (const CharsetName& name : CharsetNames)
        if (name.charset == charset) return std::string(name.identifier);
    // A number not in the table comes back as its decimal text, so 99 gives "99".
    return std::to_string(charset);
}

std::optional<int> charsetFromIdentifier(std::string_view identifier) {
    // Names compare without regard to case, so "ansi_charset" finds the first row.
    for (const CharsetName& name : CharsetNames)
        if (equalsIgnoreCase(name.identifier, identifier)) return name.charset;
    return std::nullopt;
}

} // namespace tomelet
