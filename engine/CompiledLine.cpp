#include "engine/CompiledLine.h"

#include "engine/CommandRegistry.h"
#include "engine/Formula.h"
#include "engine/FormulaNumberText.h"
#include "engine/LenientNumber.h"
#include "engine/ScriptText.h"
#include "engine/VariableStore.h"
#include "platform/CodePage.h"

#include <charconv>

namespace tomelet {

namespace {

constexpr std::string_view LastErrorName = "LastError";
// Compared as whole numbers up to this many digits, where a double holds them exactly.
constexpr std::size_t LongestCompared = 15;
// Loop counters stay well inside the 32 bits commands read them in.
constexpr std::size_t LongestCounter = 9;
// The operands of a whole-number formula.
constexpr std::size_t LongestOperand = 18;

// 10 to the power `digits`: the first number with more digits.
constexpr std::int64_t firstWithMoreDigits(std::size_t digits) {
    std::int64_t limit = 1;
    for (std::size_t count = 0; count < digits; ++count)
        limit *= 10;
    return limit;
}

bool isDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char character : text)
        if (character < '0' || character > '9') return false;
    return true;
}

// A "-" and 1 to `longest` digits.
bool isWholeNumber(std::string_view text, std::size_t longest) {
    if (text.starts_with('-')) text.remove_prefix(1);
    return text.size() <= longest && isDigits(text);
}

// "[Name]" holding no other bracket: Name.
std::string_view plainReference(std::string_view text) {
    if (text.size() < 3 || text.front() != '[' || text.back() != ']') return {};
    const std::string_view name = text.substr(1, text.size() - 2);
    return name.find_first_of("[]") == std::string_view::npos ? name : std::string_view();
}

// A comparison's operand is a signed number of up to 15 digits, a formula's digits that a
// whole-number formula reads (up to 18; longer ones never are).
bool operandOf(std::string_view text, CompiledOperand& operand, bool compared) {
    if (const std::string_view name = plainReference(text); !name.empty()) {
        operand.variable.name = name;
        return true;
    }
    std::optional<std::int64_t> value;
    if (compared)
        value = readShortSignedWholeNumber(text, LongestCompared);
    else if (const std::optional<std::uint64_t> digits = readShortWholeNumber(text, LongestOperand))
        value = static_cast<std::int64_t>(*digits);
    if (!value) return false;
    operand.number = text;
    operand.value = *value;
    return true;
}

// "[a]+1", "2*[b]", "[i]&[m]": two operands around one operation, a reference among them.
bool formulaOf(std::string_view text, CompiledLine& line) {
    std::size_t end = 0;
    if (text.starts_with('[')) {
        end = text.find(']');
        if (end != std::string_view::npos) ++end;
    } else {
        end = text.find_first_not_of("0123456789");
    }
    if (end == std::string_view::npos || end == 0 || end + 1 >= text.size()) return false;
    line.operation = text[end];
    if (std::string_view("+-*/&").find(line.operation) == std::string_view::npos) return false;
    return operandOf(text.substr(0, end), line.left, false) &&
           operandOf(text.substr(end + 1), line.right, false) &&
           !(line.left.variable.name.empty() && line.right.variable.name.empty());
}

// A variable that is assigned as SetVariable assigns any but LastError.
bool targetOf(std::string_view text, CompiledLine& line) {
    const std::string_view name = plainReference(text);
    if (name.empty() || equalsIgnoreCase(name, LastErrorName)) return false;
    line.target.name = name;
    return true;
}

bool numberOf(std::string_view text, std::int32_t& number) {
    if (!isWholeNumber(text, LongestCounter)) return false;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return true;
}

bool compile(CommandId id, const WrittenArguments& arguments, CompiledLine& line) {
    switch (id) {
    case CommandId::SetVar:
        line.kind = CompiledLine::Kind::Assign;
        return arguments.count == 2 && targetOf(arguments[1], line) &&
               formulaOf(arguments[2], line);
    case CommandId::Math:
        line.kind = CompiledLine::Kind::Math;
        return arguments.count == 3 && formulaOf(arguments[1], line) &&
               numberOf(arguments[2], line.decimals) && targetOf(arguments[3], line);
    case CommandId::If:
    case CommandId::While: {
        line.kind = CompiledLine::Kind::Compare;
        line.skip = id == CommandId::If ? SkipState::ToElseOrEndIf : SkipState::ToEndWhile;
        const std::optional<ComparisonOperator> comparison = comparisonOperatorOfText(arguments[2]);
        if (!comparison) return false;
        line.comparison = *comparison;
        return arguments.count == 3 && operandOf(arguments[1], line.left, true) &&
               operandOf(arguments[3], line.right, true);
    }
    case CommandId::Loop:
        line.kind = CompiledLine::Kind::LoopStep;
        line.skip = SkipState::ToEndLoop;
        return arguments.count == 3 && numberOf(arguments[1], line.from) &&
               numberOf(arguments[2], line.to) && targetOf(arguments[3], line);
    case CommandId::GoSub:
        // A Text argument as written, with neither a reference nor the literal mark.
        line.kind = CompiledLine::Kind::GoSub;
        line.text = arguments[1];
        return arguments.count == 1 && line.text.find('[') == std::string_view::npos &&
               !line.text.starts_with('!');
    case CommandId::Return:
        line.kind = CompiledLine::Kind::Return;
        return arguments.count == 0;
    case CommandId::DefineVar: {
        // The texts are Text arguments its command prepares: without a reference or the
        // literal mark they stay as written. Without a value it assigns nothing.
        line.kind = CompiledLine::Kind::Define;
        if (arguments.count != 5 || !arguments[5].empty()) return false;
        for (int number = 2; number <= 4; ++number) {
            const std::string_view text = arguments[number];
            if (text.find('[') != std::string_view::npos || text.starts_with('!')) return false;
        }
        const std::string_view name = plainReference(arguments[1]);
        if (name.empty()) return false;
        // A name that is no type is left to the command, which reports it.
        const std::optional<VariableType> type = variableTypeFromName(trimScript(arguments[2]));
        if (!type) return false;
        line.target.name = name;
        line.type = *type;
        line.format = trimScript(arguments[3]);
        line.local = equalsIgnoreCase(trimScript(arguments[4]), "Local");
        return true;
    }
    default:
        return false;
    }
}

// The whole number of at most `Longest` digits, after a "-" where `SignedAllowed`, that the
// line holds or its text reads as; nothing for any other value.
template <bool SignedAllowed, std::size_t Longest>
std::optional<std::int64_t> wholeNumberOf(const VarLine& line) {
    if (const std::int64_t* number = line.number()) {
        constexpr std::int64_t Limit = firstWithMoreDigits(Longest);
        if ((*number < 0 && !SignedAllowed) || *number >= Limit || *number <= -Limit)
            return std::nullopt;
        return *number;
    }
    const std::string& text = line.value();
    if (!SignedAllowed && text.starts_with('-')) return std::nullopt;
    return readShortSignedWholeNumber(text, Longest);
}

// The operand's whole number: a written one, or the one a variable that one of the lists
// holds reads as. Nothing for a name they do not hold (a system variable, a character escape,
// or nothing), which the command's own expansion reads, and for a value that is not one.
template <bool SignedAllowed, std::size_t Longest>
std::optional<std::int64_t> wholeOperand(const CompiledOperand& operand, VariableStore& variables) {
    if (operand.variable.name.empty()) return operand.value;
    const VarLine* line = variables.lineOf(operand.variable);
    return line ? wholeNumberOf<SignedAllowed, Longest>(*line) : std::nullopt;
}

// The operand's text as its command would have it: a written number, or the value of a
// variable that one of the lists holds. False for a name they do not hold.
bool operandText(const CompiledOperand& operand, VariableStore& variables, std::string_view& text) {
    if (operand.variable.name.empty()) {
        text = operand.number;
        return true;
    }
    const VarLine* line = variables.lineOf(operand.variable);
    if (!line) return false;
    text = line->value();
    return true;
}

// The formula's value as the whole-number formula reads it: a "-" only before the first
// operand.
std::optional<std::int64_t> wholeValue(const CompiledLine& line, VariableStore& variables,
                                       bool stripCurrency) {
    const std::optional<std::int64_t> left =
        wholeOperand<true, LongestOperand>(line.left, variables);
    const std::optional<std::int64_t> right =
        left ? wholeOperand<false, LongestOperand>(line.right, variables) : std::nullopt;
    if (!right) return std::nullopt;
    return evaluateWholeNumbers(*left, line.operation, *right, stripCurrency);
}

// A variable of a list that takes values as they are: untyped, or of the type Undefined (as
// every local is). Other types convert what they are given.
VarLine* untypedTarget(const CompiledLine& line, VariableStore& variables) {
    VarLine* target = variables.lineOf(line.target);
    return target && (!target->info || target->info->type == VariableType::Undefined) ? target
                                                                                      : nullptr;
}

// Assigns a whole number as the formula writers write it; without decimals the variable keeps
// the number, and its text is written when asked for.
void assignWhole(bool local, VariableStore& variables, VarLine& target, std::int64_t value,
                 int decimals) {
    if (decimals > 0)
        variables.assignToLine(target, local, writeFormulaWhole(value, decimals));
    else
        variables.assignNumberToLine(target, local, value);
}

// With a decimal symbol that changes how numbers read, Compare reads the texts.
CompiledOutcome compareTexts(const CompiledLine& line, VariableStore& variables) {
    std::string_view leftText;
    std::string_view rightText;
    if (!operandText(line.left, variables, leftText) ||
        !operandText(line.right, variables, rightText) ||
        !readShortSignedWholeNumber(leftText, LongestCompared) ||
        !readShortSignedWholeNumber(rightText, LongestCompared))
        return CompiledOutcome::NotTaken;
    return Compare(leftText, rightText, line.comparison, true) ? CompiledOutcome::Done
                                                               : CompiledOutcome::Skip;
}

CompiledOutcome compare(const CompiledLine& line, VariableStore& variables) {
    if (!wholeNumbersReadPlainly()) return compareTexts(line, variables);
    // Whole numbers are what the argument preparation leaves as they are, and what Compare
    // compares as the integers they are, up to 15 digits.
    const std::optional<std::int64_t> left =
        wholeOperand<true, LongestCompared>(line.left, variables);
    const std::optional<std::int64_t> right =
        left ? wholeOperand<true, LongestCompared>(line.right, variables) : std::nullopt;
    if (!right) return CompiledOutcome::NotTaken;
    return holds(*left, *right, line.comparison) ? CompiledOutcome::Done : CompiledOutcome::Skip;
}

CompiledOutcome loopStep(const CompiledLine& line, VariableStore& variables) {
    if (!wholeNumbersReadPlainly()) return CompiledOutcome::NotTaken;
    VarLine* counter = untypedTarget(line, variables);
    const std::optional<std::int64_t> value =
        counter ? wholeNumberOf<true, LongestCounter>(*counter) : std::nullopt;
    if (!value) return CompiledOutcome::NotTaken;
    const bool upward = line.from < line.to;
    if (!(upward ? *value < line.to : line.to < *value)) return CompiledOutcome::Skip;
    assignWhole(line.target.local, variables, *counter, upward ? *value + 1 : *value - 1, 0);
    return CompiledOutcome::Done;
}

} // namespace

bool compileLine(const ActionRec& action, GroupKind groupKind, const WrittenArguments& arguments,
                 const CommandRegistry& registry, CompiledLine& line) {
    const auto id = static_cast<CommandId>(action.id);
    if (groupKind != GroupKind::BuiltIn || !registry.hasCompiledForm(id)) return false;
    // What the run checks before any command is settled here once.
    if (arguments.unclosed || arguments.count < action.minimum || arguments.count > action.maximum)
        return false;
    line = CompiledLine();
    return compile(id, arguments, line);
}

CompiledOutcome runCompiledLine(const CompiledLine& line, VariableStore& variables,
                                bool loopContinuing) {
    switch (line.kind) {
    case CompiledLine::Kind::Assign: {
        VarLine* target = untypedTarget(line, variables);
        const std::optional<std::int64_t> value =
            target ? wholeValue(line, variables, false) : std::nullopt;
        if (!value) return CompiledOutcome::NotTaken;
        assignWhole(line.target.local, variables, *target, *value, -1);
        return CompiledOutcome::Done;
    }
    case CompiledLine::Kind::Math: {
        VarLine* target = untypedTarget(line, variables);
        std::optional<std::int64_t> value =
            target ? wholeValue(line, variables, true) : std::nullopt;
        if (!value) return CompiledOutcome::NotTaken;
        // Whoever hears of the change may change the variables: they are read again after it.
        if (variables.clearLastError()) {
            target = untypedTarget(line, variables);
            value = target ? wholeValue(line, variables, true) : std::nullopt;
            if (!value) return CompiledOutcome::NotTaken;
        }
        assignWhole(line.target.local, variables, *target, *value, line.decimals);
        return CompiledOutcome::Done;
    }
    case CompiledLine::Kind::Compare:
        return compare(line, variables);
    case CompiledLine::Kind::LoopStep:
        return loopContinuing ? loopStep(line, variables) : CompiledOutcome::NotTaken;
    case CompiledLine::Kind::GoSub:
        return CompiledOutcome::GoSub;
    case CompiledLine::Kind::Return:
        return CompiledOutcome::Return;
    case CompiledLine::Kind::Define:
        variables.defineNamed(line.target.name, line.type, line.format, line.local);
        return CompiledOutcome::Done;
    }
    return CompiledOutcome::NotTaken;
}

} // namespace tomelet
