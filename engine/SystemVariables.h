#pragma once

#include "engine/SystemVariableProviders.h"
#include "engine/SystemVariableSource.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tomelet {

class VariableStore;

// Every system variable, by its line in engine/SystemVariables.def.
enum class SystemVariableId : std::size_t {
#define TOMELET_SYSTEM_VARIABLE(name, reader, writer) name,
#include "engine/SystemVariables.def"
};

// The system variables of engine/SystemVariables.def. Each value is computed on reading, from
// the bound providers or, for the clock, the version texts, the decimal symbol, the page
// number offset and the current folder, here.
class SystemVariables : public SystemVariableSource {
public:
    using Reader = std::string (*)(const SystemVariables& variables, ExpansionTime now);
    using Writer = void (*)(SystemVariables& variables, std::string_view value);
    struct Entry {
        std::string_view name;
        Access access;
        Reader read;
        // Null for a read-only variable.
        Writer write;
    };
    // In the order of the list.
    static std::span<const Entry> table();

    // Told after writing [PageNumberOffset], once for each variable that shows a page number:
    // the upper-case bracketed name ("[PAGENUMBER]") and its new value.
    using VariableChanged = std::function<void(std::string_view name, std::string_view value)>;
    // Sets [LastError] when writing fails.
    using LastErrorSetter = std::function<void(std::string_view message)>;

    SystemVariables() = default;

    void bind(const SystemVariableProviders& providers) { providers_ = providers; }
    const SystemVariableProviders& providers() const { return providers_; }
    void setVariableChangedCallback(VariableChanged callback) {
        variableChanged_ = std::move(callback);
    }
    void setLastErrorSetter(LastErrorSetter setter) { setLastError_ = std::move(setter); }
    // Makes these the store's system variables: writes that fail set the store's [LastError],
    // and page-number changes notify the store's subscribers.
    void attachTo(VariableStore& variables);

    // The table line of a name, without case.
    static std::optional<std::size_t> indexOf(std::string_view name);

    Access access(std::string_view name) const override;
    // Empty for a name that is not a system variable.
    std::string read(std::string_view name, ExpansionTime now) const override;
    // Does nothing for a read-only or unknown name; the store reports those.
    void write(std::string_view name, std::string_view value) override;

    int pageNumberOffset() const { return pageNumberOffset_; }

private:
    std::string readEntry(SystemVariableId id, ExpansionTime now) const;
    // The writers that reach past the providers.
    static void writePageNumberOffset(SystemVariables& variables, std::string_view value);
    static void writeCurrentDirectory(SystemVariables& variables, std::string_view value);

    SystemVariableProviders providers_;
    VariableChanged variableChanged_;
    LastErrorSetter setLastError_;
    int pageNumberOffset_ = 0;
};

} // namespace tomelet
