/*
 * Maps names to paths from a publication value listing name=path items, and resolves references
 * that begin with an embedded prefix to those paths. parse splits the value with
 * splitDelimitedList on LineSeparator. It keeps entries_ in listing order and indexByName_ from
 * each name to its position there. find and resolve only read them and return views into the
 * stored paths, valid while the map lives.
 */
#include "package/EmbeddedFileMap.h"

#include "package/PublicationValues.h"

namespace tomelet {
namespace {

constexpr std::string_view EmbeddedPrefix = "embedded:\\\\\\";

bool isBlank(char byte) {
    // Every control byte counts as blank, and so does the space.
    return static_cast<unsigned char>(byte) <= ' ';
}

// A quoted item starting at `position` (on the opening quote); leaves `position` after the
// closing quote. An item without closing quote runs to the end of the text.
std::string readQuotedItem(std::string_view text, std::size_t& position) {
    std::string item;
    ++position;
    // A doubled quote inside the item stands for one quote: "say ""hi""" gives say "hi".
    while (position < text.size()) {
        const char byte = text[position++];
        if (byte != '"') {
            item.push_back(byte);
        } else if (position < text.size() && text[position] == '"') {
            item.push_back('"');
            ++position;
        } else {
            break;
        }
    }
    return item;
}

std::vector<std::string> splitDelimitedList(std::string_view text, char delimiter) {
    std::vector<std::string> items;
    std::size_t position = 0;
    const auto skipBlanks = [&] {
        while (position < text.size() && isBlank(text[position]))
            ++position;
    };
    skipBlanks();
    while (position < text.size()) {
        if (text[position] == '"') {
            items.push_back(readQuotedItem(text, position));
        } else {
            const std::size_t start = position;
            // Blanks end an unquoted item just as the delimiter does, so a b with no delimiter
            // between yields two items.
            while (position < text.size() && !isBlank(text[position]) &&
                   text[position] != delimiter)
                ++position;
            items.emplace_back(text.substr(start, position - start));
        }
        skipBlanks();
        if (position < text.size() && text[position] == delimiter) {
            ++position;
            // A delimiter that is the text's last byte adds an empty final item: a, gives a and an
            // empty item, while a, followed by a space gives only a.
            if (position == text.size()) items.emplace_back();
            skipBlanks();
        }
    }
    return items;
}

} // namespace

EmbeddedFileMap EmbeddedFileMap::parse(std::string_view value) {
    EmbeddedFileMap map;
    for (std::string& item : splitDelimitedList(value, LineSeparator)) {
        const std::size_t equals = item.find('=');
        // Items without '=', with an empty name (=x) or with an empty path (x=) are dropped.
        if (equals == std::string::npos || equals == 0 || equals + 1 == item.size()) continue;
        Entry entry{item.substr(0, equals), item.substr(equals + 1)};
        // The first item giving a name wins; later items with the same name are skipped.
        if (map.indexByName_.contains(entry.name)) continue;
        map.indexByName_.emplace(entry.name, map.entries_.size());
        map.entries_.push_back(std::move(entry));
    }
    return map;
}

std::optional<std::string_view> EmbeddedFileMap::find(std::string_view name) const {
    const auto found = indexByName_.find(name);
    if (found == indexByName_.end()) return std::nullopt;
    return entries_[found->second].path;
}

std::optional<std::string_view> EmbeddedFileMap::resolve(std::string_view reference) const {
    // The reference must be longer than the prefix, so a bare prefix never reaches find; the
    // prefix is compared ignoring case.
    if (reference.size() <= EmbeddedPrefix.size() ||
        !equalsIgnoreCase(reference.substr(0, EmbeddedPrefix.size()), EmbeddedPrefix))
        return std::nullopt;
    return find(reference.substr(EmbeddedPrefix.size()));
}

} // namespace tomelet
