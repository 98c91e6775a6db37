#pragma once

#include <QString>
#include <string>
#include <string_view>

namespace tomelet {

// A publication text (code-page bytes) as a dialog shows it: "|", CR LF and a lone CR each
// break the line.
QString dialogText(std::string_view text);
// A publication text as it is, for an edit field.
QString editText(std::string_view text);
// A text typed or chosen in a dialog, back in the code page, for a script variable.
std::string publicationText(const QString& text);

} // namespace tomelet
