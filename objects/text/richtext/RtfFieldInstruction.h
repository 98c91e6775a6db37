#pragma once

#include <QString>

namespace tomelet {

// What a field's instruction ("{\*\fldinst ...}") makes of its result text.
struct RtfFieldInstruction {
    enum class Kind { Other, Hyperlink, MergeField };
    Kind kind = Kind::Other;
    // Hyperlink: the link target, a place in the document as ":" and the bookmark name (the
    // form publications' links use). MergeField: the field name.
    QString argument;
};

RtfFieldInstruction parseFieldInstruction(const QString& instruction);

// The instruction our writer gives a link or a merge field, which parseFieldInstruction
// reads back.
QString hyperlinkInstruction(const QString& target);
QString mergeFieldInstruction(const QString& name);

} // namespace tomelet
