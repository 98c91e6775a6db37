#pragma once

#include "engine/BuiltInCommands.h"
#include "engine/CommandCall.h"
#include "engine/CommandRegistry.h"

#include <algorithm>
#include <type_traits>

namespace tomelet {

class TTomeletObj;

// One command of a class of objects: the class's commands are a table of these, so which
// commands the class answers and what each one does are written once.
template <class Object> struct ObjectCommandRow {
    using Target = Object;
    CommandId id;
    void (*run)(CommandCall& call, Object& object);
};

// The commands one class of objects answers. An object of another class ignores them.
struct ObjectCommandFamily {
    bool (*answers)(CommandId id);
    void (*run)(CommandCall& call, TTomeletObj& object);
};

// The family a table of rows makes. `Rows` is a static array of rows (of ObjectCommandRow, or
// of a row type with the same `Target`, `id` and `run`).
template <const auto& Rows> constexpr ObjectCommandFamily familyOf() {
    using Target = typename std::remove_cvref_t<decltype(Rows[0])>::Target;
    return {
        [](CommandId id) {
            return std::ranges::any_of(Rows, [id](const auto& row) { return row.id == id; });
        },
        [](CommandCall& call, TTomeletObj& object) {
            auto* target = dynamic_cast<Target*>(&object);
            if (!target) return;
            const auto id = static_cast<CommandId>(call.command.id);
            for (const auto& row : Rows)
                if (row.id == id) return row.run(call, *target);
        },
    };
}

} // namespace tomelet
