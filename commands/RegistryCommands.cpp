/*
 * Implements the script commands that read and write values in the emulated registry. Each command
 * turns its root and key arguments into a root, key path and value name through addressOf, then
 * calls the store, and reportOutcome sets [LastError] from the result. A write first reads the
 * current value so that registryValueToWrite can keep its type. bindRegistryCommands captures the
 * store by reference in both handlers.
 */
#include "commands/RegistryCommands.h"

#include "commands/RegistryValueText.h"
#include "engine/CommandRegistry.h"
#include "engine/VariableStore.h"
#include "messages/Messages.h"
#include "platform/EmulatedRegistry.h"

namespace tomelet {

namespace {

struct ValueAddress {
    RegistryRoot root;
    std::string_view keyPath;
    std::string_view valueName;
};

// The key argument split at its last "\": the key's path and the value's name.
std::optional<ValueAddress> addressOf(const CommandCall& call) {
    // Example: the key "Software\App\Volume" gives the key path "Software\App" and the value name
    // "Volume"; a key without any "\" is entirely the value name, with an empty key path.
    const std::string_view key = trimmedBlanks(call.arguments.values[1]);
    // A blank key makes both commands return without touching any variable or [LastError].
    if (key.empty()) return std::nullopt;
    const std::size_t separator = key.rfind('\\');
    const RegistryRoot root = registryRootNamed(call.arguments.values[0]);
    if (separator == std::string_view::npos) return ValueAddress{root, {}, key};
    return ValueAddress{root, key.substr(0, separator), key.substr(separator + 1)};
}

// [LastError] after a registry operation: cleared on success.
void reportOutcome(CommandCall& call, const RegistryOutcome& outcome) {
    // Only the three listed statuses are handled; InvalidKey uses the shared message text rather
    // than the store's own message.
    switch (outcome.status) {
    case RegistryStatus::Done:
        call.variables.SetLastError({});
        break;
    case RegistryStatus::InvalidKey:
        call.variables.SetLastError(GetMessageText(MessageId::InvalidRegistryKey));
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
    // The target variable is assigned only on success, and a success without a value assigns the
    // empty string; on any failure the variable keeps its old content.
    if (outcome.status == RegistryStatus::Done) {
        call.variables.SetVariable(call.arguments.values[2], outcome.value
                                                                 ? registryValueText(*outcome.value)
                                                                 : std::string());
    }
    reportOutcome(call, outcome);
}

void registryWriteCommand(CommandCall& call, EmulatedRegistry& store) {
    const std::optional<ValueAddress> address = addressOf(call);
    if (!address) return;
    // The key may not exist yet; then there is no earlier value to keep the type of.
    const RegistryOutcome before = store.read(address->root, address->keyPath, address->valueName);
    // Only a StoreFailure stops the write; any other read outcome passes on its value, or none,
    // and with none the value is written as a string.
    if (before.status == RegistryStatus::StoreFailure) {
        reportOutcome(call, before);
        return;
    }
    const RegistryValue value = registryValueToWrite(call.arguments.values[2], before.value);
    reportOutcome(call, store.write(address->root, address->keyPath, address->valueName, value));
}

void bindRegistryCommands(CommandRegistry& registry, EmulatedRegistry& store) {
    registry.bind(CommandId::RegistryRead,
                  [&store](CommandCall& call) { registryReadCommand(call, store); });
    registry.bind(CommandId::RegistryWrite,
                  [&store](CommandCall& call) { registryWriteCommand(call, store); });
}

} // namespace tomelet
