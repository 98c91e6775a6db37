/*
 * Two fixed lookup tables for the reader: destination words whose groups are skipped, and control
 * words that stand for one character. Both are searched linearly by exact word.
 */
#include "objects/text/richtext/RtfControlWords.h"

#include <QChar>
#include <algorithm>
#include <array>

namespace tomelet {
namespace {

constexpr std::array<std::string_view, 30> SkippedDestinations = {
    "stylesheet", "info",     "filetbl",      "revtbl",  "listtable", "listoverridetable",
    "header",     "headerl",  "headerr",      "headerf", "footer",    "footerl",
    "footerr",    "footerf",  "annotation",   "xe",      "tc",        "txe",
    "nonshppict", "template", "nonesttables", "private", "pgdsctbl",  "objdata",
    "ftnsep",     "ftnsepc",  "ftncn",        "aftnsep", "aftnsepc",  "aftncn",
};

struct SpecialCharacter {
    std::string_view word;
    char16_t character;
};

// These characters are given as Unicode code points, so they bypass the document's code page.
constexpr std::array<SpecialCharacter, 16> SpecialCharacters = {{
    {"tab", u'\t'},
    {"line", QChar::LineSeparator},
    {"emdash", u'\u2014'},
    {"endash", u'\u2013'},
    {"bullet", u'\u2022'},
    {"lquote", u'\u2018'},
    {"rquote", u'\u2019'},
    {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'},
    {"emspace", u'\u2003'},
    {"enspace", u'\u2002'},
    {"qmspace", u'\u2005'},
    {"zwj", u'\u200D'},
    {"zwnj", u'\u200C'},
    {"ltrmark", u'\u200E'},
    {"rtlmark", u'\u200F'},
}};

} // namespace

bool isSkippedDestination(std::string_view word) {
    return std::find(SkippedDestinations.begin(), SkippedDestinations.end(), word) !=
           SkippedDestinations.end();
}

// The match is exact and case-sensitive, so "\Tab" finds nothing.
std::optional<char16_t> specialCharacter(std::string_view word) {
    for (const SpecialCharacter& special : SpecialCharacters)
        if (special.word == word) return special.character;
    return std::nullopt;
}

} // namespace tomelet
