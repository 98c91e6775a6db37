#include "commands/RegistryCommands.h"

#include "engine/CommandRegistry.h"
#include "engine/LenientNumber.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"
#include "platform/EmulatedRegistry.h"
#include "services/Messages.h"

#include <charconv>

namespace tomelet {

namespace {

constexpr int InvalidRegistryKeyMessage = 253;

std::string_view trimmed(std::string_view text) {
    const auto isSpace = [](char character) {
        return character == ' ' || character == '\t' || character == '\r' || character == '\n';
    };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

RegistryRoot rootNamed(std::string_view name) {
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
    for (const RootName& entry : Roots)
        if (equalsIgnoreCase(trimmed(name), entry.name)) return entry.root;
    return RegistryRoot::CurrentUser;
}

struct ValueAddress {
    RegistryRoot root;
    std::string_view keyPath;
    std::string_view valueName;
};

// The key argument split at its last "\": the key's path and the value's name.
std::optional<ValueAddress> addressOf(const CommandCall& call) {
    const std::string_view key = trimmed(call.arguments.values[1]);
    if (key.empty()) return std::nullopt;
    const std::size_t separator = key.rfind('\\');
    const RegistryRoot root = rootNamed(call.arguments.values[0]);
    if (separator == std::string_view::npos) return ValueAddress{root, {}, key};
    return ValueAddress{root, key.substr(0, separator), key.substr(separator + 1)};
}

std::string textOf(const RegistryValue& value) {
    switch (value.type) {
    case RegistryValueType::DWord:
        return std::to_string(static_cast<std::int32_t>(static_cast<std::uint32_t>(value.number)));
    case RegistryValueType::QWord:
        return std::to_string(static_cast<std::int64_t>(value.number));
    case RegistryValueType::Binary: {
        std::string bytes = value.data;
        std::erase(bytes, '\0');
        return bytes;
    }
    case RegistryValueType::MultiString: {
        // One line per string.
        std::string lines = value.data;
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
    return {RegistryValueType::String, std::string(text.substr(0, text.find('\0'))), 0};
}

// What RegistryWrite stores: an integer stays one while the text reads as one, a byte array
// takes the text's bytes, and everything else becomes a string.
RegistryValue valueToWrite(std::string_view text, const std::optional<RegistryValue>& existing) {
    const RegistryValueType type = existing ? existing->type : RegistryValueType::String;
    if (type == RegistryValueType::DWord) {
        if (text.empty()) return {type, {}, 0};
        if (const std::optional<std::int32_t> number = readInteger(text))
            return {type, {}, static_cast<std::uint32_t>(*number)};
    } else if (type == RegistryValueType::QWord) {
        if (text.empty()) return {type, {}, 0};
        if (const std::optional<std::int64_t> number = readInteger64(text))
            return {type, {}, static_cast<std::uint64_t>(*number)};
    } else if (type == RegistryValueType::Binary) {
        return {type, text.empty() ? std::string(1, '\0') : std::string(text), 0};
    }
    return stringValue(text);
}

// [LastError] after a registry operation: cleared on success.
void reportOutcome(CommandCall& call, const RegistryOutcome& outcome) {
    switch (outcome.status) {
    case RegistryStatus::Done:
        call.variables.SetLastError({});
        break;
    case RegistryStatus::InvalidKey:
        call.variables.SetLastError(GetMessageText(InvalidRegistryKeyMessage));
        break;
    case RegistryStatus::StoreFailure:
        call.variables.SetLastError(outcome.message);
        break;
    }
}

} // namespace

void registryReadCommand(CommandCall& call, const EmulatedRegistry& store) {
    const std::optional<ValueAddress> address = addressOf(call);
    if (!address) return;
    const RegistryOutcome outcome = store.read(address->root, address->keyPath, address->valueName);
    if (outcome.status == RegistryStatus::Done) {
        call.variables.SetVariable(call.arguments.values[2],
                                   outcome.value ? textOf(*outcome.value) : std::string());
    }
    reportOutcome(call, outcome);
}

void registryWriteCommand(CommandCall& call, EmulatedRegistry& store) {
    const std::optional<ValueAddress> address = addressOf(call);
    if (!address) return;
    // The key may not exist yet; then there is no earlier value to keep the type of.
    const RegistryOutcome before = store.read(address->root, address->keyPath, address->valueName);
    if (before.status == RegistryStatus::StoreFailure) {
        reportOutcome(call, before);
        return;
    }
    const RegistryValue value = valueToWrite(call.arguments.values[2], before.value);
    reportOutcome(call, store.write(address->root, address->keyPath, address->valueName, value));
}

void bindRegistryCommands(CommandRegistry& registry, EmulatedRegistry& store) {
    registry.bind(RegistryReadId,
                  [&store](CommandCall& call) { registryReadCommand(call, store); });
    registry.bind(RegistryWriteId,
                  [&store](CommandCall& call) { registryWriteCommand(call, store); });
}

} // namespace tomelet
