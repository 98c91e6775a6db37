#pragma once

#include <QString>
#include <functional>

class QTextDocument;

namespace tomelet {

// Live variables in rich text: every "[...]" group of a document (brackets balanced, so a
// reference with a nested one is one group) becomes a merge field named by the group in upper
// case, which shows the variable's value and follows it.

// Turns the groups into fields showing `valueOf(name)`. Hidden text and existing fields stay.
void insertMergeFields(QTextDocument& document,
                       const std::function<QString(const QString&)>& valueOf);

// Whether a field refers to the variable `bracketName` ("[SCORE]"), directly or nested.
bool hasMergeFieldFor(const QTextDocument& document, const QString& bracketName);

// Shows `valueOf(name)` in every field (only those referring to `bracketName` when it is not
// empty). Returns whether the document's length changed.
bool refreshMergeFields(QTextDocument& document,
                        const std::function<QString(const QString&)>& valueOf,
                        const QString& bracketName = {});

// A field's text when its value is empty: a field needs a character to stay a field, and a
// zero-width space shows nothing. Plain-text views of the document leave it out.
inline constexpr QChar EmptyFieldText = QChar(0x200B);

} // namespace tomelet
