// Arbitrary bytes as the registry store file; the last byte picks the type of a value then
// written. A damaged store is refused with a message and never overwritten; a readable one
// takes the value, gives it back, keeps what it held, and stays readable after the rewrite.
#include "commands/WholeFile.h"
#include "fuzz/ScratchFolder.h"
#include "platform/AtomicFile.h"
#include "platform/EmulatedRegistry.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

namespace {

using namespace tomelet;

void check(bool condition) {
    if (!condition) __builtin_trap();
}

constexpr RegistryValueType Types[] = {
    RegistryValueType::String, RegistryValueType::ExpandString, RegistryValueType::Binary,
    RegistryValueType::DWord,  RegistryValueType::MultiString,  RegistryValueType::QWord,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size - 1);
    static const ScratchFolder folder;
    const std::filesystem::path file = folder.path() / "registry";
    check(writeFileAtomically(file.string(), bytes) == 0);
    EmulatedRegistry registry(file.string());

    const RegistryOutcome before = registry.read(RegistryRoot::CurrentUser, "Software\\Seed", "");
    const bool damaged = before.status == RegistryStatus::StoreFailure;
    check(damaged != before.message.empty());
    for (const RegistryRoot root : {RegistryRoot::ClassesRoot, RegistryRoot::LocalMachine,
                                    RegistryRoot::CurrentConfig, RegistryRoot::Users})
        check((registry.read(root, "Software", "x").status == RegistryStatus::StoreFailure) ==
              damaged);

    RegistryValue value;
    value.type = Types[data[size - 1] % std::size(Types)];
    value.data = std::string(bytes.substr(0, 32));
    const bool numeric =
        value.type == RegistryValueType::DWord || value.type == RegistryValueType::QWord;
    if (numeric) {
        value.data.clear();
        value.number = value.type == RegistryValueType::DWord ? 0xFFFFFFFFu : 0xFFFFFFFFFFFFFFFFu;
    }
    const std::string name(bytes.substr(bytes.size() / 2, 8));
    const RegistryOutcome written =
        registry.write(RegistryRoot::ClassesRoot, "Fuzz\\Key", name, value);
    if (damaged) {
        std::string stored;
        check(written.status == RegistryStatus::StoreFailure &&
              readWholeFile(file.string(), stored) == 0 && stored == bytes);
        return 0;
    }
    check(written.status == RegistryStatus::Done);
    const RegistryOutcome again = registry.read(RegistryRoot::ClassesRoot, "Fuzz\\Key", name);
    check(again.status == RegistryStatus::Done && again.value == value);
    const RegistryOutcome parent = registry.read(RegistryRoot::ClassesRoot, "Fuzz", "");
    check(parent.status == RegistryStatus::Done);
    // The rewrite kept what the store held.
    const RegistryOutcome after = registry.read(RegistryRoot::CurrentUser, "Software\\Seed", "");
    check(after.status == before.status && after.value == before.value);
    return 0;
}
