#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace tomelet {

// The conversation other programs hold with the publication: they send macros, whose lines
// run as scripts or read a variable into the one item, and read that item back.
class AutomationConversation {
public:
    // Runs a line as a script of its own, to its end.
    using LineRunner = std::function<void(std::string_view line)>;
    // The value of the variable a line names ("[PageTitle]"); empty when there is none.
    using VariableReader = std::function<std::string(std::string_view line)>;

    AutomationConversation(LineRunner runLine, VariableReader readVariable)
        : runLine_(std::move(runLine)), readVariable_(std::move(readVariable)) {}

    // Each line in order: an empty line is skipped, a line starting with "[" puts the value of
    // the variable it names into the item, any other line runs before the next is read.
    // Errors in the lines stay with the publication ([LastError], its error display).
    void execute(std::string_view macro);
    // The item's text; none for another item name.
    std::optional<std::string> request(std::string_view item) const;
    const std::string& itemText() const { return itemText_; }

    // Told each value the item takes, so that a client may follow it.
    std::function<void(const std::string& value)> onItemChanged;

private:
    LineRunner runLine_;
    VariableReader readVariable_;
    std::string itemText_;
};

} // namespace tomelet
