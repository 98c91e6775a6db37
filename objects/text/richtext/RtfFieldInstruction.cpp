/*
 * Reads and writes the instruction text of RTF fields. instructionWords splits an instruction into
 * plain words and quoted arguments. parseFieldInstruction classifies the first word and collects
 * either a hyperlink target or a merge field name. hyperlinkInstruction and mergeFieldInstruction
 * build instructions in the form the parser reads back, quoting their argument through quoted.
 */
#include "objects/text/richtext/RtfFieldInstruction.h"

#include <QStringList>

namespace tomelet {
namespace {

// Words and quoted arguments of a field instruction; inside quotes a backslash takes the next
// character as it is. Switches ("\l", "\*") come as words of their own.
QStringList instructionWords(const QString& instruction) {
    QStringList words;
    QString word;
    bool quoted = false;
    bool inWord = false;
    for (qsizetype index = 0; index < instruction.size(); ++index) {
        const QChar character = instruction[index];
        if (quoted) {
            if (character == u'"') {
                quoted = false;
            } else if (character == u'\\' && index + 1 < instruction.size()) {
                // A backslash at the very end of the text inside quotes is kept as an ordinary
                // character by the branch below.
                word += instruction[++index];
            } else {
                word += character;
            }
        } else if (character == u'"') {
            quoted = true;
            // An empty pair of quotes still yields a word, an empty one, because inWord is set at
            // the opening quote; a quote inside a bare word joins the quoted text to that word.
            inWord = true;
        } else if (character.isSpace()) {
            if (inWord) words.append(word);
            word.clear();
            inWord = false;
        } else {
            word += character;
            inWord = true;
        }
    }
    if (inWord) words.append(word);
    return words;
}

QString quoted(const QString& text) {
    QString escaped = text;
    // Backslashes are doubled before quotes are escaped, so the backslashes added for quotes are
    // not doubled again: a"b\c becomes "a\"b\\c", which instructionWords reads back as a"b\c.
    escaped.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    return u'"' + escaped + u'"';
}

} // namespace

RtfFieldInstruction parseFieldInstruction(const QString& instruction) {
    const QStringList words = instructionWords(instruction);
    if (words.isEmpty()) return {};
    // The kind word is compared in upper case, so "hyperlink" matches as well.
    const QString kind = words.front().toUpper();
    if (kind == u"HYPERLINK") {
        QString address;
        QString location;
        for (qsizetype index = 1; index < words.size(); ++index) {
            const QString& word = words[index];
            if (word.compare(u"\\l", Qt::CaseInsensitive) == 0 && index + 1 < words.size()) {
                location = words[++index];
            } else if (word == u"\\o" || word == u"\\t") {
                ++index; // a tool tip or a target frame, which a player has no use for
            } else if (!word.startsWith(u'\\') && address.isEmpty()) {
                address = word;
            }
        }
        // HYPERLINK "x" \l "sec" gives "x#sec"; HYPERLINK \l "sec" alone gives ":sec".
        if (location.isEmpty()) return {RtfFieldInstruction::Kind::Hyperlink, address};
        if (address.isEmpty()) return {RtfFieldInstruction::Kind::Hyperlink, u':' + location};
        return {RtfFieldInstruction::Kind::Hyperlink, address + u'#' + location};
    }
    if (kind == u"MERGEFIELD" && words.size() > 1)
        return {RtfFieldInstruction::Kind::MergeField, words[1]};
    return {};
}

QString hyperlinkInstruction(const QString& target) {
    // A target ":sec" becomes HYPERLINK \l "sec", which parseFieldInstruction turns back into
    // ":sec".
    if (target.startsWith(u':')) return QStringLiteral("HYPERLINK \\l ") + quoted(target.mid(1));
    return QStringLiteral("HYPERLINK ") + quoted(target);
}

QString mergeFieldInstruction(const QString& name) {
    return QStringLiteral("MERGEFIELD ") + quoted(name);
}

} // namespace tomelet
