/*
 * Maps each variable type to and from its name and one-letter code through one table, and turns
 * text into the form each type stores. convertValueToType gives the type's default for empty input
 * and passes Undefined and String values through unchanged. It normalises numbers, booleans and
 * dates, and returns either a value or an error message. convertValueOnTypeChange builds on it
 * when a variable's type or format changes, and falls back to the new type's default whenever the
 * old value does not convert.
 */
#include "engine/VariableTypes.h"

#include "engine/BooleanWords.h"
#include "engine/DateTimeFormat.h"
#include "engine/LenientNumber.h"
#include "messages/Messages.h"
#include "platform/CodePage.h"

#include <array>
#include <chrono>

namespace tomelet {

namespace {

struct TypeDescription {
    VariableType type;
    std::string_view name;
    char letter;
};

// describe indexes this array by the enum's numeric value, so the entry at index n must describe
// the enumerator whose value is n; a new type needs its entry in that position and a larger array
// size.
constexpr std::array<TypeDescription, 7> TypeDescriptions{{
    {VariableType::Undefined, "Undefined", 'U'},
    {VariableType::String, "String", 'S'},
    {VariableType::Integer, "Integer", 'I'},
    {VariableType::Currency, "Currency", 'C'},
    {VariableType::Decimal, "Decimal", 'P'},
    {VariableType::Boolean, "Boolean", 'B'},
    {VariableType::Date, "Date", 'D'},
}};

const TypeDescription& describe(VariableType type) {
    return TypeDescriptions[static_cast<std::size_t>(type)];
}

// Only spaces and tabs are trimmed, at both ends; an all-blank text gives an empty view, and "
// \tDate " gives "Date".
std::string_view trimSpaces(std::string_view text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

constexpr int DefaultDecimals = 2;

// When readInteger finds no integer in the format, Decimal values get DefaultDecimals, that is two
// decimals.
int decimalsOfFormat(std::string_view format) {
    return readInteger(format).value_or(DefaultDecimals);
}

// Read anew at each call, so date reading follows the clock rather than a year fixed at start-up.
int currentYear() {
    return localDateTime(std::chrono::system_clock::now()).year;
}

} // namespace

// Case and surrounding blanks are ignored, so " integer " gives Integer; a name matching no entry
// gives nullopt.
std::optional<VariableType> variableTypeFromName(std::string_view name) {
    const std::string_view trimmed = trimSpaces(name);
    for (const TypeDescription& description : TypeDescriptions) {
        if (equalsIgnoreCase(trimmed, description.name)) return description.type;
    }
    return std::nullopt;
}

std::string_view variableTypeName(VariableType type) {
    return describe(type).name;
}

char variableTypeLetter(VariableType type) {
    return describe(type).letter;
}

// Currency always has two decimals whatever the format; only Decimal takes its count from the
// format. Undefined, String and Date default to the empty string.
std::string defaultVariableValue(VariableType type, std::string_view format) {
    switch (type) {
    case VariableType::Integer:
        return "0";
    case VariableType::Currency:
        return formatFixed(0, 2);
    case VariableType::Decimal:
        return formatFixed(0, decimalsOfFormat(format));
    case VariableType::Boolean:
        return std::string(booleanText(false));
    case VariableType::Undefined:
    case VariableType::String:
    case VariableType::Date:
        break;
    }
    return {};
}

TypedValue convertValueToType(std::string_view value, VariableType type, std::string_view format) {
    // An empty value never fails: it becomes the default, "0" for Integer and an empty string for
    // Date.
    if (value.empty()) return {defaultVariableValue(type, format), {}};
    switch (type) {
    case VariableType::Undefined:
    case VariableType::String:
        return {std::string(value), {}};
    case VariableType::Integer:
        if (const auto number = readInteger(value)) return {std::to_string(*number), {}};
        return {std::nullopt, GetMessageText(MessageId::InvalidIntegerValue, value)};
    case VariableType::Currency:
        // Currency and Decimal have no error branch; any text goes through readLenientNumber.
        return {formatFixed(readLenientNumber(value), 2), {}};
    case VariableType::Decimal:
        return {formatFixed(readLenientNumber(value), decimalsOfFormat(format)), {}};
    case VariableType::Boolean:
        if (const auto truth = parseBooleanWord(value)) {
            return {std::string(booleanText(*truth)), {}};
        }
        return {std::nullopt, GetMessageText(MessageId::InvalidBooleanValue, value)};
    case VariableType::Date:
        if (auto date = convertDateValue(value, format, currentYear()))
            return {std::move(date), {}};
        return {std::nullopt, GetMessageText(MessageId::InvalidDateValue, value)};
    }
    // Reached only for a value outside the enumerators handled above; the text is kept as given.
    return {std::string(value), {}};
}

std::string convertValueOnTypeChange(std::string_view value, VariableType oldType,
                                     std::string_view oldFormat, VariableType newType,
                                     std::string_view newFormat) {
    // A date staying a date is read in the old format's date order and rewritten in the new
    // format, rather than read under the new format's rules.
    if (oldType == VariableType::Date && newType == VariableType::Date && !value.empty()) {
        const auto date = readDate(value, dateOrderOfFormat(oldFormat), currentYear());
        if (!date) return defaultVariableValue(newType, newFormat);
        return formatDateTime(effectiveDateFormat(newFormat), *date);
    }
    TypedValue converted = convertValueToType(value, newType, newFormat);
    // An unconvertible value is replaced by the default, so this function never reports an error.
    if (!converted.value) return defaultVariableValue(newType, newFormat);
    return std::move(*converted.value);
}

} // namespace tomelet
