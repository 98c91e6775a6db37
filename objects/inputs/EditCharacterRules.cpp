/*
 * Checks typed and pasted characters against the EDITCHARS set and the numbers-only flag. When the
 * field forces a case, allowedCharacter compares with that case applied to both sides. A typed
 * character must pass both rules. A paste is either filtered character by character or reread as
 * one integer.
 */
#include "objects/inputs/EditCharacterRules.h"

namespace tomelet {

QString EditCharacterRules::inCase(const QString& character) const {
    switch (charCase_) {
    case EditCharCase::Upper:
        return character.toUpper();
    case EditCharCase::Lower:
        return character.toLower();
    default:
        return character;
    }
}

bool EditCharacterRules::allowedCharacter(QChar character) const {
    if (allowed_.isEmpty()) return true;
    switch (charCase_) {
    case EditCharCase::Upper:
        // Example: allowed "ABC" with Upper case; a typed 'b' becomes 'B' and is found.
        return allowed_.toUpper().contains(character.toUpper());
    case EditCharCase::Lower:
        return allowed_.toLower().contains(character.toLower());
    default:
        return allowed_.contains(character);
    }
}

bool EditCharacterRules::acceptsTyped(const QString& character) const {
    for (const QChar each : character) {
        // QChar::isDigit also accepts Unicode digits other than 0 to 9.
        if (numbersOnly_ && !each.isDigit()) return false;
        if (!allowedCharacter(each)) return false;
    }
    return true;
}

std::optional<QString> EditCharacterRules::pasted(const QString& clipboard) const {
    if (numbersOnly_) {
        bool integer = false;
        // Example: " 0042 " reads as 42 and pastes as "42", while "4 2" is refused.
        const qlonglong number = clipboard.trimmed().toLongLong(&integer);
        if (!integer) return std::nullopt;
        return QString::number(number);
    }
    QString kept;
    for (const QChar each : clipboard)
        if (allowedCharacter(each)) kept += each;
    // The case is applied after filtering, so the pasted text matches what typing would give.
    return inCase(kept);
}

bool EditCharacterRules::accepts(const QString& text) const {
    // Only the allowed set is checked here; numbersOnly_ plays no part.
    if (allowed_.isEmpty()) return true;
    for (const QChar each : text)
        if (!allowedCharacter(each)) return false;
    return true;
}

} // namespace tomelet
