#include "engine/Formula.h"

#include "engine/FormulaArithmetic.h"
#include "engine/FormulaNumberText.h"
#include "engine/FormulaTokenizer.h"
#include "engine/LenientNumber.h"
#include "engine/LocaleSettings.h"
#include "platform/CodePage.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cfenv>
#include <cstdint>
#include <string>

namespace tomelet {

namespace {

// The states of the shift-reduce parser over this grammar:
//   E -> E "+" T | E "-" T | T
//   T -> T "*" S | T "/" S | T "&" S | S
//   S -> U "^" S | U
//   U -> "-" P | P
//   P -> "(" E ")" | number | function "(" E ")"
// Each state is named after the item it stands for; "_" marks the parser's place.
enum class State : std::uint8_t {
    Start,                 // _E
    Expression,            // E_ (end of text)
    Term,                  // T_ in E -> T
    Factor,                // S_ in T -> S
    Unary,                 // U_ "^" S | U_
    Negation,              // "-" _P
    Primary,               // P_ in U -> P
    Open,                  // "(" _E ")"
    Number,                // number_
    FunctionName,          // function _"(" E ")"
    Plus,                  // E "+" _T
    Minus,                 // E "-" _T
    Times,                 // T "*" _S
    Divide,                // T "/" _S
    Remainder,             // T "&" _S
    Power,                 // U "^" _S
    Negated,               // "-" P_
    OpenExpression,        // "(" E_ ")"
    FunctionOpen,          // function "(" _E ")"
    Sum,                   // E "+" T_
    Difference,            // E "-" T_
    Product,               // T "*" S_
    Quotient,              // T "/" S_
    RemainderResult,       // T "&" S_
    PowerResult,           // U "^" S_
    Parenthesised,         // "(" E ")"_
    FunctionExpression,    // function "(" E_ ")"
    FunctionParenthesised, // function "(" E ")"_
};

enum class Symbol : std::uint8_t { Expression, Term, Factor, Unary, Primary };

// Without default values: the parser writes every entry it pushes, and clearing the whole
// stack for every formula cost as much as evaluating a short one.
struct Entry {
    State state;
    long double value;
    FormulaFunction function;
};

// The evaluation stack holds at most this many entries; more is a syntax error.
constexpr std::size_t StackCapacity = 20;

enum class Outcome { Value, SyntaxError, MathError };

// The state reached from `state` after a reduction to `symbol`.
State gotoState(State state, Symbol symbol) {
    switch (symbol) {
    case Symbol::Expression:
        if (state == State::Open) return State::OpenExpression;
        if (state == State::FunctionOpen) return State::FunctionExpression;
        return State::Expression;
    case Symbol::Term:
        if (state == State::Plus) return State::Sum;
        if (state == State::Minus) return State::Difference;
        return State::Term;
    case Symbol::Factor:
        switch (state) {
        case State::Times:
            return State::Product;
        case State::Divide:
            return State::Quotient;
        case State::Remainder:
            return State::RemainderResult;
        case State::Power:
            return State::PowerResult;
        default:
            return State::Factor;
        }
    case Symbol::Unary:
        return State::Unary;
    case Symbol::Primary:
        return state == State::Negation ? State::Negated : State::Primary;
    }
    return State::Start;
}

// The state a token moves to from a state that expects the start of an operand (what may
// begin U, or only P after a unary minus); nothing when the token cannot start one.
std::optional<State> operandShift(State state, FormulaTokenKind token) {
    switch (token) {
    case FormulaTokenKind::OpenParenthesis:
        return State::Open;
    case FormulaTokenKind::Number:
        return State::Number;
    case FormulaTokenKind::Function:
        return State::FunctionName;
    case FormulaTokenKind::Minus:
        if (state == State::Negation) return std::nullopt;
        return State::Negation;
    default:
        return std::nullopt;
    }
}

bool expectsOperand(State state) {
    switch (state) {
    case State::Start:
    case State::Negation:
    case State::Open:
    case State::Plus:
    case State::Minus:
    case State::Times:
    case State::Divide:
    case State::Remainder:
    case State::Power:
    case State::FunctionOpen:
        return true;
    default:
        return false;
    }
}

bool endsExpression(FormulaTokenKind token) {
    return token == FormulaTokenKind::End || token == FormulaTokenKind::Plus ||
           token == FormulaTokenKind::Minus || token == FormulaTokenKind::CloseParenthesis;
}

bool endsTerm(FormulaTokenKind token) {
    return endsExpression(token) || token == FormulaTokenKind::Times ||
           token == FormulaTokenKind::Divide || token == FormulaTokenKind::Remainder;
}

class FormulaParser {
public:
    explicit FormulaParser(std::string_view text) : tokens_(text) {}

    Outcome run(long double& result);

private:
    bool push(State state, long double value = 0,
              FormulaFunction function = FormulaFunction::Absolute) {
        if (size_ == StackCapacity) return false;
        stack_[size_++] = {state, value, function};
        return true;
    }
    const Entry& fromTop(std::size_t depth) const { return stack_[size_ - 1 - depth]; }
    // Replaces the top `length` entries by `symbol` with `value`.
    void reduce(std::size_t length, Symbol symbol, long double value) {
        size_ -= length;
        push(gotoState(stack_[size_ - 1].state, symbol), value);
    }
    // One step for the lookahead: false when it ends the parse with `outcome`.
    bool step(const FormulaToken& token, bool& shifted, Outcome& outcome);
    bool reduceBinary(std::optional<long double> value, Symbol symbol, Outcome& outcome) {
        if (!value) {
            outcome = Outcome::MathError;
            return false;
        }
        reduce(3, symbol, *value);
        return true;
    }

    FormulaTokenizer tokens_;
    std::array<Entry, StackCapacity> stack_;
    std::size_t size_ = 0;
};

Outcome FormulaParser::run(long double& result) {
    push(State::Start);
    while (true) {
        const std::optional<FormulaToken> token = tokens_.next();
        if (!token) return Outcome::MathError;
        bool shifted = false;
        while (!shifted) {
            Outcome outcome = Outcome::Value;
            if (!step(*token, shifted, outcome)) {
                if (outcome == Outcome::Value) result = fromTop(0).value;
                return outcome;
            }
        }
    }
}

bool FormulaParser::step(const FormulaToken& token, bool& shifted, Outcome& outcome) {
    const FormulaTokenKind kind = token.kind;
    const State state = fromTop(0).state;
    auto shift = [&](State target) {
        shifted = true;
        if (push(target, token.number, token.function)) return true;
        outcome = Outcome::SyntaxError;
        return false;
    };
    auto syntaxError = [&] {
        outcome = Outcome::SyntaxError;
        return false;
    };
    if (expectsOperand(state)) {
        const std::optional<State> target = operandShift(state, kind);
        return target ? shift(*target) : syntaxError();
    }
    switch (state) {
    case State::Expression:
    case State::OpenExpression:
    case State::FunctionExpression:
        if (kind == FormulaTokenKind::Plus) return shift(State::Plus);
        if (kind == FormulaTokenKind::Minus) return shift(State::Minus);
        if (state == State::Expression && kind == FormulaTokenKind::End) return false;
        if (state == State::OpenExpression && kind == FormulaTokenKind::CloseParenthesis)
            return shift(State::Parenthesised);
        if (state == State::FunctionExpression && kind == FormulaTokenKind::CloseParenthesis)
            return shift(State::FunctionParenthesised);
        return syntaxError();
    case State::Term:
    case State::Sum:
    case State::Difference:
        if (kind == FormulaTokenKind::Times) return shift(State::Times);
        if (kind == FormulaTokenKind::Divide) return shift(State::Divide);
        if (kind == FormulaTokenKind::Remainder) return shift(State::Remainder);
        if (!endsExpression(kind)) return syntaxError();
        if (state == State::Term) {
            reduce(1, Symbol::Expression, fromTop(0).value);
            return true;
        }
        return reduceBinary(state == State::Sum
                                ? formulaAdd(fromTop(2).value, fromTop(0).value)
                                : formulaSubtract(fromTop(2).value, fromTop(0).value),
                            Symbol::Expression, outcome);
    case State::Factor:
        if (!endsTerm(kind)) return syntaxError();
        reduce(1, Symbol::Term, fromTop(0).value);
        return true;
    case State::Product:
    case State::Quotient:
    case State::RemainderResult: {
        if (!endsTerm(kind)) return syntaxError();
        const long double left = fromTop(2).value;
        const long double right = fromTop(0).value;
        return reduceBinary(state == State::Product    ? formulaMultiply(left, right)
                            : state == State::Quotient ? formulaDivide(left, right)
                                                       : formulaRemainder(left, right),
                            Symbol::Term, outcome);
    }
    case State::Unary:
        if (kind == FormulaTokenKind::Power) return shift(State::Power);
        if (!endsTerm(kind)) return syntaxError();
        reduce(1, Symbol::Factor, fromTop(0).value);
        return true;
    case State::PowerResult:
        if (!endsTerm(kind)) return syntaxError();
        return reduceBinary(formulaPower(fromTop(2).value, fromTop(0).value), Symbol::Factor,
                            outcome);
    case State::FunctionName:
        if (kind == FormulaTokenKind::OpenParenthesis) return shift(State::FunctionOpen);
        return syntaxError();
    default:
        break;
    }
    // The rest complete a primary or a unary term, which a power may follow.
    if (!endsTerm(kind) && kind != FormulaTokenKind::Power) return syntaxError();
    switch (state) {
    case State::Primary:
        reduce(1, Symbol::Unary, fromTop(0).value);
        return true;
    case State::Number:
        reduce(1, Symbol::Primary, fromTop(0).value);
        return true;
    case State::Negated:
        reduce(2, Symbol::Unary, -fromTop(0).value);
        return true;
    case State::Parenthesised:
        reduce(3, Symbol::Primary, fromTop(1).value);
        return true;
    case State::FunctionParenthesised: {
        const std::optional<long double> value =
            formulaFunction(fromTop(3).function, fromTop(1).value);
        if (!value) {
            outcome = Outcome::MathError;
            return false;
        }
        reduce(4, Symbol::Primary, *value);
        return true;
    }
    default:
        return syntaxError();
    }
}

// The formula's own rounding must not depend on what the caller left the processor set to.
class RoundToNearest {
public:
    RoundToNearest() : saved_(std::fegetround()) {
        if (saved_ != FE_TONEAREST) std::fesetround(FE_TONEAREST);
    }
    ~RoundToNearest() {
        if (saved_ != FE_TONEAREST) std::fesetround(saved_);
    }
    RoundToNearest(const RoundToNearest&) = delete;
    RoundToNearest& operator=(const RoundToNearest&) = delete;

private:
    int saved_;
};

void eraseAll(std::string& text, std::string_view part) {
    if (part.empty()) return;
    for (std::size_t place = text.find(part); place != std::string::npos;
         place = text.find(part, place))
        text.erase(place, part.size());
}

// Upper case, "0" before a leading "+", "." for the decimal symbol and, when asked, no
// currency signs (the locale's, and "$", pound, euro, yen and cent in Windows-1252).
std::string prepareFormula(std::string_view formula, bool stripCurrency) {
    std::string text = upper(formula);
    if (!text.empty() && text.front() == '+') text.insert(text.begin(), '0');
    const char symbol = decimalSymbol();
    if (symbol != '.') {
        for (char& character : text)
            if (character == symbol) character = '.';
    }
    if (stripCurrency) {
        // The formula is upper case by now, so the locale's symbol is looked for so too.
        eraseAll(text, upper(currentLocale().currencySymbol));
        std::erase_if(text, [](char character) {
            const auto byte = static_cast<unsigned char>(character);
            return byte == 0x24 || byte == 0xA3 || byte == 0x80 || byte == 0xA5 || byte == 0xA2;
        });
    }
    return text;
}

bool isSimpleFormulaCharacter(char character) {
    switch (character) {
    case '+':
    case '-':
    case '*':
    case '/':
    case '&':
        return true;
    default:
        return character >= '0' && character <= '9';
    }
}

// Values of at most 18 digits are below this and are written as plain integers.
constexpr std::int64_t WholeLimit = 1'000'000'000'000'000'000;

// Up to 18 digits at `position` into `value`, moved past them; false for no digit or more.
bool readWholeOperand(std::string_view text, std::size_t& position, std::int64_t& value) {
    // Worked on in locals: the text's characters could alias the references, which would
    // make every digit a store and a load.
    const std::size_t start = position;
    const std::size_t end = std::min(text.size(), start + 18);
    std::size_t place = start;
    std::int64_t number = 0;
    while (place < end && text[place] >= '0' && text[place] <= '9')
        number = number * 10 + (text[place++] - '0');
    position = place;
    value = number;
    const bool moreDigits = place < text.size() && text[place] >= '0' && text[place] <= '9';
    return place != start && !moreDigits;
}

// `left` `operation` `right` into `left` when it is a whole number below 10^18 in magnitude;
// false for anything else (an overflow, a fraction, division by zero), which the parser then
// works out.
bool applyWholeOperation(std::int64_t& left, char operation, std::int64_t right) {
    switch (operation) {
    case '+':
        left += right;
        break;
    case '-':
        left -= right;
        break;
    case '*':
        if (__builtin_mul_overflow(left, right, &left)) return false;
        break;
    case '/':
        if (right == 0 || left % right != 0) return false;
        left /= right;
        break;
    case '&':
        if (right == 0) return false;
        left %= right;
        break;
    default:
        return false;
    }
    return left < WholeLimit && left > -WholeLimit;
}

// Whether preparing a formula leaves texts of digits and operators as they are: neither the
// decimal symbol nor the currency symbol may be made of those characters.
bool workOutWholeFormulasKept(bool stripCurrency) {
    if (isSimpleFormulaCharacter(decimalSymbol())) return false;
    if (stripCurrency) {
        const std::string& currency = currentLocale().currencySymbol;
        if (!currency.empty() &&
            std::all_of(currency.begin(), currency.end(), isSimpleFormulaCharacter))
            return false;
    }
    return true;
}

// The answers above, kept with the revision of the number settings they were worked out for:
// the revision shifted left by two, the answer with the currency stripped in bit 1, the one
// without in bit 0. One atomic word, so that a thread never reads half of an update.
std::atomic<std::uint64_t> keptWholeFormulas{0};

// The same, asked for on every whole-number formula a script line computes.
bool preparationKeepsWholeFormulas(bool stripCurrency) {
    const std::uint32_t revision = numberSettingsRevision();
    std::uint64_t kept = keptWholeFormulas.load(std::memory_order_relaxed);
    if ((kept >> 2) != revision) {
        kept = std::uint64_t(revision) << 2 | std::uint64_t(workOutWholeFormulasKept(true)) << 1 |
               std::uint64_t(workOutWholeFormulasKept(false));
        keptWholeFormulas.store(kept, std::memory_order_relaxed);
    }
    return (kept >> (stripCurrency ? 1 : 0)) & 1U;
}

// A whole number, optionally negated, and at most one operation with another ("12+1", "-3*4"),
// the commonest formulas once their variables are expanded, computed in integers. Operands
// and result stay below 10^18, where the parser's long double holds every integer exactly, so
// the value is the parser's to the last digit. False for any other text, and whenever
// preparing could change the text: it may hold only digits and operators, and neither the
// decimal symbol nor the currency symbol may be made of those.
bool evaluateWholeFormula(std::string_view text, bool stripCurrency, std::int64_t& value) {
    std::size_t position = 0;
    const bool negated = !text.empty() && text.front() == '-';
    if (negated) ++position;
    if (!readWholeOperand(text, position, value)) return false;
    if (negated) value = -value;
    if (position < text.size()) {
        const char operation = text[position++];
        std::int64_t right = 0;
        if (!readWholeOperand(text, position, right) || position != text.size() ||
            !applyWholeOperation(value, operation, right))
            return false;
    }
    return preparationKeepsWholeFormulas(stripCurrency);
}

// Whether the parser would stop at the first token of `text` with a syntax error because it
// is a letter no function name begins with ("Hello [Name]" in a SetVar), which is known
// without preparing a copy of a text that may be long. Preparing cannot change that first
// letter unless the decimal or the currency symbol holds a letter, and then this says no.
bool beginsWithForeignLetter(std::string_view text, bool stripCurrency) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return false;
    const char letter = static_cast<char>(text[first] & ~0x20);
    if (letter < 'A' || letter > 'Z' ||
        std::string_view("ACELRSTF").find(letter) != std::string_view::npos)
        return false;
    const auto holdsLetter = [](std::string_view symbols) {
        return std::any_of(symbols.begin(), symbols.end(), [](char character) {
            const char folded = static_cast<char>(character & ~0x20);
            return folded >= 'A' && folded <= 'Z';
        });
    };
    const char decimal = decimalSymbol();
    if (holdsLetter(std::string_view(&decimal, 1))) return false;
    return !stripCurrency || !holdsLetter(currentLocale().currencySymbol);
}

} // namespace

FormulaResult EvaluateFormula(std::string_view formula, int decimals, bool stripCurrency) {
    if (std::int64_t whole = 0; evaluateWholeFormula(formula, stripCurrency, whole))
        return {writeFormulaWhole(whole, decimals), false};
    if (beginsWithForeignLetter(formula, stripCurrency)) return {"Error", true};
    const RoundToNearest rounding;
    long double value = 0;
    const Outcome outcome = FormulaParser(prepareFormula(formula, stripCurrency)).run(value);
    if (outcome != Outcome::Value) return {"Error", outcome == Outcome::SyntaxError};
    return {decimals >= 0 ? writeFormulaFixed(value, decimals) : writeFormulaGeneral(value), false};
}

std::optional<std::int64_t> evaluateWholeNumbers(std::int64_t left, char operation,
                                                 std::int64_t right, bool stripCurrency) {
    if (!applyWholeOperation(left, operation, right) ||
        !preparationKeepsWholeFormulas(stripCurrency))
        return std::nullopt;
    return left;
}

bool IsPlainNumber(std::string_view text) {
    if (text.empty()) return false;
    const char symbol = decimalSymbol();
    auto isNumberCharacter = [symbol](char character) {
        return (character >= '0' && character <= '9') || character == ' ' || character == '.' ||
               character == symbol;
    };
    if (!isNumberCharacter(text.front()) && text.front() != '-') return false;
    for (std::size_t index = 1; index < text.size(); ++index)
        if (!isNumberCharacter(text[index])) return false;
    return true;
}

} // namespace tomelet
