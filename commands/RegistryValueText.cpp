/*
 * Converts between registry values and the texts scripts work with: it trims key arguments, maps
 * root names, renders a value as text, and decides what a write stores. registryValueToWrite keeps
 * a DWord, QWord or byte-array type when the text fits it. Any other text falls back to a plain
 * string.
 */
#include "commands/RegistryValueText.h"

#include "engine/LenientNumber.h"
#include "platform/CodePage.h"

#include <charconv>
#include <cstdint>

namespace tomelet {
namespace {

// Skips leading spaces only, not tabs, and requires from_chars to consume the whole rest. So " 42"
// gives 42, while "42 ", "12abc", "+5" or an out-of-range number give nothing.
std::optional<std::int64_t> readInteger64(std::string_view text) {
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// A text as a string value; the registry's strings end at a zero byte.
RegistryValue stringValue(std::string_view text) {
    // Example: "ab\0cd" is stored as "ab".
    return {RegistryValueType::String, std::string(text.substr(0, text.find('\0'))), 0};
}

} // namespace

std::string_view trimmedBlanks(std::string_view text) {
    const auto isSpace = [](char character) {
        return character == ' ' || character == '\t' || character == '\r' || character == '\n';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

RegistryRoot registryRootNamed(std::string_view name) {
    struct RootName {
        std::string_view name;
        RegistryRoot root;
    };
    static constexpr RootName Roots[] = {
        {"HKEY_CLASSES_ROOT", RegistryRoot::ClassesRoot},
        {"HKEY_LOCAL_MACHINE", RegistryRoot::LocalMachine},
        {"HKEY_USERS", RegistryRoot::Users},
        {"HKEY_CURRENT_CONFIG", RegistryRoot::CurrentConfig},
        {"HKEY_PERFORMANCE_DATA", RegistryRoot::PerformanceData},
        {"HKEY_DYN_DATA", RegistryRoot::DynData},
    };
    // The name is trimmed and compared without case. An empty or unknown name, and
    // "HKEY_CURRENT_USER" itself, which is not in the table, all give CurrentUser.
    for (const RootName& entry : Roots)
        if (equalsIgnoreCase(trimmedBlanks(name), entry.name)) return entry.root;
    return RegistryRoot::CurrentUser;
}

std::string registryValueText(const RegistryValue& value) {
    switch (value.type) {
    case RegistryValueType::DWord:
        // Only the low 32 bits count and are shown signed: a stored 0xFFFFFFFF reads as "-1".
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.number)));
    case RegistryValueType::QWord:
        // Shown signed, so the largest 64-bit pattern reads as "-1".
        return std::to_string(static_cast<std::int64_t>(value.number));
    case RegistryValueType::Binary: {
        std::string bytes = value.data;
        // Zero bytes are dropped, so the text can be shorter than the stored data.
        std::erase(bytes, '\0');
        return bytes;
    }
    case RegistryValueType::MultiString: {
        // One line per string.
        std::string lines = value.data;
        // One closing zero is dropped and each remaining zero becomes CR LF: "a\0b\0" reads as
        // "a\r\nb".
        if (!lines.empty() && lines.back() == '\0') lines.pop_back();
        std::string text;
        for (const char character : lines) {
            if (character == '\0')
                text += "\r\n";
            else
                text += character;
        }
        return text;
    }
    case RegistryValueType::String:
    case RegistryValueType::ExpandString:
        break;
    }
    return value.data;
}

RegistryValue registryValueToWrite(std::string_view text,
                                   const std::optional<RegistryValue>& existing) {
    // Without an earlier value, the type is String.
    const RegistryValueType type = existing ? existing->type : RegistryValueType::String;
    if (type == RegistryValueType::DWord) {
        // An empty text stores 0 and keeps the DWord type.
        if (text.empty()) return {type, {}, 0};
        // A negative number is stored in two's complement: -1 becomes 0xFFFFFFFF. Text that
        // readInteger rejects falls through and turns the value into a String.
        if (const std::optional<std::int32_t> number = readInteger(text))
            return {type, {}, static_cast<std::uint32_t>(*number)};
    } else if (type == RegistryValueType::QWord) {
        if (text.empty()) return {type, {}, 0};
        if (const std::optional<std::int64_t> number = readInteger64(text))
            return {type, {}, static_cast<std::uint64_t>(*number)};
    } else if (type == RegistryValueType::Binary) {
        // An empty text stores a single zero byte; any other text is stored byte for byte, zero
        // bytes included.
        return {type, text.empty() ? std::string(1, '\0') : std::string(text), 0};
    }
    // Reached by String, ExpandString and MultiString values and by unreadable integers, so each
    // of them is written with the String type.
    return stringValue(text);
}

} // namespace tomelet
