#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// The roots a registry path starts from.
enum class RegistryRoot {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
    PerformanceData,
    DynData,
};

// The value types, numbered as Windows numbers them.
enum class RegistryValueType : std::uint32_t {
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    MultiString = 7,
    QWord = 11,
};

struct RegistryValue {
    RegistryValueType type = RegistryValueType::String;
    // String and ExpandString: the text; MultiString: the strings, each ended by a zero
    // byte; Binary: the bytes.
    std::string data;
    // DWord (the low 32 bits) and QWord.
    std::uint64_t number = 0;

    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

enum class RegistryStatus {
    Done,
    // The key does not exist (reading), cannot exist (a malformed path, or a root that holds
    // no keys here), or its value is missing where a value is required.
    InvalidKey,
    // The store file cannot be read or written, or is damaged; `message` tells which.
    StoreFailure,
};

struct RegistryOutcome {
    RegistryStatus status = RegistryStatus::Done;
    std::string message;
    // For reads: the value, absent when the key exists without it.
    std::optional<RegistryValue> value;
};

// The registry as Windows programs see it, kept in one file for the user: keys under each
// root, names compared without case, values with their types. The classes root is the merged
// view of the user's and the machine's Software\Classes (the user's key wins where it exists);
// the current configuration is the machine's current hardware profile; the performance and
// dynamic data roots hold no keys. Every change rewrites the file atomically, and a damaged
// file is refused, never overwritten.
//
// Names and texts are code-page bytes; the file is plain ASCII with every other byte escaped.
class EmulatedRegistry {
public:
    explicit EmulatedRegistry(std::string storeFile) : storeFile_(std::move(storeFile)) {}

    // The store of the user the player runs for: configFolder()/tomelet/registry.
    static EmulatedRegistry& instance();
    static std::string defaultStoreFile();

    const std::string& storeFile() const { return storeFile_; }

    // `keyPath` is relative to the root, components separated by "\" (a leading "\" is
    // ignored); an empty `valueName` is the key's default value.
    RegistryOutcome read(RegistryRoot root, std::string_view keyPath,
                         std::string_view valueName) const;
    // Creates the key (and the keys above it) when absent.
    RegistryOutcome write(RegistryRoot root, std::string_view keyPath, std::string_view valueName,
                          const RegistryValue& value);

private:
    std::string storeFile_;
};

} // namespace tomelet
