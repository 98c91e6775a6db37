#pragma once

#include <QString>
#include <string_view>

namespace tomelet {

// The page script that reads (no value) or sets (a value) the HTML form elements an element
// path names: [frame "."][form ":"]name, parts trimmed and compared without case, a missing
// frame or form matching all. Its value is the JSON text of ["ok", value] or ["missing"]; setting
// a file input adds the point of the page to click for its file chooser: ["ok", "", [x, y]].
QString elementScript(std::string_view elementPath, const QString* value, bool valueIsTrue);

} // namespace tomelet
