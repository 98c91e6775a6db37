#pragma once

#include <QString>
#include <optional>

namespace tomelet {

// EDITCASE= values: the case typed characters take.
enum class EditCharCase { AsTyped, Upper, Lower };

// What an edit field lets the user type and paste beyond its mask: a set of allowed
// characters (EDITCHARS=) or whole numbers only (EDITNUMBER=).
class EditCharacterRules {
public:
    EditCharacterRules() = default;
    EditCharacterRules(QString allowed, EditCharCase charCase, bool numbersOnly)
        : allowed_(std::move(allowed)), charCase_(charCase), numbersOnly_(numbersOnly) {}

    // Whether the rules replace the mask's own handling of typing and pasting.
    bool active() const { return numbersOnly_ || !allowed_.isEmpty(); }
    EditCharCase charCase() const { return charCase_; }
    // `character` in the case the field gives it.
    QString inCase(const QString& character) const;
    // Whether a typed character goes in.
    bool acceptsTyped(const QString& character) const;
    // What a paste of `clipboard` inserts; nothing when the paste is refused (numbers only,
    // and the text is no 64-bit integer).
    std::optional<QString> pasted(const QString& clipboard) const;
    // Whether a whole text keeps to the allowed characters.
    bool accepts(const QString& text) const;

private:
    bool allowedCharacter(QChar character) const;

    QString allowed_;
    EditCharCase charCase_ = EditCharCase::AsTyped;
    bool numbersOnly_ = false;
};

} // namespace tomelet
