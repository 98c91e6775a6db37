/*
 * Keeps an emulated Windows registry in one text file. The store is a map from full key paths
 * under three hives to maps of typed values, and both key paths and value names compare without
 * case. storedPath turns a root and a relative path into a stored path; for the classes root it
 * picks the user's or the machine's Software\Classes. read parses the whole file anew on every
 * call. write holds a file lock while it loads, changes, serialises and replaces the file. A file
 * that fails to parse is reported with its first bad line and is not rewritten.
 */
#include "platform/EmulatedRegistry.h"

#include "platform/AtomicFile.h"
#include "platform/CodePage.h"
#include "platform/FileIO.h"
#include "platform/FileLock.h"
#include "platform/Paths.h"

#include <charconv>
#include <cstring>
#include <filesystem>
#include <map>

namespace tomelet {

namespace {

// serialise writes this as the first line, and parse refuses any file whose first line differs.
constexpr std::string_view StoreHeader = "Tomelet registry store 1";
constexpr std::string_view CurrentUserHive = "HKEY_CURRENT_USER";
constexpr std::string_view LocalMachineHive = "HKEY_LOCAL_MACHINE";
constexpr std::string_view UsersHive = "HKEY_USERS";
// Appended to the user or machine hive, this forms the two keys that the classes root merges.
constexpr std::string_view ClassesBelowHive = "\\Software\\Classes";
// The current-configuration root maps to this stored key below the machine hive.
constexpr std::string_view CurrentConfigKey =
    "HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
// Windows refuses longer key names.
constexpr std::size_t LongestKeyName = 255;

using Values = std::map<std::string, RegistryValue, CaseInsensitiveLess>;
using Keys = std::map<std::string, Values, CaseInsensitiveLess>;

// When failure is not empty, keys is empty, and callers must report the failure instead of using
// or rewriting the store.
struct LoadedStore {
    Keys keys;
    std::string failure;
};

struct ValueTypeWord {
    RegistryValueType type;
    std::string_view word;
};

// Each of the six value types has exactly one word here; serialise and typeFromWord both search
// this table.
constexpr ValueTypeWord TypeWords[] = {
    {RegistryValueType::String, "sz"},         {RegistryValueType::ExpandString, "expand"},
    {RegistryValueType::Binary, "binary"},     {RegistryValueType::DWord, "dword"},
    {RegistryValueType::MultiString, "multi"}, {RegistryValueType::QWord, "qword"},
};

// Only these three names begin stored key paths; every other root maps to a path below one of
// them.
bool isHive(std::string_view name) {
    return equalsIgnoreCase(name, CurrentUserHive) || equalsIgnoreCase(name, LocalMachineHive) ||
           equalsIgnoreCase(name, UsersHive);
}

// Keys that exist without being stored: the hives and the keys other roots stand for.
bool alwaysExists(std::string_view path) {
    // These count as existing even with no stored entry, so reading them gives Done with no value
    // rather than InvalidKey.
    return isHive(path) ||
           equalsIgnoreCase(path, std::string(CurrentUserHive) + std::string(ClassesBelowHive)) ||
           equalsIgnoreCase(path, std::string(LocalMachineHive) + std::string(ClassesBelowHive)) ||
           equalsIgnoreCase(path, CurrentConfigKey);
}

// "a\b" relative to a root, checked: no empty component, none too long.
std::optional<std::string> checkedKeyPath(std::string_view keyPath) {
    // Only one leading backslash is dropped, so "\\a" has an empty first component and fails. An
    // empty path, or "\" alone, names the root itself and returns "".
    if (!keyPath.empty() && keyPath.front() == '\\') keyPath.remove_prefix(1);
    if (keyPath.empty()) return std::string();
    std::size_t start = 0;
    // The loop runs while start <= size, so a trailing backslash produces a last empty component:
    // for "a\", the second pass has length 0 and fails. "Software\App" passes with components of 8
    // and 3 bytes.
    while (start <= keyPath.size()) {
        const std::size_t end = std::min(keyPath.find('\\', start), keyPath.size());
        const std::size_t length = end - start;
        if (length == 0 || length > LongestKeyName) return std::nullopt;
        start = end + 1;
    }
    return std::string(keyPath);
}

// An empty keyPath gives the base itself, so the root alone maps to its hive or base key.
std::string below(std::string_view base, std::string_view keyPath) {
    std::string path(base);
    if (!keyPath.empty()) {
        path += '\\';
        path += keyPath;
    }
    return path;
}

bool keyExists(const Keys& keys, const std::string& path) {
    return alwaysExists(path) || keys.count(path) > 0;
}

// The stored key a root and path stand for; nothing for roots that hold no keys.
std::optional<std::string> storedPath(const Keys& keys, RegistryRoot root,
                                      const std::string& keyPath) {
    switch (root) {
    case RegistryRoot::CurrentUser:
        return below(CurrentUserHive, keyPath);
    case RegistryRoot::LocalMachine:
        return below(LocalMachineHive, keyPath);
    case RegistryRoot::Users:
        return below(UsersHive, keyPath);
    case RegistryRoot::CurrentConfig:
        return below(CurrentConfigKey, keyPath);
    // The user's key wins only when it is stored. Otherwise the machine's path is returned even if
    // it is absent, so read reports InvalidKey and write creates the key under the machine hive.
    case RegistryRoot::ClassesRoot: {
        const std::string user =
            below(std::string(CurrentUserHive) + std::string(ClassesBelowHive), keyPath);
        if (keys.count(user) > 0) return user;
        return below(std::string(LocalMachineHive) + std::string(ClassesBelowHive), keyPath);
    }
    // These roots hold no keys, so both read and write report InvalidKey.
    case RegistryRoot::PerformanceData:
    case RegistryRoot::DynData:
        return std::nullopt;
    }
    // Reached only for a value outside the enumeration.
    return std::nullopt;
}

// ---- the store file ----

void appendQuoted(std::string& line, std::string_view bytes) {
    // Quotes and backslashes are escaped with a backslash, printable ASCII is kept as it is, and
    // every other byte becomes \x with two lowercase hex digits; a line-feed byte is written as
    // \x0a, so each entry stays on one line. LineReader::quoted reverses this.
    static constexpr char Hex[] = "0123456789abcdef";
    line += '"';
    for (const char character : bytes) {
        const auto byte = static_cast<unsigned char>(character);
        if (character == '"' || character == '\\') {
            line += '\\';
            line += character;
        } else if (byte >= 0x20 && byte < 0x7F) {
            line += character;
        } else {
            line += "\\x";
            line += Hex[byte >> 4];
            line += Hex[byte & 0x0F];
        }
    }
    line += '"';
}

// Keys come in map order, each followed by its values. Keys with no values are still written, so
// parent keys created by write persist.
std::string serialise(const Keys& keys) {
    std::string text(StoreHeader);
    text += '\n';
    for (const auto& [path, values] : keys) {
        text += "key ";
        appendQuoted(text, path);
        text += '\n';
        for (const auto& [name, value] : values) {
            text += "value ";
            appendQuoted(text, name);
            for (const ValueTypeWord& entry : TypeWords) {
                if (entry.type == value.type) {
                    text += ' ';
                    text += entry.word;
                }
            }
            text += ' ';
            // Number types store only the decimal number, and the other types store only their
            // quoted data; the field that is not used is not written.
            if (value.type == RegistryValueType::DWord || value.type == RegistryValueType::QWord)
                text += std::to_string(value.number);
            else
                appendQuoted(text, value.data);
            text += '\n';
        }
    }
    return text;
}

// Reads one line of the store; every method fails rather than read past the line.
class LineReader {
public:
    // line_ is a view: the text it points into must outlive the reader.
    explicit LineReader(std::string_view line) : line_(line) {}

    // substr clamps at the end of the line, so a short tail simply fails to match and leaves the
    // position unchanged.
    bool word(std::string_view expected) {
        if (line_.substr(position_, expected.size()) != expected) return false;
        position_ += expected.size();
        return true;
    }
    bool space() { return word(" "); }
    bool atEnd() const { return position_ == line_.size(); }

    // Reads up to the next space or the end of the line; an empty word fails and leaves the
    // position unchanged.
    std::optional<std::string_view> bareWord() {
        const std::size_t start = position_;
        while (position_ < line_.size() && line_[position_] != ' ')
            ++position_;
        if (position_ == start) return std::nullopt;
        return line_.substr(start, position_ - start);
    }

    // An unterminated quote, a backslash at the end of the line, an unknown escape, or \x without
    // two hex digits all fail. The quoted text "a\"b" gives the three bytes a, " and b.
    std::optional<std::string> quoted() {
        if (!word("\"")) return std::nullopt;
        std::string bytes;
        while (position_ < line_.size()) {
            const char character = line_[position_++];
            if (character == '"') return bytes;
            if (character != '\\') {
                bytes += character;
                continue;
            }
            if (position_ >= line_.size()) return std::nullopt;
            const char escaped = line_[position_++];
            if (escaped == '"' || escaped == '\\') {
                bytes += escaped;
            } else if (escaped == 'x' && position_ + 2 <= line_.size()) {
                unsigned value = 0;
                const char* first = line_.data() + position_;
                const auto [end, error] = std::from_chars(first, first + 2, value, 16);
                if (error != std::errc() || end != first + 2) return std::nullopt;
                bytes += static_cast<char>(value);
                position_ += 2;
            } else {
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    // Accepts only unsigned decimal digits filling the whole word; a value too large for 64 bits
    // makes from_chars report an error, so the read fails.
    std::optional<std::uint64_t> number() {
        const std::optional<std::string_view> digits = bareWord();
        if (!digits) return std::nullopt;
        std::uint64_t value = 0;
        const auto [end, error] =
            std::from_chars(digits->data(), digits->data() + digits->size(), value);
        if (error != std::errc() || end != digits->data() + digits->size()) return std::nullopt;
        return value;
    }

private:
    std::string_view line_;
    std::size_t position_ = 0;
};

std::optional<RegistryValueType> typeFromWord(std::string_view word) {
    for (const ValueTypeWord& entry : TypeWords)
        if (entry.word == word) return entry.type;
    return std::nullopt;
}

// The reason a value line is wrong, or empty when it was read into `values`.
std::string readValueLine(LineReader& reader, Values& values) {
    // The expected form is a quoted name, a space, a type word, a space, then a number or quoted
    // data, and nothing after it. The value is stored only after the whole line has passed these
    // checks, and a repeated name in the same key replaces the earlier value.
    const std::optional<std::string> name = reader.quoted();
    if (!name || !reader.space()) return "a value without a quoted name";
    const std::optional<std::string_view> word = reader.bareWord();
    const std::optional<RegistryValueType> type = word ? typeFromWord(*word) : std::nullopt;
    if (!type || !reader.space()) return "a value of unknown type";
    RegistryValue value{*type, {}, 0};
    if (*type == RegistryValueType::DWord || *type == RegistryValueType::QWord) {
        const std::optional<std::uint64_t> number = reader.number();
        // DWord values above 32 bits are refused here, so serialise never writes one.
        if (!number || (*type == RegistryValueType::DWord && *number > 0xFFFFFFFFu))
            return "a number out of range";
        value.number = *number;
    } else {
        std::optional<std::string> data = reader.quoted();
        if (!data) return "a value without quoted data";
        value.data = std::move(*data);
    }
    if (!reader.atEnd()) return "text after the value";
    values[*name] = std::move(value);
    return {};
}

// Any bad line discards everything read so far and yields a failure naming that line, counted from
// 1. A key that appears twice, even in a different case, collects the values of both lines into
// one entry.
LoadedStore parse(std::string_view text, const std::string& file) {
    LoadedStore store;
    const auto damaged = [&](std::size_t lineNumber, std::string_view reason) {
        store.keys.clear();
        store.failure = "The registry store " + toPublicationPath(file) + " is damaged at line " +
                        std::to_string(lineNumber) + ": " + std::string(reason) + ".";
        return store;
    };
    Values* current = nullptr;
    std::size_t lineNumber = 0;
    std::size_t start = 0;
    while (start < text.size()) {
        // find returns npos for a last line without a line feed, and min turns that into the
        // text's end.
        const std::size_t end = std::min(text.find('\n', start), text.size());
        const std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (lineNumber == 1) {
            if (line != StoreHeader) return damaged(lineNumber, "not a registry store");
            continue;
        }
        if (line.empty()) continue;
        LineReader reader(line);
        if (reader.word("key ")) {
            const std::optional<std::string> path = reader.quoted();
            if (!path || !reader.atEnd()) return damaged(lineNumber, "a key without a quoted path");
            // The hive is the text before the first backslash, and checkedKeyPath checks the rest
            // after dropping its leading backslash. "HKEY_USERS" alone leaves an empty rest, which
            // is accepted.
            const std::size_t hiveEnd = std::min(path->find('\\'), path->size());
            if (!isHive(std::string_view(*path).substr(0, hiveEnd)) ||
                !checkedKeyPath(std::string_view(*path).substr(hiveEnd)))
                return damaged(lineNumber, "a key outside the stored roots or with a bad name");
            // std::map nodes do not move on later inserts, so this pointer stays valid while more
            // keys are added.
            current = &store.keys[*path];
        } else if (reader.word("value ")) {
            if (!current) return damaged(lineNumber, "a value before any key");
            const std::string reason = readValueLine(reader, *current);
            if (!reason.empty()) return damaged(lineNumber, reason);
        } else {
            return damaged(lineNumber, "a line that is neither a key nor a value");
        }
    }
    // An existing but empty file has no header line and counts as damaged.
    if (lineNumber == 0) return damaged(1, "not a registry store");
    return store;
}

LoadedStore load(const std::string& file) {
    std::error_code error;
    // A missing file is an empty store. When exists itself fails, readFile goes ahead and reports
    // the reason.
    if (!std::filesystem::exists(file, error) && !error) return {};
    std::string text;
    if (const int code = readFile(file, text); code != 0) {
        return {{},
                "The registry store " + toPublicationPath(file) +
                    " cannot be read: " + std::strerror(code) + "."};
    }
    return parse(text, file);
}

RegistryOutcome failure(std::string message) {
    return {RegistryStatus::StoreFailure, std::move(message), std::nullopt};
}

RegistryOutcome invalidKey() {
    return {RegistryStatus::InvalidKey, {}, std::nullopt};
}

} // namespace

// Built on the first call, from the default store file.
EmulatedRegistry& EmulatedRegistry::instance() {
    static EmulatedRegistry registry(defaultStoreFile());
    return registry;
}

std::string EmulatedRegistry::defaultStoreFile() {
    return configFolder() + "tomelet/registry";
}

// The relative path is checked before the file is touched, so a malformed path gives InvalidKey
// without reading the store.
RegistryOutcome EmulatedRegistry::read(RegistryRoot root, std::string_view keyPath,
                                       std::string_view valueName) const {
    const std::optional<std::string> relative = checkedKeyPath(keyPath);
    if (!relative) return invalidKey();
    const LoadedStore store = load(storeFile_);
    if (!store.failure.empty()) return failure(store.failure);
    const std::optional<std::string> path = storedPath(store.keys, root, *relative);
    // A key is found under the stored path, or is implied by alwaysExists; a missing value in an
    // existing key is Done, not InvalidKey.
    if (!path || !keyExists(store.keys, *path)) return invalidKey();
    RegistryOutcome outcome;
    const auto key = store.keys.find(*path);
    // A key that only exists by implication, such as a hive, has no values.
    if (key == store.keys.end()) return outcome;
    const auto value = key->second.find(valueName);
    if (value != key->second.end()) outcome.value = value->second;
    return outcome;
}

RegistryOutcome EmulatedRegistry::write(RegistryRoot root, std::string_view keyPath,
                                        std::string_view valueName, const RegistryValue& value) {
    const std::optional<std::string> relative = checkedKeyPath(keyPath);
    if (!relative) return invalidKey();
    // Held from the load to the rename, so that another copy's value is never overwritten.
    const FileLock lock(storeFile_);
    // When the lock is not held, the write is refused as a store failure, and the file is not
    // touched.
    if (!lock.held())
        return failure("The registry store " + toPublicationPath(storeFile_) +
                       " cannot be written: " + std::strerror(EWOULDBLOCK) + ".");
    LoadedStore store = load(storeFile_);
    // A damaged store is refused here, so it is never overwritten.
    if (!store.failure.empty()) return failure(store.failure);
    const std::optional<std::string> path = storedPath(store.keys, root, *relative);
    if (!path) return invalidKey();
    // Creating a key creates the keys above it, as on Windows; the hive itself is implied.
    for (std::size_t separator = path->find('\\'); separator != std::string::npos;
         separator = path->find('\\', separator + 1)) {
        // For "HKEY_CURRENT_USER\Software\A\B", this adds HKEY_CURRENT_USER\Software and
        // HKEY_CURRENT_USER\Software\A. try_emplace leaves the values of keys that already exist.
        const std::string above = path->substr(0, separator);
        if (!isHive(above)) store.keys.try_emplace(above);
    }
    // operator[] creates the key when it is absent; an existing key keeps its stored spelling.
    Values& values = store.keys[*path];
    // Assigning to the found entry keeps the name's stored spelling: writing "Foo" over a stored
    // "foo" leaves the name "foo".
    const auto existing = values.find(valueName);
    if (existing != values.end())
        existing->second = value;
    else
        values.emplace(std::string(valueName), value);

    std::error_code error;
    // An error here is not reported on its own; if the folder is missing, the write below fails
    // and reports it.
    std::filesystem::create_directories(std::filesystem::path(storeFile_).parent_path(), error);
    // The whole store is serialised again from the merged map, not just the changed value.
    if (const int code = writeFileAtomically(storeFile_, serialise(store.keys)); code != 0) {
        return failure("The registry store " + toPublicationPath(storeFile_) +
                       " cannot be written: " + std::strerror(code) + ".");
    }
    return {};
}

} // namespace tomelet
