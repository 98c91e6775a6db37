/*
 * Walks the text once, character by character, building the current word and pushing it when an
 * unquoted blank or the end of the text is reached. Quoting is a single toggle, so one word may
 * mix quoted and unquoted parts.
 */
#include "services/programs/CommandLineWords.h"

namespace tomelet {

std::vector<std::string> splitCommandLineWords(std::string_view text) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            word.clear();
            inWord = false;
            ++at;
            continue;
        }
        // Any other character starts a word, even quotes that add nothing: the text "" yields one
        // empty word.
        inWord = true;
        if (c == '\\') {
            std::size_t backslashes = 0;
            while (at < text.size() && text[at] == '\\') {
                ++backslashes;
                ++at;
            }
            // Example: three backslashes and a quote give one backslash and a literal quote; two
            // backslashes give one backslash and leave the quote for the toggle below.
            if (at < text.size() && text[at] == '"') {
                word.append(backslashes / 2, '\\');
                if (backslashes % 2 == 1) {
                    word += '"';
                    ++at;
                }
            } else {
                word.append(backslashes, '\\');
            }
            continue;
        }
        if (c == '"') {
            // A doubled quote inside quotes is a literal quote.
            if (quoted && at + 1 < text.size() && text[at + 1] == '"') {
                word += '"';
                at += 2;
                continue;
            }
            quoted = !quoted;
            ++at;
            continue;
        }
        word += c;
        ++at;
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

} // namespace tomelet
