#pragma once

#include <QString>
#include <optional>
#include <string>
#include <string_view>

class QTextDocument;

namespace tomelet {

class VariableStore;

// What text objects and articles do alike with the documents they show.

// The document's variable references become merge fields showing the variables' values.
void showVariables(QTextDocument& document, VariableStore& variables);
// The fields that show the variable `bracketName` ("[SCORE]") show its value afresh. None when
// the document shows no such variable; otherwise whether the document's length changed.
std::optional<bool> followVariable(QTextDocument& document, VariableStore& variables,
                                   std::string_view bracketName);
// A link's target as the script it runs: "¶" stands for a line break.
std::string linkTargetScript(const QString& target);

} // namespace tomelet
